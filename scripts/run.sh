#!/usr/bin/env bash
# Builds Kestrova and starts it, on a virtual X display when there is no display.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh run
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTROVA_TESTS=OFF -DKESTROVA_BENCH=OFF >/dev/null
cmake --build build -j "$(nproc)"
source scripts/xdisplay.sh
kestrova_ensure_display
if [ ! -x build/app/kestrova ]; then
  echo "build/app/kestrova was not built; see the build output above" >&2
  exit 1
fi
if [ -n "${KESTROVA_XVFB_PID:-}" ]; then
  echo "Kestrova runs on the virtual display $DISPLAY; it ends with its Exit button"
  build/app/kestrova
  kill "$KESTROVA_XVFB_PID" 2>/dev/null || true
else
  exec build/app/kestrova
fi
