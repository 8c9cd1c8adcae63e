#!/usr/bin/env bash
# The C++ files of the checkout, formatted (`--fix`) or checked (default) against .clang-format.
# Tracked files and new ones not yet added both count, so a file cannot slip in unformatted
# before its first commit; files deleted in the working tree are left out.
set -euo pipefail
cd "$(dirname "$0")/.."

if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "format: not a git checkout, formatting not checked" >&2
  exit 0
fi

files=()
while IFS= read -r -d '' f; do
  [[ -f "$f" ]] && files+=("$f")
done < <(git ls-files -z --cached --others --exclude-standard -- '*.h' '*.cpp')
[[ ${#files[@]} -eq 0 ]] && exit 0

if [[ "${1:-}" == "--fix" ]]; then
  printf '%s\0' "${files[@]}" | xargs -0 clang-format -i
  exit 0
fi

if ! report=$(printf '%s\0' "${files[@]}" | xargs -0 clang-format --dry-run --Werror 2>&1); then
  # clang-format names every offending line; one line per file keeps the list short.
  grep -o '^[^:]*\.\(h\|cpp\):[0-9]*:[0-9]*: error' <<<"$report" | cut -d: -f1 | sort -u |
    sed 's/^/  not formatted: /' >&2 || printf '%s\n' "$report" >&2
  echo "Some files are not formatted: run \`make format\`, then commit the result." >&2
  exit 1
fi
