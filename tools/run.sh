#!/usr/bin/env bash
# Starts the emulator on a free loopback port and the program connected to it
# over TCP. The program's files (kktserv.ini, kktserv.log) live in ./run.
set -euo pipefail
cd "$(dirname "$0")/.."
top=$PWD
tools/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target kktserv kktemu
mkdir -p run
portfile=$(mktemp)
build/emulator/kktemu --port 0 --port-file "$portfile" --state run/kktemu.state &
emu=$!
trap 'kill "$emu" 2>/dev/null || true; rm -f "$portfile"' EXIT
for _ in $(seq 100); do [ -s "$portfile" ] && break; sleep 0.05; done
port=$(cat "$portfile")
ini=run/kktserv.ini
if [ ! -f "$ini" ]; then
  printf '[Port]\r\nDevName=TCP\r\nTSERVER=127.0.0.1\r\nTPORT=%s\r\nProtocol=1\r\n' "$port" > "$ini"
else
  sed -i "s/^TPORT=[^\r]*/TPORT=$port/I; s/^TSERVER=[^\r]*/TSERVER=127.0.0.1/I; s/^DevName=[^\r]*/DevName=TCP/I" "$ini"
fi
cd run
"$top"/build/app/kktserv "$@"
