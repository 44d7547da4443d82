#!/usr/bin/env bash
# The release mirel-server beside nginx serving the same replies from files: the home
# recommendations and the film list, with keep-alive connections from wrk (loopback), each
# server's requests/s, p99 latency and CPU (user + kernel, from /proc) per request.
#   bench/server-static.sh [connections] [seconds]     (build the release preset's mirel-server first)
# MIREL_SERVER=/path/to/mirel-server measures another build (an older one, say) in the same run.
# Needs Debian's wrk and nginx-light (or nginx); neither is needed in CI.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
connections=${1:-200}
seconds=${2:-5}
server=${MIREL_SERVER:-"$root/build/release/server/mirel-server"}
command -v wrk >/dev/null || { echo "wrk is not installed (apt-get install wrk)" >&2; exit 1; }
nginx=$(command -v nginx || echo /usr/sbin/nginx)
[ -x "$nginx" ] || { echo "nginx is not installed (apt-get install nginx-light)" >&2; exit 1; }
[ -x "$server" ] || { echo "no $server: cmake --preset release && cmake --build --preset release --target mirel-server" >&2; exit 1; }
work=$(mktemp -d)
chmod 755 "$work"
pid=""
cleanup() {
  [ -n "$pid" ] && { kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; }
  [ -f "$work/nginx.pid" ] && kill "$(cat "$work/nginx.pid")" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }

port=$(free_port)
"$server" --port "$port" --web-port -1 --no-media --demo "$root/assets/demo" --data "$work/data" >"$work/server.log" 2>&1 &
pid=$!
for _ in $(seq 1 200); do curl -sf "http://127.0.0.1:$port/health" >/dev/null 2>&1 && break; sleep 0.1; done

home_body='{"condition":{"":""},"pageNo":1,"pageSize":200}'
film_body='{"condition":{"categoryId":"1","costTypes":null},"pageNo":1,"pageSize":20}'
base="http://127.0.0.1:$port/api/open/portal/v1"
mkdir -p "$work/static"
curl -sf -X POST -H 'Content-Type: application/json' -d "$home_body" "$base/homeRecommend/getHomeRecommendVoPaged" >"$work/static/home.json"
curl -sf -X POST -H 'Content-Type: application/json' -d "$film_body" "$base/teleplay/getTeleplayVoPaged" >"$work/static/film.json"
chmod -R a+rX "$work/static"
for name in home film; do
  printf 'wrk.method = "POST"\nwrk.body = %s\nwrk.headers["Content-Type"] = "application/json"\n' \
    "'$(eval echo "\$${name}_body")'" >"$work/$name.lua"
done

front=$(free_port)
cat >"$work/nginx.conf" <<CONF
worker_processes auto;
pid $work/nginx.pid;
error_log $work/nginx-error.log;
events { worker_connections 4096; }
http {
  access_log off;
  client_body_temp_path $work/nginx-body;
  server {
    listen 127.0.0.1:$front;
    location / { root $work/static; default_type application/json; }
  }
}
CONF
"$nginx" -c "$work/nginx.conf" -p "$work" 2>/dev/null
for _ in $(seq 1 100); do curl -sf "http://127.0.0.1:$front/home.json" >/dev/null 2>&1 && break; sleep 0.1; done

# CPU ticks (user, kernel) of a process and its children (nginx's workers).
ticks() {
  local total_u=0 total_s=0 p
  for p in "$@" $(for q in "$@"; do pgrep -P "$q" || true; done); do
    read -r u s < <(awk '{print $14, $15}' "/proc/$p/stat" 2>/dev/null || echo "0 0")
    total_u=$((total_u + u)); total_s=$((total_s + s))
  done
  echo "$total_u $total_s"
}
hz=$(getconf CLK_TCK)
results=()
measure() {  # label pid url [script]
  local label=$1 who=$2 url=$3 script=${4:-}
  local before after out rps p99 errors
  before=$(ticks "$who")
  out=$(wrk -t4 -c"$connections" -d"${seconds}s" --latency ${script:+-s "$script"} "$url")
  after=$(ticks "$who")
  rps=$(awk '/Requests\/sec/ {print $2}' <<<"$out")
  p99=$(awk '/^ +99%/ {print $2}' <<<"$out")
  errors=$(awk '/Non-2xx|Socket errors/ {printf "%s ", $0}' <<<"$out")
  read -r u0 s0 <<<"$before"
  read -r u1 s1 <<<"$after"
  results+=("$(awk -v l="$label" -v r="$rps" -v p="$p99" -v u=$((u1 - u0)) -v s=$((s1 - s0)) -v hz="$hz" -v d="$seconds" -v e="$errors" \
    'BEGIN { cpu = (u + s) / hz; kernel = 0; if (u + s > 0) kernel = 100 * s / (u + s); per = 0; if (r > 0) per = 1e6 * cpu / (r * d);
             printf "%-14s %10.0f %9s %7.2f %6.0f%% %10.2f  %s", l, r, p, cpu / d, kernel, per, e }')")
}
nginx_master=$(cat "$work/nginx.pid")
measure "mirel home" "$pid" "$base/homeRecommend/getHomeRecommendVoPaged" "$work/home.lua"
measure "nginx home" "$nginx_master" "http://127.0.0.1:$front/home.json"
measure "mirel film" "$pid" "$base/teleplay/getTeleplayVoPaged" "$work/film.lua"
measure "nginx film" "$nginx_master" "http://127.0.0.1:$front/film.json"

echo "cores: $(nproc), load: $(cut -d' ' -f1-3 /proc/loadavg), $connections connections, ${seconds}s per run"
echo "replies: home $(stat -c %s "$work/static/home.json") bytes, film list $(stat -c %s "$work/static/film.json") bytes"
printf '%-14s %10s %9s %7s %7s %8s\n' server req/s p99 cores kernel "CPU µs/req"
for r in "${results[@]}"; do echo "$r"; done
