#!/usr/bin/env bash
# Fails when a tracked C++ file is not formatted by the project's .clang-format.
# With --fix, formats them in place instead (what the `format` build target does).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh clang-format git
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
    clang-format -i "${files[@]}"
else
    clang-format --dry-run -Werror "${files[@]}"
    echo "clang-format: ${#files[@]} files formatted"
fi
