#!/usr/bin/env bash
# Two position servers sharing their position through Redis behind nginx ("cluster"), against one
# in-memory server ("memory") and against that server behind the same nginx ("proxied", which
# tells what nginx costs from what Redis costs): all pinned to the same cores, wrk on others,
# loopback only, the order turned each round. Reads alone, then one write to two reads (what a playing client sends).
# Usage: posserver-cluster-vs-memory.sh [BUILD] [SECONDS] [ROUNDS]; SERVER_CORES (default 0,1)
# and WRK_CORES (default 2-5) pick the cores; `scripts/install-deps.sh bench` installs wrk and nginx.
set -euo pipefail
source "$(dirname "$0")/wrk-nginx.sh"
build=${1:-build}
seconds=${2:-8}
rounds=${3:-2}
serverCores=${SERVER_CORES:-0,1}
wrkCores=${WRK_CORES:-2-5}
for tool in wrk nginx redis-server taskset curl; do
  command -v "$tool" >/dev/null || [ -x "/usr/sbin/$tool" ] || { echo "posserver-cluster-vs-memory: $tool is missing" >&2; exit 1; }
done
work=$(mktemp -d /tmp/orvball-cluster-XXXXXX)
chmod a+rx "$work"
memoryPort=18850 redisPort=18851 firstPort=18852 nginxPort=18854 proxiedPort=18855
mkdir -p "$work/logs"
{
  nginx_conf_head "$work"
  cat <<CONF
  upstream positions { server 127.0.0.1:$firstPort; server 127.0.0.1:$((firstPort + 1)); keepalive 256; }
  server {
    listen 127.0.0.1:$nginxPort;
    location /orvball/ { proxy_pass http://positions; proxy_http_version 1.1; proxy_set_header Connection ""; }
  }
  upstream alone { server 127.0.0.1:$memoryPort; keepalive 256; }
  server {
    listen 127.0.0.1:$proxiedPort;
    location /orvball/ { proxy_pass http://alone; proxy_http_version 1.1; proxy_set_header Connection ""; }
  }
}
CONF
} >"$work/nginx.conf"
# One write to two reads, each wrk thread on its own cycle.
cat >"$work/mix.lua" <<'LUA'
local n = 0
request = function()
  n = n + 1
  if n % 3 == 0 then return wrk.format("GET", "/orvball/ajaxwrite.php?x=" .. n .. "&y=" .. n) end
  return wrk.format("GET", (n % 3 == 1) and "/orvball/readx.php" or "/orvball/ready.php")
end
LUA
pids=()
trap 'kill "${pids[@]}" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT
taskset -c "$serverCores" "$build/app/orvball-posserver" --port "$memoryPort" --threads 2 2>"$work/memory.log" &
pids+=($!)
taskset -c "$serverCores" redis-server --port "$redisPort" --bind 127.0.0.1 --save "" --appendonly no >"$work/redis.log" 2>&1 &
pids+=($!)
sleep 0.5
for port in "$firstPort" $((firstPort + 1)); do
  taskset -c "$serverCores" "$build/app/orvball-posserver" --port "$port" --threads 1 \
    --store "redis://127.0.0.1:$redisPort/0" 2>"$work/server-$port.log" &
  pids+=($!)
done
taskset -c "$serverCores" /usr/sbin/nginx -c "$work/nginx.conf" -p "$work" 2>"$work/logs/stderr" &
pids+=($!)
sleep 1
for port in $memoryPort $nginxPort $proxiedPort; do
  [ "$(curl -s "http://127.0.0.1:$port/orvball/ajaxwrite.php?x=1&y=1")" = OK ] || { echo "posserver-cluster-vs-memory: port $port does not take writes" >&2; exit 1; }
done
ulimit -n "$(ulimit -Hn)"
printf '%-8s %-5s %-6s %5s %12s %10s %s\n' setup load conns round requests/s p99 errors
for connections in 64 1000; do
  for load in reads mix; do
    for round in $(seq "$rounds"); do
      order="memory proxied cluster"
      [ $((round % 2)) -eq 0 ] && order="cluster proxied memory"
      for setup in $order; do
        port=$memoryPort
        [ "$setup" = cluster ] && port=$nginxPort
        [ "$setup" = proxied ] && port=$proxiedPort
        script=()
        [ "$load" = mix ] && script=(-s "$work/mix.lua")
        out=$(taskset -c "$wrkCores" wrk -t4 -c"$connections" -d"${seconds}s" --latency "${script[@]}" \
          "http://127.0.0.1:$port/orvball/readx.php")
        printf '%-8s %-5s %-6s %5s %s\n' "$setup" "$load" "$connections" "$round" "$(wrk_figures <<<"$out")"
      done
    done
  done
done
echo "accepted writes in Redis: $(curl -s "http://127.0.0.1:$nginxPort/orvball/ajax.php")"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
