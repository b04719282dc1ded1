#!/usr/bin/env bash
# Plays the browser build in headless chromium (page-tests.mjs): serves BUILD/site on a free
# loopback port, runs the tests, stops the server. The driver's node module (puppeteer-core, from
# the npm registry) is installed once into BUILD/test-driver.
# Usage: tests/web/run.sh BUILD_DIR [SCRIPT]   (SCRIPT: another driver script, bench/web-bench.mjs)
set -euo pipefail

build=$(realpath "${1:?usage: tests/web/run.sh BUILD_DIR}")
here=$(cd "$(dirname "$0")" && pwd)
site="$build/site"
driver="$build/test-driver"
[ -e "$site/orvball.wasm" ] || { echo "test-web: $site has no build (make web)" >&2; exit 1; }

# puppeteer-core brings no browser of its own; it drives the system's chromium. 23.x is the last
# line that runs on the node 18 and 20 of Debian and of this machine's image.
if [ ! -e "$driver/node_modules/puppeteer-core/package.json" ]; then
  mkdir -p "$driver"
  npm install --silent --no-audit --no-fund --prefix "$driver" puppeteer-core@23.11.1 >/dev/null
fi

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site" >"$build/test-server.log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/index.html')" 2>/dev/null && break
  sleep 0.1
done

NODE_PATH="$driver/node_modules" ORVBALL_WEB_ONLY="${ORVBALL_WEB_ONLY:-}" ORVBALL_WEB_URL="http://127.0.0.1:$port/" ORVBALL_WEB_OUT="$build/test-shots" \
  node "${2:-$here/page-tests.mjs}"
