#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer (ASan and UBSan on) in their own build folder
# and runs each over its seed corpus:
#   tools/fuzz.sh [TARGET...]                          the short run of the test command
#   tools/fuzz.sh SECONDS_PER_TARGET [TARGET...]       a run of that long, for finding new faults
# The short run replays the seeds and every input kept by earlier runs, then tries a fixed number
# of inputs from a fixed seed (GLINTMOOR_FUZZ_RUNS to change it): a slow or busy machine does the
# same work as a quiet one, only later, so the verdict does not depend on the machine's speed or
# load. Its time-out for one input is generous (an input that takes 0.3 s on a quiet machine took
# over 10 s on one whose cores were all busy); the timed runs keep libFuzzer's 10 s and catch the
# real hangs. (The inputs tried are nearly, not exactly, the same from run to run: the targets'
# log times and scratch folder names steer the mutations a little.)
# Inputs that grow the coverage in a timed run are kept in build-fuzz/corpus/<target>, beside the
# seeds of fuzz/corpus/<target>; a crash is written to build-fuzz/crashes/<target>/ and stops the
# run with a non-zero exit. Copy every crash into fuzz/corpus/<target> once it is fixed.
# The longer run, for a night: tools/fuzz.sh 3600
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds=""
if [[ "${1:-}" =~ ^[0-9]+$ ]]; then
  seconds="$1"
  shift
fi
# A fixed seed makes the short run explore the same inputs on every machine; set
# GLINTMOOR_FUZZ_SEED=0 for a fresh random one each run.
seed="${GLINTMOOR_FUZZ_SEED:-1}"
folder="$root/build-fuzz"
targets=("$@")
# The short run's inputs a target: about 15 s each on a quiet machine, the slowest targets
# (a store opened from the bytes, a template planned) fewest.
declare -A runs=([fuzz_json]=200000 [fuzz_settings]=40000 [fuzz_scene]=40000 [fuzz_template]=30000
  [fuzz_level_list]=100000 [fuzz_touch_script]=150000 [fuzz_store]=12000 [fuzz_remote_config]=150000)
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
  # The seeds and the kept inputs alone first: a regression case that crashes again fails at once.
  "$folder/fuzz/$target" -runs=0 -artifact_prefix="$crashes/" "$seeds" "$found" \
    2>"$folder/$target.seeds.log" || {
    tail -40 "$folder/$target.seeds.log"; exit 1; }
  if [ -z "$seconds" ]; then
    count="${GLINTMOOR_FUZZ_RUNS:-${runs[$target]:-20000}}"
    echo "== $target ($count inputs)"
    # New inputs go to a folder of this run's own: every short run starts from the seeds alone,
    # as it does on a clean clone.
    scratch="$(mktemp -d)"
    "$folder/fuzz/$target" -seed="$seed" -runs="$count" -max_len=65536 -timeout=300 \
      -rss_limit_mb=2048 -artifact_prefix="$crashes/" -print_final_stats=1 "$scratch" "$seeds" \
      2>"$folder/$target.log" || {
      rm -rf "$scratch"; tail -40 "$folder/$target.log"; exit 1; }
    rm -rf "$scratch"
  else
    echo "== $target ($seconds s)"
    "$folder/fuzz/$target" -seed="$seed" -max_total_time="$seconds" -max_len=65536 -timeout=10 \
      -rss_limit_mb=2048 -artifact_prefix="$crashes/" -print_final_stats=1 "$found" "$seeds" \
      2>"$folder/$target.log" || {
      tail -40 "$folder/$target.log"; exit 1; }
  fi
  grep -E "stat::number_of_executed_units|stat::average_exec_per_sec|cov:" "$folder/$target.log" |
    tail -3
done
