# Shared by the scripts (sourced): a CMake build by preset with its output kept in build/logs.

# Configures and builds preset $1 (only the targets after it, when given). On failure shows the
# end of the log and returns non-zero.
qor_build() {
  local preset=$1
  shift
  local log
  log=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/build/logs/build-$preset.log
  mkdir -p "$(dirname "$log")"
  local targets=()
  (($#)) && targets=(--target "$@")
  if ! { cmake --preset "$preset" && cmake --build --preset "$preset" --parallel "$(nproc)" "${targets[@]}"; } \
    >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "the $preset build failed (full log: $log)"
    return 1
  fi
}
