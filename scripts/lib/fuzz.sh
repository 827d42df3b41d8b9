# Shared by scripts/fuzz and scripts/test (sourced): runs the fuzz targets built by the fuzz
# preset, all at once, and reports each.

# Sanitizers for the fuzzers: any finding ends the target; short allocation stacks and a small
# quarantine keep the targets fast and small beside each other.
export QOR_FUZZ_ASAN_OPTIONS=detect_leaks=1:malloc_context_size=2:quarantine_size_mb=64
export QOR_FUZZ_UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# qor_run_fuzzers SECONDS: every target of build/fuzz/fuzz for SECONDS, from its working corpus
# (build/fuzz/corpus/NAME, kept between runs) and its seeds (tests/fuzz/corpus/NAME). Prints one
# line per target and the total; what a target found is in build/fuzz/findings/NAME/ and its log
# in build/logs/fuzz-NAME.log. Sets QOR_FUZZ_PASSED and QOR_FUZZ_FAILED (targets) and
# QOR_FUZZ_EXECUTIONS; returns non-zero when a target found anything or did not run.
qor_run_fuzzers() {
  local seconds=$1 root
  root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
  local programs=("$root"/build/fuzz/fuzz/*_fuzz) program name pids=() names=()
  QOR_FUZZ_PASSED=0 QOR_FUZZ_FAILED=0 QOR_FUZZ_EXECUTIONS=0
  if [[ ! -x ${programs[0]} ]]; then
    echo "no fuzz targets in build/fuzz/fuzz"
    QOR_FUZZ_FAILED=1
    return 1
  fi
  mkdir -p "$root/build/logs"
  for program in "${programs[@]}"; do
    name=$(basename "$program" _fuzz)
    local corpus=$root/build/fuzz/corpus/$name findings=$root/build/fuzz/findings/$name
    local seeds=$root/tests/fuzz/corpus/$name
    mkdir -p "$corpus" "$findings"
    [[ -d $seeds ]] || seeds=
    ASAN_OPTIONS=$QOR_FUZZ_ASAN_OPTIONS UBSAN_OPTIONS=$QOR_FUZZ_UBSAN_OPTIONS "$program" \
      -max_total_time="$seconds" -timeout=10 -print_final_stats=1 -artifact_prefix="$findings/" \
      "$corpus" ${seeds:+"$seeds"} >"$root/build/logs/fuzz-$name.log" 2>&1 </dev/null &
    pids+=($!)
    names+=("$name")
  done
  local at status log executions rate
  printf '  %-18s %12s %10s %8s  %s\n' target executions "per second" corpus result
  for at in "${!pids[@]}"; do
    wait "${pids[$at]}"
    status=$?
    name=${names[$at]}
    log=$root/build/logs/fuzz-$name.log
    executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n 1)
    local files
    files=$(find "$root/build/fuzz/corpus/$name" -type f | wc -l)
    local result="clean"
    if ((status != 0)) || [[ -z $executions ]]; then
      result="FOUND SOMETHING (exit $status): $(grep -m 1 -E '^(SUMMARY|==[0-9]+==ERROR|left open)' "$log")"
      result+=" -- see $log"
      ((QOR_FUZZ_FAILED += 1))
    else
      ((QOR_FUZZ_PASSED += 1))
    fi
    ((QOR_FUZZ_EXECUTIONS += ${executions:-0}))
    printf '  %-18s %12s %10s %8s  %s\n' "$name" "${executions:-0}" "${rate:-0}" "$files" "$result"
  done
  printf '  %-18s %12s\n' total "$QOR_FUZZ_EXECUTIONS"
  ((QOR_FUZZ_FAILED == 0))
}
