#!/usr/bin/env bash
# Builds and runs the game. With no display it runs headless: the autoplay bot plays five
# attempts and prints a summary.
# Extra arguments go to the game: tools/play.sh --frames 600
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/tools/install-deps.sh"
"$here/tools/build.sh" "$here/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLONGHAND_TESTS=OFF -DLONGHAND_BENCH=OFF
args=("$@")
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  # Five attempts, then the bot's summary; arguments given after it still win.
  args=(--headless --autoplay --attempts 5 "${args[@]}")
fi
exec "$here/build/app/longhand" "${args[@]}"
