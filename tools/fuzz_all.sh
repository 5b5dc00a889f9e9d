#!/usr/bin/env bash
# Runs every libFuzzer target of a fuzz build for SECONDS each, JOBS at a time,
# each from a copy of its seed corpus, and prints a line per target: inputs run
# and what was found (crashes, leaks, timeouts, out-of-memory), with the inputs
# that caused them kept under OUT/<target>/. Crashes do not end a run early.
#   tools/fuzz_all.sh BUILD_DIR OUT [SECONDS=600] [JOBS=6] [TARGET...]
set -uo pipefail
cd "$(dirname "$0")/.."
build=${1:?fuzz build folder}; out=${2:?output folder}; seconds=${3:-600}; jobs=${4:-6}
shift $(( $# < 4 ? $# : 4 ))
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in fuzz/*.cpp; do targets+=("$(basename "$f" .cpp)"); done
fi
mkdir -p "$out"
run_one() {
  local name=$1 dir="$out/$1"
  rm -rf "$dir"; mkdir -p "$dir/corpus" "$dir/found"
  cp -r "fuzz/corpus/$name/." "$dir/corpus/" 2>/dev/null
  "$build/fuzz/fuzz_$name" -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$dir/found/" "$dir/corpus" >"$dir/log.txt" 2>&1
  local execs found
  execs=$(grep -oE '^#[0-9]+' "$dir/log.txt" | tail -1 | tr -d '#')
  found=$(ls "$dir/found" | sed -E 's/-.*//' | sort | uniq -c | awk '{printf "%s %s, ", $1, $2}')
  printf '%-16s %12s execs  %s\n' "$name" "${execs:-?}" "${found:-no findings}"
}
export -f run_one
export build out seconds
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one {}'
