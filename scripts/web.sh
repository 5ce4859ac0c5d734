#!/usr/bin/env bash
# Builds the game for the browser into build-web/ and serves the page on the
# loopback at http://127.0.0.1:8000 until interrupted, gzipped as a web host
# would (scripts/serve.py).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
install_missing "${WEB_PACKAGES[@]}"
. scripts/web-build.sh
build_web "$(nproc)"
echo "The game is at http://127.0.0.1:8000/ (Ctrl+C stops the server)"
exec python3 scripts/serve.py --port 8000 --bind 127.0.0.1 "$WEB_BUILD/game/page"
