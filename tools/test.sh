#!/usr/bin/env bash
# Fresh machine to green: packages, configure, build, every test, a short fuzz run,
# the benchmarks in quick mode.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake --preset default
cmake --build --preset default
ctest --preset default -j"$(nproc)"
if grep -q add_executable fuzz/CMakeLists.txt 2>/dev/null; then
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz
  for f in build-fuzz/fuzz/fuzz_*; do
    [ -x "$f" ] || continue
    echo "fuzzing $(basename "$f") for 20 s"
    "$f" -max_total_time=20 -max_len=4096 -timeout=5 -print_final_stats=0 >/tmp/"$(basename "$f")".log 2>&1 \
      || { tail -40 /tmp/"$(basename "$f")".log; echo "fuzz target $f failed"; exit 1; }
  done
fi
echo "benchmarks, quick mode (print figures, never fail on one; README: full runs):"
build/bench/kkt_bench --quick
build/bench/emulator_bench --quick
build/bench/protocol_bench --quick
build/bench/startup_bench --quick
build/bench/cmdblock_bench --quick
