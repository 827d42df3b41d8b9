# Shared by the scripts (sourced): a CMake build by preset with its output kept in build/logs.

# Configures and builds preset $1 (only the targets after it, when given). With QOR_SHOW_PROGRESS
# set, the build's progress goes to stderr as it happens. On failure shows the end of the log and
# returns non-zero.
qor_build() {
  local preset=$1
  shift
  local log
  log=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/build/logs/build-$preset.log
  mkdir -p "$(dirname "$log")"
  local targets=()
  (($#)) && targets=(--target "$@")
  local status
  if [[ -n ${QOR_SHOW_PROGRESS:-} ]]; then
    : >"$log"
    { cmake --preset "$preset" && cmake --build --preset "$preset" --parallel "$(nproc)" "${targets[@]}"; } 2>&1 |
      qor_show_progress "$log"
    status=${PIPESTATUS[0]}
  else
    { cmake --preset "$preset" && cmake --build --preset "$preset" --parallel "$(nproc)" "${targets[@]}"; } \
      >"$log" 2>&1
    status=$?
  fi
  if ((status != 0)); then
    tail -n 60 "$log"
    echo "the $preset build failed (full log: $log)"
    return 1
  fi
}

# Copies the build's output to the log $1 and shows how far it is on stderr: one line that
# counts up on a terminal, a line each tenth of the way elsewhere.
qor_show_progress() {
  local log=$1 line percent shown=-1
  while IFS= read -r line; do
    printf '%s\n' "$line" >>"$log"
    [[ $line =~ ^\[\ *([0-9]+)%\] ]] || continue
    percent=${BASH_REMATCH[1]}
    if [[ -t 2 ]]; then
      ((percent != shown)) && printf '\r  %3d%%' "$percent" >&2
      shown=$percent
    elif ((percent / 10 > shown / 10 || shown < 0)); then
      printf '  %d%%\n' "$percent" >&2
      shown=$percent
    fi
  done
  [[ -t 2 ]] && ((shown >= 0)) && printf '\n' >&2
  return 0
}
