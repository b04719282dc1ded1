# Shared by the position-server benchmarks (sourced, not run).

# Stops the benchmark named $1 unless every tool after it is installed (nginx sits in /usr/sbin,
# which a user's PATH may not hold).
require_tools() {
  local bench=$1 tool
  shift
  for tool in "$@"; do
    command -v "$tool" >/dev/null || [ -x "/usr/sbin/$tool" ] || { echo "$bench: $tool is missing" >&2; exit 1; }
  done
}

# The cores in a taskset list ("8,9" or "8-11,13"), one a line.
core_list() {
  local part
  for part in ${1//,/ }; do
    if [[ $part == *-* ]]; then seq "${part%-*}" "${part#*-}"; else echo "$part"; fi
  done
}

# The head of an nginx configuration that keeps everything in the folder $1 and logs nothing; the
# caller adds its servers and closes the http block. With a core list in $2, one worker per core,
# each held to its own: workers left to wander over cores they share with the servers they proxy
# to serve a fifth less.
nginx_conf_head() {
  local work=$1 cores=${2:-}
  if [ -z "$cores" ]; then
    echo "worker_processes 2;"
  else
    local core masks=()
    for core in $(core_list "$cores"); do
      masks+=("1$(printf '%*s' "$core" '' | tr ' ' 0)")
    done
    echo "worker_processes ${#masks[@]};"
    echo "worker_cpu_affinity ${masks[*]};"
  fi
  cat <<CONF
worker_rlimit_nofile 30000;
daemon off;
pid $work/nginx.pid;
error_log $work/logs/error.log;
events { worker_connections 20000; }
http {
  access_log off;
  keepalive_requests 100000000;
  client_body_temp_path $work/body;
  proxy_temp_path $work/proxy;
  fastcgi_temp_path $work/fastcgi;
  uwsgi_temp_path $work/uwsgi;
  scgi_temp_path $work/scgi;
CONF
}

# "REQUESTS/S P99 ERRORS" from wrk's --latency output on stdin.
wrk_figures() {
  local out
  out=$(cat)
  local rate p99 errors
  rate=$(awk '/Requests\/sec/ {print $2}' <<<"$out")
  p99=$(awk '$1 == "99%" {print $2}' <<<"$out")
  errors=$(awk '/Socket errors|Non-2xx/ {printf "%s ", $0}' <<<"$out")
  printf '%12s %10s %s\n' "$rate" "$p99" "${errors:-none}"
}
