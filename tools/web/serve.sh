#!/usr/bin/env bash
# Serves the web build (tools/web/build.sh) on this machine's network:
#   bash tools/web/serve.sh [PORT]        then open http://<this machine's address>:PORT/longhand.html
# Bind to 127.0.0.1 instead with LONGHAND_WEB_BIND=127.0.0.1.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
port="${1:-8080}"
bind="${LONGHAND_WEB_BIND:-0.0.0.0}"
[ -f "$here/build-web/longhand.html" ] || { echo "no web build: run bash tools/web/build.sh first" >&2; exit 1; }
echo "serving $here/build-web on http://$bind:$port/longhand.html (Ctrl+C stops)"
cd "$here/build-web" && exec python3 -m http.server "$port" --bind "$bind"
