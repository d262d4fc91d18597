#!/usr/bin/env bash
# Fresh machine to green: packages, configure, build, every test (also under the
# sanitizers), a short fuzz run, the benchmarks in quick mode.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
# the default build with warnings as errors, then every test
cmake --preset ci
cmake --build --preset ci
# clang-tidy and the house style on what changed (tools/lint.sh)
tools/lint.sh
ctest --preset ci -j"$(nproc)"
# the .deb: built, checked, installed into a temporary root and run there
tools/package-check.sh
# a minute of working days under the faults the program passes
FAULTDAY_FAULTS=landed tools/faultday.sh 60
# the same tests under AddressSanitizer and UndefinedBehaviorSanitizer
cmake --preset asan >/dev/null
cmake --build --preset asan
ctest --preset asan -j"$(nproc)"
if grep -q add_executable fuzz/CMakeLists.txt 2>/dev/null; then
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz
  # each target briefly; tools/soak.sh runs them longer
  tools/fuzz.sh 10
fi
echo "benchmarks, quick mode (print figures, never fail on one; README: full runs):"
build/bench/kkt_bench --quick
build/bench/emulator_bench --quick
build/bench/protocol_bench --quick
build/bench/startup_bench --quick
build/bench/cmdblock_bench --quick
build/bench/hexconv_bench --quick
