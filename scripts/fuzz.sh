#!/usr/bin/env bash
# `make fuzz`: builds the fuzz targets with clang, lays out a corpus per target from the project's
# own files, and runs each target for FUZZ_SECONDS. Usage: fuzz.sh BUILD_FOLDER SECONDS JOBS
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?build folder}
seconds=${2:-60}
jobs=${3:-$(nproc)}

CC=clang-14 CXX=clang++-14 cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVBALL_FUZZ=ON \
  -DORVBALL_WERROR=OFF >/dev/null
cmake --build "$build" -j"$jobs"

corpus=$build/corpus
rm -rf "$corpus"
mkdir -p "$corpus"/{scene,store,server,obj,reply,replay} "$build/crashes"

# Files of different folders share names (two build.json): each copy is named after its path.
seed() {
  local into=$1
  shift
  for file in "$@"; do
    cp "$file" "$into/${file//\//_}"
  done
}
seed "$corpus/scene" assets/scenes/*.json tests/engine/scene/data/good/scenes/*.json
seed "$corpus/obj" assets/meshes/*.obj
"$build/fuzz/StoreSeeds" "$corpus/store"
# The server fuzzer's first byte says whether the client half-closes (odd) or keeps the line open.
printf '@GET /orvball/ajaxwrite.php?x=3.5&y=-2 HTTP/1.1\r\nHost: x\r\n\r\n' >"$corpus/server/write"
printf 'AGET /orvball/readx.php HTTP/1.1\r\nHost: x\r\n\r\nGET /orvball/ajax.php HTTP/1.1\r\nHost: x\r\n\r\n' \
  >"$corpus/server/pipelined"
# The reply fuzzer's input is what the server answers, one reply of each framing to start from.
printf 'HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\n2.5' >"$corpus/reply/length"
printf 'HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\n-1\r\n2;e=1\r\n.5\r\n0\r\nX: t\r\n\r\n' >"$corpus/reply/chunked"
printf 'HTTP/1.0 404 Not Found\r\nConnection: close\r\n\r\nnot here' >"$corpus/reply/close"

run() {
  local target=$1 name=$2
  "$build/fuzz/$target" -max_total_time="$seconds" -artifact_prefix="$build/crashes/$name-" "$corpus/$name"
}
run SceneFileFuzz scene
run StoreFileFuzz store
run PositionServerFuzz server
run ObjFileFuzz obj
run ReplyFuzz reply
run ReplayFuzz replay
