#!/usr/bin/env bash
# Builds the web version and runs the browser test against it (headless chromium, software
# WebGL), then the engine and game tests compiled to WebAssembly under node.
#   LONGHAND_WEB_SHOTS=DIR   where the screenshots go (default: docs/)
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
LONGHAND_WEB_TESTS=1 bash "$here/tools/web/build.sh"
export NODE_PATH=/usr/share/nodejs
echo "== tests under node"
ctest --test-dir "$here/build-web" --output-on-failure -j "$(nproc)" --timeout 300
echo "== browser test"
(cd "$here/tools/web" && [ -d node_modules/puppeteer-core ] || PUPPETEER_SKIP_DOWNLOAD=1 npm install --no-audit --no-fund --silent)
port="$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
(cd "$here/build-web" && exec python3 -m http.server "$port" --bind 127.0.0.1 >/dev/null 2>&1) &
server=$!
trap 'kill $server 2>/dev/null' EXIT
sleep 0.5
timeout 180 node "$here/tools/web/test.mjs" "http://127.0.0.1:$port/longhand.html" "${LONGHAND_WEB_SHOTS:-$here/docs}"
