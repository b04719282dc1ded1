#!/usr/bin/env bash
# orvball-posserver against nginx serving the same reply as a static file, side by side: both
# pinned to the same cores, wrk on others, on loopback only, runs alternated so that the load
# of the machine falls on both alike. Usage: posserver-vs-nginx.sh [BUILD] [SECONDS] [ROUNDS]
# SERVER_CORES (default 0,1) and WRK_CORES (default 2-5) pick the cores; `scripts/install-deps.sh
# bench` installs wrk, nginx-light and curl.
set -euo pipefail
source "$(dirname "$0")/wrk-nginx.sh"
build=${1:-build}
seconds=${2:-10}
rounds=${3:-2}
serverCores=${SERVER_CORES:-0,1}
wrkCores=${WRK_CORES:-2-5}
require_tools posserver-vs-nginx wrk nginx taskset
work=$(mktemp -d /tmp/orvball-vs-nginx-XXXXXX)
# nginx workers run as an unprivileged user when started as root: they must read the root.
chmod a+rx "$work"
ourPort=18840
nginxPort=18841
mkdir -p "$work/root/orvball" "$work/logs"
printf 0 >"$work/root/orvball/readx.php"
{
  nginx_conf_head "$work"
  cat <<CONF
  default_type text/plain;
  server { listen 127.0.0.1:$nginxPort; root $work/root; }
}
CONF
} >"$work/nginx.conf"
taskset -c "$serverCores" "$build/app/orvball-posserver" --port "$ourPort" 2>"$work/posserver.log" &
ours=$!
taskset -c "$serverCores" /usr/sbin/nginx -c "$work/nginx.conf" -p "$work" 2>"$work/logs/stderr" &
theirs=$!
trap 'kill $ours $theirs 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT
sleep 1
for port in $ourPort $nginxPort; do
  [ "$(curl -s "http://127.0.0.1:$port/orvball/readx.php")" = 0 ] || { echo "posserver-vs-nginx: port $port does not serve the reply" >&2; exit 1; }
done
ulimit -n "$(ulimit -Hn)"
printf '%-9s %-6s %6s %12s %10s %8s\n' server conns round requests/s p99 errors
for connections in 64 1000 10000; do
  for round in $(seq "$rounds"); do
    order="posserver nginx"
    [ $((round % 2)) -eq 0 ] && order="nginx posserver"
    for server in $order; do
      port=$ourPort
      [ "$server" = nginx ] && port=$nginxPort
      out=$(taskset -c "$wrkCores" wrk -t4 -c"$connections" -d"${seconds}s" --latency \
        "http://127.0.0.1:$port/orvball/readx.php")
      printf '%-9s %-6s %6s %s\n' "$server" "$connections" "$round" "$(wrk_figures <<<"$out")"
    done
  done
done
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
