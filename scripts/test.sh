#!/usr/bin/env bash
# Installs what is missing, builds the game and its tests twice and runs them
# all in both builds: as shipped (build/) and with AddressSanitizer and
# UndefinedBehaviorSanitizer (build-asan/, where any report fails a test);
# runs the sound layer's threads under ThreadSanitizer (tests/threads/, in
# build-tsan/); then fuzzes the file readers (scripts/fuzz.sh, FUZZ_SECONDS
# each). The sources must be formatted as .clang-format says, and warnings
# are errors.
# Every step runs even when an earlier one failed; a summary of all of them
# closes the run, and the exit status is non-zero if any failed.
set -uo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh --test || exit 1

# The package test installs into the system: as a user, sudo is asked once
# here, and its ticket kept fresh until the run ends.
if [[ $(id -u) -ne 0 ]]; then
  sudo -v || exit 1
  while sleep 60; do sudo -n -v || break; done &
  ticket_keeper=$!
  trap 'kill "$ticket_keeper" 2>/dev/null' EXIT
fi

summary=()
failed=0
failed_tests=()
# Runs the step named $1 (the command after it) and notes how it went, with
# the tests that failed in it (their output stands above the summary).
step() {
  local name=$1 start=$SECONDS
  shift
  echo "==== $name"
  failed_tests=()
  if "$@"; then
    summary+=("passed  $name, $((SECONDS - start)) s")
  else
    summary+=("FAILED  $name, $((SECONDS - start)) s")
    summary+=("${failed_tests[@]/#/          }")
    failed=1
  fi
}
preset() {
  local log status
  log=$(mktemp)
  cmake --preset "$1" && cmake --build --preset "$1" -j"$(nproc)" && ctest --preset "$1" | tee "$log"
  status=$?
  mapfile -t failed_tests < <(sed -n '/tests FAILED:/,$ s/^[[:space:]]*[0-9]* - //p' "$log")
  rm -f "$log"
  return "$status"
}

step "format (scripts/check-format.sh)" bash scripts/check-format.sh
step "build and tests as shipped (preset default)" preset default
step "build and tests with the sanitizers (preset asan)" preset asan
threads() {
  cmake -S tests/threads -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null &&
    cmake --build build-tsan -j"$(nproc)" && ctest --test-dir build-tsan --output-on-failure
}
step "the sound layer's threads with ThreadSanitizer (tests/threads)" threads
step "fuzzing the file readers (scripts/fuzz.sh)" bash scripts/fuzz.sh

echo "==== summary"
printf '%s\n' "${summary[@]}"
exit "$failed"
