#!/usr/bin/env bash
# Load on the release mirel-server's home and film-list paths in three set-ups, side by side:
#   sqlite     one server on its SQLite store
#   pg         one server on a PostgreSQL database
#   pg x2 rr   two servers on that database behind nginx, round-robin
# Requests per second and p99 latency from wrk (keep-alive connections, loopback). PostgreSQL runs
# as a throw-away cluster in a temporary folder (as root: as the user postgres).
#   bench/server-load.sh [connections] [seconds]     (build the release preset's mirel-server first)
# MIREL_SERVER=/path/to/mirel-server measures another build (an older one, say).
# Needs Debian's wrk, nginx-light (or nginx) and postgresql; none of them is needed in CI.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
connections=${1:-50}
seconds=${2:-5}
server=${MIREL_SERVER:-"$root/build/release/server/mirel-server"}
for tool in wrk nginx initdb pg_ctl; do
  command -v "$tool" >/dev/null || [ -x /usr/sbin/$tool ] || ls /usr/lib/postgresql/*/bin/$tool >/dev/null 2>&1 ||
    { echo "$tool is not installed (apt-get install wrk nginx-light postgresql)" >&2; exit 1; }
done
[ -x "$server" ] || { echo "no $server: cmake --preset release && cmake --build --preset release --target mirel-server" >&2; exit 1; }
pgbin=$(dirname "$(command -v initdb || ls /usr/lib/postgresql/*/bin/initdb | tail -1)")
nginx=$(command -v nginx || echo /usr/sbin/nginx)
work=$(mktemp -d)
chmod 755 "$work"
pids=()
as_pg() { if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi; }
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
  [ -f "$work/nginx.pid" ] && kill "$(cat "$work/nginx.pid")" 2>/dev/null || true
  [ -d "$work/pg/data" ] && as_pg "$pgbin/pg_ctl" -D "$work/pg/data" -m fast -w stop >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }
await() {  # port
  for _ in $(seq 1 200); do curl -sf "http://127.0.0.1:$1/health" >/dev/null 2>&1 && return 0; sleep 0.1; done
  echo "server on $1 did not answer" >&2; exit 1
}
start_server() {  # name port [extra options]
  local name=$1 port=$2; shift 2
  "$server" --port "$port" --web-port -1 --no-media --demo "$root/assets/demo" --data "$work/$name" "$@" >"$work/$name.log" 2>&1 &
  pids+=($!)
  await "$port"
}
stop_servers() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
  pids=()
}

mkdir -p "$work/pg"
[ "$(id -u)" -eq 0 ] && chown postgres "$work/pg"
pgport=$(free_port)
as_pg "$pgbin/initdb" -D "$work/pg/data" -A trust -U mirel -E UTF8 --locale=C.UTF-8 >/dev/null
as_pg "$pgbin/pg_ctl" -D "$work/pg/data" -l "$work/pg/log" -w \
  -o "-p $pgport -k $work/pg -c listen_addresses=127.0.0.1 -c max_connections=200" start >/dev/null
psql -h 127.0.0.1 -p "$pgport" -U mirel -d postgres -qc "CREATE DATABASE mirel" >/dev/null
database="postgresql://mirel@127.0.0.1:$pgport/mirel"

printf 'wrk.method = "POST"\nwrk.body = %s\nwrk.headers["Content-Type"] = "application/json"\n' \
  "'{\"condition\":{\"\":\"\"},\"pageNo\":1,\"pageSize\":200}'" >"$work/home.lua"
printf 'wrk.method = "POST"\nwrk.body = %s\nwrk.headers["Content-Type"] = "application/json"\n' \
  "'{\"condition\":{\"categoryId\":\"1\",\"costTypes\":null},\"pageNo\":1,\"pageSize\":20}'" >"$work/film.lua"

results=()
measure() {  # set-up port
  for entry in home:homeRecommend/getHomeRecommendVoPaged film:teleplay/getTeleplayVoPaged; do
    local name=${entry%%:*} path=${entry#*:}
    local line
    line=$(wrk -t4 -c"$connections" -d"${seconds}s" --latency -s "$work/$name.lua" \
      "http://127.0.0.1:$2/api/open/portal/v1/$path" |
      awk '/Requests\/sec/ {rps=$2} /^ +99%/ {p99=$2} /Non-2xx/ {err=$NF} /Socket errors/ {sock=$0}
           END {printf "%s %s %s", rps, p99, (err == "" ? "0" : err)}')
    results+=("$1|$name|$line")
  done
}

port=$(free_port); start_server sqlite "$port"; measure "sqlite" "$port"; stop_servers
port=$(free_port); start_server pg1 "$port" --database "$database"; measure "pg" "$port"; stop_servers
a=$(free_port); start_server pga "$a" --database "$database"
b=$(free_port); start_server pgb "$b" --database "$database"
front=$(free_port)
cat >"$work/nginx.conf" <<CONF
worker_processes 2;
pid $work/nginx.pid;
error_log $work/nginx-error.log;
events { worker_connections 4096; }
http {
  access_log off;
  client_body_temp_path $work/nginx-body;
  proxy_temp_path $work/nginx-proxy;
  upstream replicas { server 127.0.0.1:$a; server 127.0.0.1:$b; keepalive 64; }
  server {
    listen 127.0.0.1:$front;
    location / { proxy_pass http://replicas; proxy_http_version 1.1; proxy_set_header Connection ""; }
  }
}
CONF
"$nginx" -c "$work/nginx.conf" -p "$work"
await "$front"
measure "pg x2 rr" "$front"
stop_servers

echo "cores: $(nproc), load: $(cut -d' ' -f1-3 /proc/loadavg), $connections connections, ${seconds}s per run"
printf '%-10s %-5s %12s %10s %8s\n' set-up path req/s p99 non-2xx
for r in "${results[@]}"; do
  IFS='|' read -r setup path rest <<<"$r"
  read -r rps p99 err <<<"$rest"
  printf '%-10s %-5s %12s %10s %8s\n' "$setup" "$path" "$rps" "$p99" "$err"
done
