#!/usr/bin/env bash
# Fails, naming the files, when a C++ source differs from what clang-format
# makes of it with the repository's .clang-format. Fix with:
#   bash scripts/check-format.sh --fix
# In a git checkout the tracked sources are checked; in a copy without
# history (a release tarball, a git archive export) every source outside the
# build folders.
set -euo pipefail
cd "$(dirname "$0")/.."

list_sources() {
  if command -v git >/dev/null && git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -z '*.cpp' '*.h'
  else
    find . \( -path './build*' -o -path './.git' \) -prune -o \
      -type f \( -name '*.cpp' -o -name '*.h' \) -print0
  fi
}

if [[ ${1:-} == --fix ]]; then
  list_sources | xargs -0 clang-format -i
else
  list_sources | xargs -0 clang-format --dry-run --Werror
fi
