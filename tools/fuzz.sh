#!/usr/bin/env bash
# Runs every fuzz target (or those named) for SECONDS each and prints, per
# target, its executions, executions per second, coverage and crashes.
# Exits 1 when a target crashed or broke a property; the input that did it
# is kept in build-fuzz/artifacts/. Build first: cmake --preset fuzz &&
# cmake --build --preset fuzz.
# usage: tools/fuzz.sh SECONDS [fuzz_name...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:?usage: tools/fuzz.sh SECONDS [fuzz_name...]}
shift
bin=build-fuzz/fuzz

# Flags of a target beyond the common ones.
flags() {
  case "$1" in
    # whole days of documents fit; lengths grow faster than by default
    fuzz_register) echo "-max_len=65536 -len_control=20" ;;
    # a script of answers long enough for many calls
    fuzz_exchange) echo "-max_len=8192" ;;
    *) echo "-max_len=4096" ;;
  esac
}

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in "$bin"/fuzz_*; do
    [ -x "$f" ] && [ -f "$f" ] && [[ "$(basename "$f")" != *_dict ]] && targets+=("$(basename "$f")")
  done
fi
[ ${#targets[@]} -gt 0 ] || { echo "no fuzz targets in $bin: build the fuzz preset first"; exit 1; }

# Two frames of each allocation's stack kept while fuzzing, not thirty:
# unwinding and storing them at every malloc and free is a tenth of a deep
# target's time (with none the leak check sees no leaks). Errors are found as
# before; running the target on the kept input alone shows them with whole
# stacks. Freed memory waits 64 MB before reuse, not 256: far more than one
# input frees, and fresh pages for every allocation cost a deep target a
# tenth of its time too. ASAN_OPTIONS given by the caller stands.
export ASAN_OPTIONS="${ASAN_OPTIONS:-malloc_context_size=2:quarantine_size_mb=64}"

mkdir -p build-fuzz/artifacts
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
printf '%-22s %12s %9s %7s %8s\n' target executions exec/s cov crashes
for t in "${targets[@]}"; do
  corpus="$work/$t"
  mkdir -p "$corpus"
  extra=()
  [ -f "$bin/$t.dict" ] && extra+=("-dict=$bin/$t.dict")
  log="$work/$t.log"
  rc=0
  # a target's seeds (fuzz_register: whole days of documents) and the inputs
  # that once broke it (fuzz/regressions/TARGET) run once each; the fuzzing
  # itself starts afresh, where short inputs run fast
  once=()
  for d in "$bin/$t.seeds" "fuzz/regressions/$t"; do
    [ -d "$d" ] && once+=("$d"/*)
  done
  if [ ${#once[@]} -gt 0 ]; then
    "$bin/$t" -timeout=10 "${once[@]}" >"$log" 2>&1 || rc=$?
  fi
  # shellcheck disable=SC2046
  [ "$rc" -ne 0 ] || "$bin/$t" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="build-fuzz/artifacts/$t-" $(flags "$t") "${extra[@]}" \
    "$corpus" >"$log" 2>&1 || rc=$?
  # none of these in the log of a target that stopped at once
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  cov=$({ grep -o 'cov: [0-9]*' "$log" || true; } | tail -1 | cut -d' ' -f2)
  crashes=0
  if [ "$rc" -ne 0 ]; then
    crashes=1
    failed=1
  fi
  printf '%-22s %12s %9s %7s %8s\n' "$t" "${execs:-?}" "${rate:-?}" "${cov:-?}" "$crashes"
  if [ "$rc" -ne 0 ]; then
    grep -E 'ERROR|invariant|property|SUMMARY|artifact|Test unit written' "$log" | head -20 || true
    tail -5 "$log"
  fi
done
exit "$failed"
