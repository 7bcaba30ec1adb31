#!/usr/bin/env bash
# Checks a built package (by default the newest in dist/): lintian finds no error; the desktop
# entry, AppStream data and manual page it installs validate, and so do the scheduling examples;
# and the program unpacked from it answers --version and --help from where the package puts it, and
# runs two end-to-end scenarios there.
set -euo pipefail
cd "$(dirname "$0")/.."
deb=${1:-$(ls -t dist/kestrova_*.deb 2>/dev/null | head -n 1)}
if [ ! -f "$deb" ]; then
  echo "check-package.sh: no package to check; build one with scripts/package.sh" >&2
  exit 2
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=$work/root
failed=0
fail() {
  echo "FAILED: $*" >&2
  failed=1
}
# Tools that warn on standard error with status 0: anything they say is a finding.
quiet() {
  local said
  said=$("$@" 2>&1) || {
    echo "$said"
    return 1
  }
  [ -z "$said" ] || {
    echo "$said"
    return 1
  }
}

echo "== $deb"
echo "-- lintian"
lintian --display-info --fail-on error,warning "$deb" || fail "lintian reports errors or warnings"

dpkg-deb -x "$deb" "$root"
for file in usr/bin/kestrova usr/libexec/kestrova/kestrova \
  usr/libexec/kestrova/{q1,q2,q3,Descrip}.hlp \
  usr/share/applications/kestrova.desktop usr/share/metainfo/io.github.kestrova.Kestrova.metainfo.xml \
  usr/share/icons/hicolor/{16x16,32x32,48x48,64x64,128x128,256x256}/apps/kestrova.png \
  usr/share/icons/hicolor/scalable/apps/kestrova.svg usr/share/man/man1/kestrova.1.gz \
  usr/share/doc/kestrova/{copyright,changelog.gz} usr/share/doc/kestrova/examples/kestrova.{service,timer}; do
  [ -e "$root/$file" ] || fail "the package lacks /$file"
done

# The program looks for its help documents in the folder of its own file, the link's target.
folder=$(dirname "$(readlink -f "$root/usr/bin/kestrova")")
[ "$folder" = "$root/usr/libexec/kestrova" ] || fail "/usr/bin/kestrova leads to ${folder#"$root"}, not to the help documents"

echo "-- desktop entries"
desktop-file-validate "$root/usr/share/applications/kestrova.desktop" data/examples/kestrova-autostart.desktop ||
  fail "desktop-file-validate"
echo "-- AppStream"
appstreamcli validate --no-net "$root/usr/share/metainfo/io.github.kestrova.Kestrova.metainfo.xml" ||
  fail "appstreamcli validate"
echo "-- manual page"
# man-db also warns that it runs as root, as CI does; that is no finding about the page.
said=$(man --warnings -l "$root/usr/share/man/man1/kestrova.1.gz" 2>&1 >/dev/null | grep -v "running with root privileges" || true)
[ -z "$said" ] || fail "man --warnings: $said"
MANWIDTH=200 man -l "$root/usr/share/man/man1/kestrova.1.gz" 2>/dev/null >"$work/manual"

echo "-- systemd units"
# The units name the installed program; here it is the unpacked one.
mkdir "$work/units" "$work/runtime"
for unit in data/examples/kestrova.service data/examples/kestrova.timer; do
  sed "s|/usr/bin/kestrova|$root/usr/bin/kestrova|g" "$unit" >"$work/units/$(basename "$unit")"
done
XDG_RUNTIME_DIR=$work/runtime quiet systemd-analyze --user verify "$work"/units/* || fail "systemd-analyze verify"

echo "-- the unpacked program, with no display"
version=$(dpkg-deb -f "$deb" Version)
said=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$root/usr/bin/kestrova" --version) ||
  fail "kestrova --version ended with $?"
[ "$said" = "Kestrova $version" ] || fail "kestrova --version says '$said', the package is version $version"
env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$root/usr/bin/kestrova" --help >"$work/help" ||
  fail "kestrova --help ended with $?"
grep -q "^Usage: kestrova" "$work/help" || fail "kestrova --help printed no usage: $(head -c 300 "$work/help")"
for option in $(grep -o -- '--[a-z-]*' "$work/help" | sort -u); do
  grep -q -- "$option" "$work/manual" || fail "the manual page does not describe $option"
done

echo "-- the unpacked program, end to end"
# Two scenarios of the end-to-end tests on the program as it ships, built with the packager's flags:
# a run from the window on a display of the test's own, through Stop, a second Start and Exit; and
# a run with no window and no display, ended by SIGTERM and by its browser's end. The sanitizer
# build of scripts/test.sh runs all of them.
env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb bash tests/own_display.sh \
  python3 tests/e2e/kestrova_e2e.py "$root/usr/bin/kestrova" "$work/artifacts" run_stop_restart_exit ||
  fail "the end-to-end run from the window"
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM python3 tests/e2e/no_window_e2e.py "$root/usr/bin/kestrova" ends ||
  fail "the end-to-end run with no window"

if ((failed)); then
  echo "== the package check failed" >&2
  exit 1
fi
echo "== the package passed its checks"
