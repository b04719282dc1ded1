#!/usr/bin/env bash
# Installs the Debian 12 packages that building and testing orvball needs, and only those missing.
# `install-deps.sh fuzz` also installs what the fuzz targets need (clang with libFuzzer);
# `install-deps.sh bench` what the desktop benchmark compares with and drives (Neverball, xdotool);
# `install-deps.sh web` what the browser build and its tests need (emscripten and the node
# modules it runs on, the tools that build SQLite's one-file source and unpack Debian's sources,
# chromium for the tests, npm for their driver).
set -euo pipefail

packages=(
  g++ cmake make pkg-config python3
  libbullet-dev libsqlite3-dev nlohmann-json3-dev libssl-dev ca-certificates
  libhiredis-dev redis-server
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libepoxy-dev libimgui-dev libstb-dev
  fonts-dejavu-core
  xvfb xauth libgl1-mesa-dri xdotool libx11-dev
  glslang-tools
)

if [ "${1:-}" = "fuzz" ]; then
  packages+=(clang-14 libclang-rt-14-dev)
fi
# `install-deps.sh bench` adds what bench/posserver-vs-nginx.sh and posserver-cluster-vs-memory.sh run.
if [ "${1:-}" = "bench" ]; then
  packages+=(wrk nginx-light libnginx-mod-stream curl)
fi
if [ "${1:-}" = "bench" ]; then
  packages+=(neverball x11-utils xdotool coreutils util-linux)
fi
if [ "${1:-}" = "web" ]; then
  packages+=(emscripten node-acorn nodejs tcl dpkg-dev xz-utils chromium)
  # The node that Debian's emcc runs is the one on PATH; a machine without npm gets Debian's.
  command -v npm >/dev/null || packages+=(npm)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi

echo "installing: ${missing[*]}"
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
