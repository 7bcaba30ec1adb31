#!/usr/bin/env bash
# Builds Kestrova twice (a Release build, and one with AddressSanitizer and
# UndefinedBehaviorSanitizer), runs the unit tests of the first and every test of the second;
# builds the rich-text reader's fuzz targets with clang and the Debian package while those tests
# run; then runs each fuzz target briefly on its corpus and checks the package.
#
# Each test that needs an X display starts a virtual one of its own (tests/own_display.sh), never
# the desktop's; tests mostly wait for timers, browsers and servers, so half again as many run at
# once as there are cores.
#
# `bash scripts/test.sh quick [FOLDER]`, while developing: builds one plain build (build-test-release,
# or FOLDER) and runs its unit tests alone; no sanitizer build, no display, no fuzzing, no package.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -gt 0 ] && [ "$1" != quick ]; then
  echo "test.sh: unknown argument '$1'; run it with none (every test) or with: quick [FOLDER]" >&2
  exit 2
fi
bash scripts/install-deps.sh test

if [ "${1:-}" = quick ]; then
  dir=${2:-build-test-release}
  # A folder already set up keeps its own settings, so that a developer's build is not rebuilt
  # from scratch; a new one gets those of the full run's plain build.
  if [ ! -f "$dir/CMakeCache.txt" ]; then
    cmake -S . -B "$dir" -G Ninja -DKESTROVA_SANITIZE=OFF -DKESTROVA_WERROR=ON -DCMAKE_BUILD_TYPE=Release >/dev/null
  fi
  cmake --build "$dir" -j "$(nproc)"
  # The same options as the full run, for a folder built with the sanitizers.
  ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0" \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    exec ctest --test-dir "$dir" -L unit --output-on-failure -j "$(nproc)"
fi
unset DISPLAY WAYLAND_DISPLAY
# Each phase's line says when it began and how much processor time the run's ended processes have
# used so far (the script's children's user and system time, in /proc, in clock ticks).
started=$SECONDS
ticks=$(getconf CLK_TCK)
phase() {
  local fields
  read -r -a fields <"/proc/$$/stat"
  printf '== %s  [%d s in, %d processor-seconds so far]\n' "$*" $((SECONDS - started)) \
    $(((fields[15] + fields[16]) / ticks))
}
export QT_QPA_PLATFORM=xcb
jobs=$(nproc)
test_jobs=$((jobs * 3 / 2))
status=0
failed=()
# Built beside the sanitizer build's tests, at the lowest priority: the fuzz targets (libFuzzer
# needs clang; they alone are built) and the package. Each writes its log to a scratch folder, and
# a file there if it failed.
fuzz_dir=build-test-fuzz
fuzz_seconds=${KESTROVA_FUZZ_SECONDS:-25}
side=$(mktemp -d)
build_beside() {
  renice -n 19 -p "$BASHPID" >/dev/null
  { cmake -S . -B "$fuzz_dir" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DKESTROVA_FUZZ=ON -DKESTROVA_WERROR=ON \
      -DKESTROVA_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null &&
    cmake --build "$fuzz_dir" -j "$jobs" --target rtf_tokenizer_fuzzer rtf_fuzzer; } >"$side/fuzz.log" 2>&1 ||
    touch "$side/fuzz.failed"
  bash scripts/package.sh >"$side/package.log" 2>&1 || touch "$side/package.failed"
}
# The plain build is what a user who picks Release gets (-O3, where the compiler warns most): it
# must build warning-free, tests and benchmarks included, and its unit tests pass. Every test runs
# in the sanitizer build, where a fault of our code shows as a report; the packaged program, built
# with the packager's flags, runs two end-to-end scenarios of its own at the end. Both test builds
# compile in batches (KESTROVA_UNITY_BUILD), which halves their processor time.
for variant in release sanitize; do
  dir=build-test-$variant
  options=(-DKESTROVA_SANITIZE=OFF -DCMAKE_BUILD_TYPE=Release)
  labels=(-L unit)
  if [ "$variant" = sanitize ]; then
    # -O1 and line tables are what the sanitizers' reports need, and they build in half the time
    # of -O2 with full debugging information. The benchmarks measure nothing under the sanitizers;
    # the plain build has shown that they build.
    options=(-DKESTROVA_SANITIZE=ON -DKESTROVA_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
             "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG")
    labels=()
  fi
  phase "$variant build"
  cmake -S . -B "$dir" -G Ninja -DKESTROVA_WERROR=ON -DKESTROVA_UNITY_BUILD=ON "${options[@]}" >/dev/null
  cmake --build "$dir" -j "$jobs"
  phase "$variant tests"
  if [ "$variant" = sanitize ]; then
    # The tests mostly wait for timers, browsers and servers, and leave the processors idle: the
    # fuzz targets and the package build meanwhile, at the lowest priority, so that they take no
    # processor time that a test would use.
    build_beside &
    beside=$!
  fi
  # Each test runs once: one that fails, even now and then, fails the run. A leak fails a test
  # like any other fault; tests/lsan.supp names the memory that libraries keep on purpose until
  # the process ends.
  ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0" \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir "$dir" "${labels[@]}" --output-on-failure -j "$test_jobs" || { status=1; failed+=("$variant"); }
done

phase "fuzz targets and package, built beside the tests"
wait "$beside"
cat "$side/fuzz.log"
if [ -e "$side/fuzz.failed" ]; then
  echo "== the fuzz targets did not build" >&2
  status=1
else
  phase "fuzz targets"
  # Each target runs a short while from its corpus, with the RTF dictionary, the two at once (each
  # takes one processor); new inputs go to a scratch folder, and an input that crashes is kept in
  # the build folder.
  for target in rtf_tokenizer_fuzzer rtf_fuzzer; do
    mkdir "$side/$target"
    { "$fuzz_dir/tests/help/fuzz/$target" -max_total_time="$fuzz_seconds" -timeout=10 \
        -dict=tests/help/fuzz/rtf.dict -artifact_prefix="$fuzz_dir/$target-" -print_final_stats=1 \
        "$side/$target" tests/help/fuzz/corpus >"$side/$target.log" 2>&1 || touch "$side/$target.failed"; } &
  done
  wait
  for target in rtf_tokenizer_fuzzer rtf_fuzzer; do
    cat "$side/$target.log"
    [ ! -e "$side/$target.failed" ] || { echo "== $target found a fault" >&2; status=1; }
  done
fi

phase "package"
cat "$side/package.log"
if [ -e "$side/package.failed" ]; then
  echo "== the package did not build" >&2
  status=1
else
  bash scripts/check-package.sh || status=1
fi
rm -rf "$side"
phase "end"
# A log is often read from its end: say there again which tests failed.
for variant in "${failed[@]}"; do
  echo "== $variant tests that failed:"
  cat "build-test-$variant/Testing/Temporary/LastTestsFailed.log" 2>/dev/null || true
done
exit $status
