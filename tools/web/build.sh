#!/usr/bin/env bash
# Builds the game for the web into build-web/: longhand.html, .js, .wasm and .data (the content
# and fonts). Installs the web toolchain and builds Bullet and SDL2 for WebAssembly on first use
# (tools/web/deps.sh, cached by version).
#   LONGHAND_WEB_TESTS=1   also build the tests that run under node (ctest --test-dir build-web)
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
"$here/tools/install-deps.sh" >&2
prefix="$(bash "$here/tools/web/deps.sh" | tail -n 1)"
export NODE_PATH=/usr/share/nodejs
out="$here/build-web"
tests=OFF
[ "${LONGHAND_WEB_TESTS:-0}" = 1 ] && tests=ON
emcmake cmake -S "$here" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLONGHAND_WEB_PREFIX="$prefix" \
  -DLONGHAND_BENCH=OFF -DLONGHAND_TESTS="$tests" \
  "-DCMAKE_CROSSCOMPILING_EMULATOR=/usr/bin/node;--no-experimental-fetch" >/dev/null
cmake --build "$out" -j "$(nproc)"
for f in longhand.html longhand.js longhand.wasm longhand.data; do cp "$out/app/$f" "$out/$f"; done
wasm_gz="$(gzip -9 -c "$out/longhand.wasm" | wc -c)"
echo "web build: $out/longhand.html (wasm $(($(stat -c %s "$out/longhand.wasm") / 1024)) KB, $((wasm_gz / 1024)) KB gzipped)"
