#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer (ASan and UBSan on) in their own build folder
# and runs each over its seed corpus for a while:
#   tools/fuzz.sh [SECONDS_PER_TARGET] [TARGET...]      (default 30 s each, every target)
# Inputs that grow the coverage are kept in build-fuzz/corpus/<target>, beside the seeds of
# fuzz/corpus/<target>; a crash is written to build-fuzz/crashes/<target>/ and stops the run
# with a non-zero exit. Copy every crash into fuzz/corpus/<target> once it is fixed.
# The longer run, for a night: tools/fuzz.sh 3600
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-30}"
# A fixed seed makes the test command's short run explore the same inputs on every machine (a
# slower one a prefix of them); set GLINTMOOR_FUZZ_SEED=0 for a fresh random one each run.
seed="${GLINTMOOR_FUZZ_SEED:-1}"
shift || true
folder="$root/build-fuzz"
targets=("$@")
if ((${#targets[@]} == 0)); then
  targets=(fuzz_json fuzz_settings fuzz_scene fuzz_template fuzz_level_list fuzz_touch_script fuzz_store
    fuzz_remote_config)
fi
# -O1 with line tables only: the build is a third one in tools/test.sh, and full debug info
# would cost more compile time than the fuzzing it buys; asserts stay on.
CC=clang-14 CXX=clang++-14 bash "$root/tools/build.sh" "$folder" -DCMAKE_BUILD_TYPE=None \
  "-DCMAKE_CXX_FLAGS=-O1 -gline-tables-only" -DGLINTMOOR_FUZZ=ON -DGLINTMOOR_UNITY=ON -DGLINTMOOR_TESTS=OFF \
  -DGLINTMOOR_BENCH=OFF -- "${targets[@]}"
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
for target in "${targets[@]}"; do
  seeds="$root/fuzz/corpus/$target"
  found="$folder/corpus/$target"
  crashes="$folder/crashes/$target"
  mkdir -p "$found" "$crashes"
  echo "== $target ($seconds s)"
  # The seeds alone first: a regression case that crashes again fails at once.
  "$folder/fuzz/$target" -runs=0 "$seeds" 2>"$folder/$target.seeds.log" || {
    tail -40 "$folder/$target.seeds.log"; exit 1; }
  "$folder/fuzz/$target" -seed="$seed" -max_total_time="$seconds" -max_len=65536 -timeout=10 \
    -rss_limit_mb=2048 \
    -artifact_prefix="$crashes/" -print_final_stats=1 "$found" "$seeds" 2>"$folder/$target.log" || {
    tail -40 "$folder/$target.log"; exit 1; }
  grep -E "stat::number_of_executed_units|cov:" "$folder/$target.log" | tail -2
done
