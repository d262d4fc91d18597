#!/usr/bin/env bash
# Lints what changed: clang-tidy (.clang-tidy) on the changed C++ sources and
# git clang-format on the changed lines. What changed is everything since
# main's merge base (BASE, if given); on main itself, its last commit.
# Needs the build's compile_commands.json (cmake --preset ci). Exits 1 on a
# finding.
# usage: tools/lint.sh [BASE]
set -euo pipefail
cd "$(dirname "$0")/.."
base=${1:-$(git merge-base HEAD main 2>/dev/null || git rev-parse HEAD)}
if [ "$(git rev-parse "$base")" = "$(git rev-parse HEAD)" ]; then
  if ! base=$(git rev-parse -q --verify HEAD~1); then
    echo "lint: HEAD has no parent here (a shallow clone): nothing to compare with"
    exit 0
  fi
fi
[ -f build/compile_commands.json ] || { echo "lint: no build/compile_commands.json: cmake --preset ci first"; exit 2; }
mapfile -t files < <(git diff --name-only --diff-filter=ACMR "$base" -- \
  'app/*.cpp' 'driver/*.cpp' 'emulator/*.cpp' 'bench/*.cpp' 'tests/*.cpp' 'fuzz/*.cpp')
failed=0
# clang-tidy on the sources the build compiles (a header is checked through them)
tidy=()
for f in "${files[@]}"; do
  grep -q "\"file\": \"$PWD/$f\"" build/compile_commands.json && tidy+=("$f")
done
if [ ${#tidy[@]} -gt 0 ]; then
  echo "lint: clang-tidy on ${#tidy[@]} file(s) changed since $(git rev-parse --short "$base")"
  out=$(printf '%s\n' "${tidy[@]}" | xargs -P "$(nproc)" -n 4 clang-tidy -p build --quiet 2>/dev/null || true)
  if grep -qE '(warning|error):' <<<"$out"; then
    grep -E -A3 '(warning|error):' <<<"$out" | head -200
    failed=1
  fi
fi
# the house style on the changed lines
fmt=$(git clang-format --quiet --diff "$base" -- app driver emulator bench tests fuzz 2>/dev/null || true)
if [ -n "$fmt" ] && ! grep -q '^no modified files to format' <<<"$fmt" && \
   ! grep -q '^clang-format did not modify any files' <<<"$fmt"; then
  echo "lint: lines not in the house style (git clang-format $base):"
  head -100 <<<"$fmt"
  failed=1
fi
[ $failed -eq 0 ] && echo "lint: clean"
exit $failed
