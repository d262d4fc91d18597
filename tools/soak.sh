#!/usr/bin/env bash
# A longer fuzz run: builds the fuzz targets and runs each (or those named)
# for MINUTES, printing executions, executions per second, coverage and
# crashes per target.
# usage: tools/soak.sh MINUTES [fuzz_name...]
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=${1:?usage: tools/soak.sh MINUTES [fuzz_name...]}
shift
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz >/dev/null
exec tools/fuzz.sh "$(awk -v m="$minutes" 'BEGIN { printf "%d", m * 60 }')" "$@"
