#!/usr/bin/env bash
# Installs what is missing, builds the game and its tests twice and runs them
# all in both builds: as shipped (build/) and with AddressSanitizer and
# UndefinedBehaviorSanitizer (build-asan/, where any report fails a test);
# then fuzzes the file readers (scripts/fuzz.sh, FUZZ_SECONDS each). The
# sources must be formatted as .clang-format says, and warnings are errors.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh --test
bash scripts/check-format.sh
for preset in default asan; do
  cmake --preset "$preset"
  cmake --build --preset "$preset" -j"$(nproc)"
  ctest --preset "$preset"
done
bash scripts/fuzz.sh
