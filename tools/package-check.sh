#!/usr/bin/env bash
# Builds the .deb, checks it (lintian, the desktop entry), installs it into a
# temporary root, and runs what it installed there: kktserv offscreen against
# the installed kktemu, started from the desktop entry's script, and a small
# C program built with the installed pkg-config file against its driver.
set -euo pipefail
cd "$(dirname "$0")/.."
top=$PWD
cmake --preset package >/dev/null
cmake --build --preset package
rm -f build-package/kktserv_*.deb
(cd build-package && cpack -G DEB >/dev/null)
deb=$(ls build-package/kktserv_*.deb)
echo "package-check: $deb"
lintian --fail-on error "$deb"

tmp=$(mktemp -d)
emu=""
prog=""
cleanup() {
  [ -n "$prog" ] && kill "$prog" 2>/dev/null || true
  [ -n "$emu" ] && kill "$emu" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() { echo "package-check: $*" >&2; exit 1; }

# cmake --install honours DESTDIR and the prefix given
DESTDIR="$tmp/destdir" cmake --install build-package >/dev/null
cmake --install build-package --prefix "$tmp/prefix" >/dev/null
for f in usr/bin/kktserv usr/bin/kktemu usr/include/kktdrv/kktdrv.h; do
  [ -e "$tmp/destdir/$f" ] || fail "DESTDIR install lacks $f"
done
[ -x "$tmp/prefix/bin/kktserv" ] || fail "--prefix install lacks bin/kktserv"

root="$tmp/root"
dpkg-deb -x "$deb" "$root"
libdir=$(dirname "$(find "$root/usr/lib" -name libkktdrv.so.1 | head -1)")
[ -n "$libdir" ] || fail "no libkktdrv.so.1 in the package"
for f in usr/bin/kktserv usr/bin/kktemu usr/include/kktdrv/kktdrv.h \
    usr/include/kktdrv/kktdrv_commands.h usr/include/kktdrv/kktdrv_errors.h \
    usr/include/kktdrv/kktdrv_answers.h usr/include/kktdrv/kktdrv_answer_names.h \
    usr/share/applications/kktserv.desktop usr/share/icons/hicolor/scalable/apps/kktserv.svg \
    usr/share/doc/kktserv/README.md usr/share/doc/kktserv/emulator.md \
    usr/share/doc/kktserv/wire-protocol.md usr/share/doc/kktserv/command-files.md \
    usr/share/doc/kktserv/map.md usr/libexec/kktserv/kktserv-launch usr/share/kktserv/kktemu.img; do
  [ -e "$root/$f" ] || fail "the package lacks $f"
done
[ -e "$libdir/pkgconfig/kktdrv.pc" ] || fail "the package lacks kktdrv.pc"
desktop-file-validate "$root/usr/share/applications/kktserv.desktop"
export LD_LIBRARY_PATH="$libdir"

# the installed emulator
"$root/usr/bin/kktemu" --port 0 --port-file "$tmp/port" --verbose 2>"$tmp/emu.err" &
emu=$!
for _ in $(seq 100); do [ -s "$tmp/port" ] && break; sleep 0.05; done
port=$(cat "$tmp/port")

# the installed program, started as the desktop entry starts it: its files
# go to the user's own folder, made if missing
export HOME="$tmp/home"
unset XDG_DATA_HOME
userdir="$HOME/.local/share/kktserv"
mkdir -p "$userdir"
printf '[Port]\r\nDevName=TCP\r\nTSERVER=127.0.0.1\r\nTPORT=%s\r\nProtocol=1\r\n' "$port" \
  >"$userdir/kktserv.ini"
(cd / && QT_QPA_PLATFORM=offscreen exec "$root/usr/libexec/kktserv/kktserv-launch") &
prog=$!
# its start-up session ends with the cash drawer's command (03h)
for _ in $(seq 200); do grep -q 'frame: \*\*\*\*.03' "$tmp/emu.err" && break; sleep 0.05; done
grep -q 'frame: \*\*\*\*.03' "$tmp/emu.err" || fail "the installed kktserv never reached the emulator"
kill -TERM "$prog"
rc=0
wait "$prog" || rc=$?
prog=""
[ "$rc" -eq 0 ] || fail "the installed kktserv ended with $rc"
# the settings written whole at its end, in the user's folder
grep -q '^OperName=' "$userdir/kktserv.ini" || fail "the installed kktserv wrote no settings in $userdir"
[ -e "$userdir/kktserv.log" ] || fail "the installed kktserv wrote no log in $userdir"
cmp -s "$userdir/kktserv.img" "$root/usr/share/kktserv/kktemu.img" ||
  fail "the start script put no image description beside the settings"
ls "$root/usr/bin" | grep -qv '^kkt' && fail "something was written beside the installed binaries"

# a program of another's, built with the installed pkg-config file
flags=$(PKG_CONFIG_SYSROOT_DIR="$root" PKG_CONFIG_LIBDIR="$libdir/pkgconfig" \
  pkg-config --cflags --libs kktdrv)
# shellcheck disable=SC2086
cc -Wall -Werror -o "$tmp/client" "$top/packaging/check/kktdrv_client.c" $flags
"$tmp/client" "$port" KWTB
echo "package-check: installed and ran kktserv, kktemu and a libkktdrv client"
