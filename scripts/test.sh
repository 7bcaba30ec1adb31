#!/usr/bin/env bash
# Builds Kestrova twice (plain, and with AddressSanitizer and UndefinedBehaviorSanitizer) and runs
# every test of each build on a fresh virtual X display; then makes a packager's Release build, and
# builds the Debian package once and checks it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh test
source scripts/xdisplay.sh
# The tests move the pointer and open windows: they get a virtual display of their own, a fresh
# one for each build, never the desktop's.
stop_display() {
  if [ -n "${KESTROVA_XVFB_PID:-}" ]; then
    kill "$KESTROVA_XVFB_PID" 2>/dev/null || true
    wait "$KESTROVA_XVFB_PID" 2>/dev/null || true
    KESTROVA_XVFB_PID=""
  fi
}
trap stop_display EXIT

export QT_QPA_PLATFORM=xcb
jobs=$(nproc)
status=0
for variant in plain sanitize; do
  dir=build-test-$variant
  sanitize=OFF
  [ "$variant" = sanitize ] && sanitize=ON
  echo "== $variant build"
  cmake -S . -B "$dir" -G Ninja -DKESTROVA_SANITIZE=$sanitize -DKESTROVA_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$dir" -j "$jobs"
  echo "== $variant tests"
  stop_display
  unset DISPLAY
  kestrova_ensure_display
  # The real browser and X tests share a busy machine with each other: one that fails twice in a
  # row fails the run. A leak fails a test like any other fault; tests/lsan.supp names the memory
  # that libraries keep on purpose until the process ends.
  ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0" \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir "$dir" --output-on-failure -j "$jobs" --repeat until-pass:2 || status=1
done
echo "== release build"
# What a packager or a user who picks Release gets (-O3): it must build warning-free as well.
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DKESTROVA_WERROR=ON >/dev/null
cmake --build build-release -j "$jobs" || status=1
echo "== package"
bash scripts/package.sh && bash scripts/check-package.sh || status=1
exit $status
