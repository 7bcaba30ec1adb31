#!/usr/bin/env bash
# Builds Kestrova and starts it, on a virtual X display when there is no display.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTROVA_TESTS=OFF -DKESTROVA_BENCH=OFF >/dev/null
cmake --build build -j "$(nproc)"
source scripts/xdisplay.sh
kestrova_ensure_display
if [ -x build/app/kestrova ]; then
  exec build/app/kestrova
fi
echo "Built the engine libraries in build/; the program's windows are not there yet."
