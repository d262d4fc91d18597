#!/usr/bin/env bash
# Starts the emulator on a free loopback port and the program connected to it
# over TCP, and a bill acceptor with a few bills at its slot on a
# pseudo-terminal that the program reaches as COM3. The program's files
# (kktserv.ini, kktserv.log, kktserv.img: the image description of the
# emulator's control memory, from emulator/kktemu.img) and the register's
# state (kktemu.state) live in ./run. Options are the emulator's (kktemu
# --help), after those given here: tools/run.sh --long 35:9000,
# tools/run.sh --port 7777.
# usage: tools/run.sh [kktemu options...]
set -euo pipefail
cd "$(dirname "$0")/.."
top=$PWD
tools/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target kktserv kktemu
mkdir -p run
portfile=$(mktemp)
said=$(mktemp)
# Qt's runtime folder, private to this run, when the session gives none
runtime=""
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  runtime=$(mktemp -d)
  export XDG_RUNTIME_DIR=$runtime
fi
build/emulator/kktemu --port 0 --port-file "$portfile" --state run/kktemu.state \
  --bill-pty --bills 4,2,7,5,6 "$@" > >(tee "$said") &
emu=$!
trap 'kill "$emu" 2>/dev/null || true; rm -f "$portfile" "$said"; [ -z "$runtime" ] || rm -rf "$runtime"' EXIT
for _ in $(seq 100); do
  [ -s "$portfile" ] && grep -q 'bill acceptor pty' "$said" && break
  # it ended: an option it refused, or --help
  if ! kill -0 "$emu" 2>/dev/null; then
    rc=0
    wait "$emu" || rc=$?
    exit "$rc"
  fi
  sleep 0.05
done
[ -s "$portfile" ] || { echo "tools/run.sh: kktemu did not start" >&2; exit 1; }
port=$(cat "$portfile")
KKTDRV_COM3=$(sed -n 's/^kktemu: bill acceptor pty //p' "$said")
export KKTDRV_COM3
ini=run/kktserv.ini
if [ ! -f "$ini" ]; then
  # the emulator's firmware section: its ROM dumps are offered
  printf '[Port]\r\nDevName=TCP\r\nTSERVER=127.0.0.1\r\nTPORT=%s\r\nProtocol=1\r\n[EMU01.09]\r\nSKL=1\r\n' \
    "$port" > "$ini"
else
  sed -i "s/^TPORT=[^\r]*/TPORT=$port/I; s/^TSERVER=[^\r]*/TSERVER=127.0.0.1/I; s/^DevName=[^\r]*/DevName=TCP/I" "$ini"
fi
cp -u emulator/kktemu.img run/kktserv.img
cd run
"$top"/build/app/kktserv
