#!/usr/bin/env bash
# The long run: every fuzz target (or the ones named) for SECONDS (default 540), JOBS of them at
# a time (default 5), over the same seeds, regressions and kept corpus as scripts/fuzz. Prints
# for each target the executions and libFuzzer's final coverage figures, then the total; exit
# status 1 on a finding. The logs are in build-fuzz/long-run/.
#   fuzz/long_run.sh [SECONDS [JOBS [TARGET...]]]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${TRACELIN_FUZZ_BUILD_DIR:-$top/build-fuzz}
seconds=${1:-540}
jobs=${2:-5}
mapfile -t targets < <(grep -l LLVMFuzzerTestOneInput "$top"/fuzz/*.cpp | xargs -n1 basename |
                       sed 's/\.cpp$//')
shift $(($# < 2 ? $# : 2))
(($#)) && targets=("$@")

"$top/scripts/setup.sh" fuzz >/dev/null
seeds=$build/fuzz-seeds
if [ ! -e "$seeds/.made" ] || [ "$top/fuzz/make_seeds.sh" -nt "$seeds/.made" ]; then
  "$top/fuzz/make_seeds.sh" "$build" "$seeds"
  touch "$seeds/.made"
fi
logs=$build/long-run
findings=$build/fuzz-findings
rm -rf "$logs"
mkdir -p "$logs" "$findings"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

one() {
  local t=$1 dirs=("$build/fuzz-corpus/$1" "$build/fuzz-seeds/$1")
  mkdir -p "$build/fuzz-corpus/$t" "$build/fuzz-seeds/$t"
  [ -d "$top/fuzz/regressions/$t" ] && dirs+=("$top/fuzz/regressions/$t")
  local status=0
  "$build/fuzz/fuzz_$t" -close_fd_mask=2 -rss_limit_mb=2048 -timeout=25 -print_final_stats=1 \
    -max_total_time="$seconds" -artifact_prefix="$findings/$t-" "${dirs[@]}" \
    >"$logs/$t.log" 2>&1 || status=$?
  echo $status >"$logs/$t.status"
}

for ((i = 0; i < ${#targets[@]}; i += jobs)); do
  for t in "${targets[@]:i:jobs}"; do one "$t" & done
  wait
done

status=0 total=0
printf '%-14s %12s %7s %7s %s\n' target executions cov ft result
for t in "${targets[@]}"; do
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$logs/$t.log" | tail -1)
  done_line=$(grep -E '^#[0-9]+[[:space:]]+DONE' "$logs/$t.log" | tail -1 || true)
  cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$done_line")
  ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$done_line")
  result=clean
  if [ "$(cat "$logs/$t.status")" != 0 ]; then result="FINDING (see $logs/$t.log)"; status=1; fi
  printf '%-14s %12s %7s %7s %s\n' "$t" "${runs:-0}" "${cov:--}" "${ft:--}" "$result"
  total=$((total + ${runs:-0}))
done
printf '%-14s %12s\n' total "$total"
exit $status
