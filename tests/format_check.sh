#!/usr/bin/env bash
# Fails when a C++ file drifts from .clang-format as the pinned clang-format
# (Debian's clang-format 14, installed by tools/deps.sh) lays it out.
# Checks every tracked *.cpp and *.h; without git, every one under the source
# folders. Usage: format_check.sh [SOURCE_DIR]   Fix with:  clang-format-14 -i FILE...
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

# The pinned version, whichever name it is installed under.
tool=""
for candidate in clang-format-14 clang-format /usr/lib/llvm-14/bin/clang-format; do
  path=$(command -v "$candidate" 2>/dev/null) || continue
  if "$path" --version 2>/dev/null | grep -q "version 14\."; then
    tool=$path
    break
  fi
done
if [ -z "$tool" ]; then
  echo "format check: clang-format 14 not found; install the Debian package clang-format-14 (tools/deps.sh does)" >&2
  exit 1
fi

files=()
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  while IFS= read -r f; do
    [ -f "$f" ] && files+=("$f") # a file deleted but not yet unstaged is not there to check
  done < <(git ls-files -- '*.cpp' '*.h')
else
  while IFS= read -r f; do files+=("$f"); done < <(
    find engine src app tests bench fuzz tools -type f \( -name '*.cpp' -o -name '*.h' \) 2>/dev/null | sort)
fi
if [ ${#files[@]} -eq 0 ]; then
  echo "format check: no C++ files found under $(pwd)" >&2
  exit 1
fi

# One run over every file; each drift is reported as "FILE:LINE:COL: error: ...".
report=$("$tool" --dry-run --Werror "${files[@]}" 2>&1) && status=0 || status=$?
drifted=()
while IFS= read -r f; do [ -n "$f" ] && drifted+=("$f"); done < <(
  grep -E '^[^:]+:[0-9]+:[0-9]+: error: ' <<<"$report" | cut -d: -f1 | sort -u)
if [ $status -ne 0 ] && [ ${#drifted[@]} -eq 0 ]; then
  echo "format check: $tool failed:" >&2
  echo "$report" >&2
  exit 1
fi
if [ ${#drifted[@]} -ne 0 ]; then
  echo "format check: ${#drifted[@]} of ${#files[@]} files differ from .clang-format ($("$tool" --version)):"
  printf '  %s\n' "${drifted[@]}"
  echo "fix with: $tool -i ${drifted[*]}"
  exit 1
fi
echo "format check: ${#files[@]} files match .clang-format"
