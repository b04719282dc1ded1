#!/usr/bin/env bash
# A local trial of several position servers sharing one position: starts redis-server and N
# orvball-posserver on loopback ports, prints their addresses and stops them all on Ctrl-C.
#   scripts/posserver-cluster.sh [N] [FIRST_PORT] [REDIS_PORT] [BUILD]
# defaults: 2 servers from port 8741, Redis on 6390, build in ./build. Nothing is saved to disk.
set -euo pipefail

count=${1:-2}
first=${2:-8741}
redis_port=${3:-6390}
build=${4:-build}
server="$build/app/orvball-posserver"

for value in "$count" "$first" "$redis_port"; do
  [[ "$value" =~ ^[0-9]+$ ]] || { echo "posserver-cluster: expected numbers, got \"$value\"" >&2; exit 2; }
done
(( count >= 1 && count <= 32 )) || { echo "posserver-cluster: 1 to 32 servers" >&2; exit 2; }
[ -x "$server" ] || { echo "posserver-cluster: no $server (make build first)" >&2; exit 1; }
command -v redis-server >/dev/null || { echo "posserver-cluster: redis-server missing (scripts/install-deps.sh)" >&2; exit 1; }

pids=()
stop() { for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done; wait 2>/dev/null || true; }
trap stop EXIT
trap 'exit 0' INT TERM

redis-server --port "$redis_port" --bind 127.0.0.1 --save "" --appendonly no --loglevel warning &
pids+=($!)
# The servers would connect anyway, later; waiting spares their start-up a line of complaint.
for ((try = 0; try < 50; ++try)); do
  (exec 3<>"/dev/tcp/127.0.0.1/$redis_port") 2>/dev/null && break
  sleep 0.1
done
for ((i = 0; i < count; ++i)); do
  "$server" --port $((first + i)) --store "redis://127.0.0.1:$redis_port/0" &
  pids+=($!)
done
echo "posserver-cluster: redis on 127.0.0.1:$redis_port; servers on 127.0.0.1:$first to $((first + count - 1)); Ctrl-C stops them"
wait
