#!/usr/bin/env bash
# Fails when a tracked C++ file is not formatted as .clang-format says; pass --fix to format them.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(find src tests bench fuzz tools -name '*.cpp' -o -name '*.h' 2>/dev/null | sort)
if [[ "${1:-}" == "--fix" ]]; then
  clang-format -i "${files[@]}"
  exit 0
fi
if ! clang-format --dry-run --Werror "${files[@]}"; then
  echo "Unformatted code: run scripts/check-format.sh --fix" >&2
  exit 1
fi
