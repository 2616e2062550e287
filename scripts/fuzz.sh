#!/usr/bin/env bash
# Builds the fuzz targets of the game's file readers with clang and libFuzzer
# (fuzz/, in build-fuzz/) and runs each: first every input that once crashed
# or hung (fuzz/regressions/) and every seed, whole, then FUZZ_SECONDS
# (default 60) of fuzzing. Fails on any crash, hang, leak or sanitizer report
# and keeps the input that caused it in build-fuzz/findings/.
#
#   FUZZ_SECONDS=3600 bash scripts/fuzz.sh         # an hour for each target
#   FUZZ_TARGETS="wav" bash scripts/fuzz.sh        # one target only
#   FUZZ_SECONDS=0 bash scripts/fuzz.sh            # the known inputs only
#
# The seeds are made from the game's own pictures and sounds, so a build of
# the game is needed (build/, made here when missing). What a run learns is
# kept in build-fuzz/corpus/ and carried into the next run.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-60}
read -r -a targets <<<"${FUZZ_TARGETS:-jpeg wav bitmap}"
game_build=${LUMILAP_BUILD_DIR:-build}
out=build-fuzz

CC=clang CXX=clang++ cmake -S fuzz -B "$out" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMILAP_WERROR=ON >/dev/null
cmake --build "$out" -j"$(nproc)"

if [[ ! -f $game_build/bin/Chmury.bmp || ! -f $game_build/pictures/reklama.jpg ]]; then
  cmake --preset default >/dev/null
  cmake --build --preset default --target lumilap_assets
fi
python3 fuzz/make_seeds.py "$game_build" "$out/seeds"

# Leaks count as findings; the suppressions are those of the sanitized build
# but SDL's, which is about shutting sound devices down: the readers open
# none, so every block SDL makes for them must be freed.
export ASAN_OPTIONS=detect_leaks=1
grep -v '^leak:libSDL2' tests/sanitizers/lsan.supp >"$out/lsan.supp"
export LSAN_OPTIONS=suppressions=$PWD/$out/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
# A hang is an input that takes longer than a second; far more memory than
# the readers' own limits allow is a finding too.
limits=(-timeout=1 -rss_limit_mb=2048 -malloc_limit_mb=1024)

failed=()
summary=()
for target in "${targets[@]}"; do
  fuzzer=$out/fuzz_$target
  corpus=$out/corpus/$target
  findings=$out/findings/$target
  log=$out/fuzz_$target.log
  mkdir -p "$corpus" "$findings"
  regressions=(fuzz/regressions/"$target"/*)
  [[ -e ${regressions[0]} ]] || regressions=()

  echo "== $target: ${#regressions[@]} regression inputs and the seeds, each once"
  if ! "$fuzzer" "${limits[@]}" -artifact_prefix="$findings/" \
    "${regressions[@]}" "$out/seeds/$target"/* >"$log" 2>&1; then
    tail -n 60 "$log"
    failed+=("$target (a known input)")
    continue
  fi

  if ((seconds == 0)); then
    summary+=("$target: the known inputs only, no findings")
    continue
  fi
  echo "== $target: fuzzing for ${seconds}s"
  # Inputs are kept small: the readers' work grows with the pixels and
  # samples, while the headers are where the faults lie. The decoding
  # libraries carry no coverage instrumentation, so every seed stays in the
  # corpus as a starting point, whether or not it adds coverage of our code.
  if ! "$fuzzer" "${limits[@]}" -max_total_time="$seconds" -max_len=65536 -keep_seed=1 \
    -print_final_stats=1 -artifact_prefix="$findings/" \
    "$corpus" "$out/seeds/$target" >>"$log" 2>&1; then
    tail -n 60 "$log"
    echo "The input is in $findings/; once fixed, copy it (minimised with"
    echo "-minimize_crash=1) to fuzz/regressions/$target/."
    failed+=("$target")
    continue
  fi
  runs=$(awk '/stat::number_of_executed_units/ {print $2}' "$log" | tail -n 1)
  summary+=("$target: ${runs:-?} inputs in ${seconds}s, no findings")
done

printf '%s\n' "${summary[@]}"
if [[ ${#failed[@]} -gt 0 ]]; then
  echo "FAIL: fuzzing found faults in: ${failed[*]}"
  exit 1
fi
echo "PASS: fuzzing"
