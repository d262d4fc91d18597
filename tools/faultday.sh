#!/usr/bin/env bash
# Working days under random faults: the real program offscreen against the
# in-process emulator, which injects faults and is now and then killed and
# restarted from its state file; an oracle compares what the program showed
# with what the register did. Prints
#   faultday: N commands, M faults injected, K mismatches, D documents printed twice
# and, per mismatch, its seed and step; `tools/faultday.sh 0 SEED` replays
# that day. Fails on any mismatch.
# usage: tools/faultday.sh SECONDS [SEED]
#   FAULTDAY_FAULTS  fault kinds, comma-separated (default all; "landed":
#                    those the program passes today)
#   FAULTDAY_TRACE   set: every command with its time, what was seen and done
#   FAULTDAY_EMULATOR_LOG  set: the emulator logs its exchanges to stderr
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -ge 1 ] && [ $# -le 2 ] || { echo "usage: tools/faultday.sh SECONDS [SEED]" >&2; exit 2; }
cmake --preset ci >/dev/null
cmake --build --preset ci --target faultday >/dev/null
exec build/tests/app/faultday/faultday "$@"
