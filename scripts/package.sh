#!/usr/bin/env bash
# Builds the Debian package dist/kestrova_<version>_<arch>.deb with dpkg-buildpackage, from a copy of
# this source tree: dpkg-buildpackage writes its results beside the source folder, and the copy
# keeps them, and the build, out of everything but dist/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh package

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/kestrova"
tar -cf - --exclude=./.git --exclude='./build*' --exclude=./dist --exclude=__pycache__ . | tar -xf - -C "$work/kestrova"

# The tests and benchmarks are not built, and no separate debug-symbols package is made.
(cd "$work/kestrova" && DEB_BUILD_OPTIONS="nocheck noautodbgsym ${DEB_BUILD_OPTIONS:-}" \
  dpkg-buildpackage -b -us -uc -j"$(nproc)")

mkdir -p dist
debs=("$work"/kestrova_*.deb)
mv "${debs[@]}" dist/
echo "Built: ${debs[*]/#$work/dist}"
