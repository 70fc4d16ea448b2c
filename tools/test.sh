#!/usr/bin/env bash
# Sets everything up on a fresh Debian 12 machine, then builds and runs every test twice: a normal
# build, and a build under AddressSanitizer and UndefinedBehaviorSanitizer. Then a short run of
# every fuzz target (tools/fuzz.sh: a fixed number of inputs each; GLINTMOOR_FUZZ_SECONDS for a
# timed run of that many seconds each instead) and of the benchmark program.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="$(nproc)"
bash "$root/tools/setup.sh"
python3 "$root/tools/render_pictures.py" --check

# Both builds compile their libraries and tests in batches (GLINTMOOR_UNITY), which halves a
# full build on two cores; a name clash between two sources' local helpers shows up here first.
# Line tables only (-g1) in both builds: enough for every backtrace and sanitizer report, at a
# third of the disk and link time of full debug info. tools/build.sh only configures a folder
# that has none yet, so a folder made for debugging keeps its own flags.
echo "== normal build"
bash "$root/tools/build.sh" "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGLINTMOOR_UNITY=ON \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" --
(cd "$root/build" && ctest --output-on-failure -j "$jobs")

echo "== sanitizer build"
bash "$root/tools/build.sh" "$root/build-sanitize" -DCMAKE_BUILD_TYPE=Debug -DGLINTMOOR_SANITIZE=ON -DGLINTMOOR_UNITY=ON \
  -DCMAKE_CXX_FLAGS_DEBUG=-g1 -- glintmoor glintmoor_tests
# intercept_tls_get_addr=0: Mesa loads libraries with thread-local storage after start, and the
# leak checker's record of those blocks can hold stale bounds that crash it at exit (about one
# drawn run in six under load; the stack and static TLS are still scanned for roots).
(cd "$root/build-sanitize" &&
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1:intercept_tls_get_addr=0 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --output-on-failure -j "$jobs")

echo "== fuzz targets (short run)"
bash "$root/tools/fuzz.sh" ${GLINTMOOR_FUZZ_SECONDS:+"$GLINTMOOR_FUZZ_SECONDS"}

echo "== benchmarks (short run)"
bench_data="$(mktemp -d)"
GLINTMOOR_DATA_DIR="$bench_data" "$root/build/bench/glintmoor_bench" --benchmark_min_time=0.05
rm -rf "$bench_data"

# The browser build (docs/web.md): its libraries come from a cache outside the clone that the
# first run on a machine fills (tools/web/deps.sh), then the site, then the tests in Debian's
# headless chromium against the site and the native build above.
echo "== browser build and tests"
JOBS="$jobs" bash "$root/tools/web.sh" >/dev/null
bash "$root/tests/web/run.sh" levels.test.mjs screens.test.mjs touch.test.mjs typing.test.mjs hidden.test.mjs
