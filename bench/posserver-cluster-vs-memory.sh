#!/usr/bin/env bash
# Two position servers sharing their position through Redis, against one in-memory server, on the
# same cores, wrk on others, loopback only, the order turned each round. Reads alone, then one
# write to two reads (what a playing client sends). The setups:
#   memory   one in-memory server of two threads
#   proxied  that server behind nginx (tells what nginx costs from what Redis costs)
#   cluster  two Redis-backed servers of one thread each behind nginx (http upstream)
#   l4       the same two behind nginx's stream module, which balances connections, not requests
#   direct   the same two with no proxy, half of wrk's connections on each (what the servers carry)
# "per core" divides by every core the setup runs on: the servers', redis-server's and nginx's.
# Usage: posserver-cluster-vs-memory.sh [BUILD] [SECONDS] [ROUNDS]; SERVER_CORES (default 0,1),
# NGINX_CORES (default: the servers' own) and WRK_CORES (default 2-5) pick the cores;
# `scripts/install-deps.sh bench` installs wrk, nginx and its stream module.
set -euo pipefail
source "$(dirname "$0")/wrk-nginx.sh"
build=${1:-build}
seconds=${2:-8}
rounds=${3:-2}
serverCores=${SERVER_CORES:-0,1}
nginxCores=${NGINX_CORES:-$serverCores}
wrkCores=${WRK_CORES:-2-5}
require_tools posserver-cluster-vs-memory wrk nginx redis-server taskset curl
streamModule=/usr/lib/nginx/modules/ngx_stream_module.so
setups="memory proxied cluster l4 direct"
[ -f "$streamModule" ] || { setups="memory proxied cluster direct"; echo "posserver-cluster-vs-memory: no nginx stream module (libnginx-mod-stream), no l4 runs" >&2; }
work=$(mktemp -d /tmp/orvball-cluster-XXXXXX)
chmod a+rx "$work"
memoryPort=18850 redisPort=18851 firstPort=18852 nginxPort=18854 proxiedPort=18855 streamPort=18856
mkdir -p "$work/logs"
# Kept-alive connections to the servers, enough for every client (with 64 idle ones kept, 1,000
# clients are served at two thirds the rate), dropped idle before the servers' own 15 s, and not
# closed after nginx's default of 1,000 requests.
upstreamKeep="keepalive 1024; keepalive_requests 100000000; keepalive_timeout 10s;"
{
  [ -f "$streamModule" ] && echo "load_module $streamModule;"
  nginx_conf_head "$work" "$nginxCores"
  cat <<CONF
  upstream positions { server 127.0.0.1:$firstPort; server 127.0.0.1:$((firstPort + 1)); $upstreamKeep }
  server {
    listen 127.0.0.1:$nginxPort;
    location /orvball/ { proxy_pass http://positions; proxy_http_version 1.1; proxy_set_header Connection ""; }
  }
  upstream alone { server 127.0.0.1:$memoryPort; $upstreamKeep }
  server {
    listen 127.0.0.1:$proxiedPort;
    location /orvball/ { proxy_pass http://alone; proxy_http_version 1.1; proxy_set_header Connection ""; }
  }
}
CONF
  [ -f "$streamModule" ] && cat <<CONF
stream {
  upstream positions { server 127.0.0.1:$firstPort; server 127.0.0.1:$((firstPort + 1)); }
  server { listen 127.0.0.1:$streamPort; proxy_pass positions; }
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
taskset -c "$nginxCores" /usr/sbin/nginx -c "$work/nginx.conf" -p "$work" 2>"$work/logs/stderr" &
pids+=($!)
sleep 1
ports="$memoryPort $nginxPort $proxiedPort $firstPort"
[ -f "$streamModule" ] && ports+=" $streamPort"
for port in $ports; do
  [ "$(curl -s "http://127.0.0.1:$port/orvball/ajaxwrite.php?x=1&y=1")" = OK ] || { echo "posserver-cluster-vs-memory: port $port does not take writes" >&2; exit 1; }
done
ulimit -n "$(ulimit -Hn)"
serverCount=$(core_list "$serverCores" | sort -u | wc -l)
proxyCount=$(core_list "$serverCores,$nginxCores" | sort -u | wc -l)

# wrk with $1 connections on port $2 for the load $3; "direct" splits them over the two servers
# and adds the two rates (the p99 is the worse of the two).
measure() {
  local connections=$1 port=$2 load=$3 script=()
  [ "$load" = mix ] && script=(-s "$work/mix.lua")
  if [ "$port" != direct ]; then
    taskset -c "$wrkCores" wrk -t4 -c"$connections" -d"${seconds}s" --latency "${script[@]}" \
      "http://127.0.0.1:$port/orvball/readx.php" | wrk_figures
    return
  fi
  local half=$((connections / 2)) p both=()
  for p in "$firstPort" $((firstPort + 1)); do
    taskset -c "$wrkCores" wrk -t2 -c"$half" -d"${seconds}s" --latency "${script[@]}" \
      "http://127.0.0.1:$p/orvball/readx.php" | wrk_figures >"$work/direct-$p" &
    both+=($!)
  done
  wait "${both[@]}"
  cat "$work/direct-$firstPort" "$work/direct-$((firstPort + 1))" | awk '
    { rate += $1; p = $2; v = p + 0; if (p ~ /us$/) v /= 1000; else if (p ~ /ms$/) v += 0; else if (p ~ /s$/) v *= 1000
      if (v > worst) { worst = v; text = p } if ($3 != "none") { errors = errors $0 " " } }
    END { printf "%12.2f %10s %s\n", rate, text, errors == "" ? "none" : errors }'
}

printf '%-8s %-5s %-6s %5s %12s %10s %10s %s\n' setup load conns round requests/s per-core p99 errors
for connections in 64 1000; do
  for load in reads mix; do
    for round in $(seq "$rounds"); do
      order=$setups
      [ $((round % 2)) -eq 0 ] && order=$(tr ' ' '\n' <<<"$setups" | tac | tr '\n' ' ')
      for setup in $order; do
        cores=$proxyCount
        case $setup in
          memory) port=$memoryPort cores=$serverCount ;;
          proxied) port=$proxiedPort ;;
          cluster) port=$nginxPort ;;
          l4) port=$streamPort ;;
          direct) port=direct cores=$serverCount ;;
        esac
        read -r rate rest <<<"$(measure "$connections" "$port" "$load")"
        printf '%-8s %-5s %-6s %5s %12s %10.0f %s\n' "$setup" "$load" "$connections" "$round" "$rate" \
          "$(awk -v r="$rate" -v c="$cores" 'BEGIN { print r / c }')" "$rest"
      done
    done
  done
done
echo "cores: servers and redis-server on $serverCores, nginx on $nginxCores, wrk on $wrkCores"
echo "accepted writes in Redis: $(curl -s "http://127.0.0.1:$nginxPort/orvball/ajax.php")"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
