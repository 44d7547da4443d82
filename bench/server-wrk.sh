#!/usr/bin/env bash
# Whole-process load on the release mirel-server with wrk (Debian package "wrk", not needed in
# CI): 1, 50, 200 and 500 keep-alive connections on the home and film-list paths, 4 s each,
# requests/s with p50 and p99. Loopback only; the server gets a fresh data folder.
#   bench/server-wrk.sh [port]        (build the release preset first)
# MIREL_SERVER=/path/to/mirel-server measures another build (an older one, say).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
port=${1:-9714}
server=${MIREL_SERVER:-"$root/build/release/server/mirel-server"}
command -v wrk >/dev/null || { echo "wrk is not installed (apt-get install wrk)" >&2; exit 1; }
[ -x "$server" ] || { echo "no $server: cmake --preset release && cmake --build --preset release" >&2; exit 1; }
work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
"$server" --port "$port" --web-port -1 --no-media --demo "$root/assets/demo" --data "$work/data" >"$work/server.log" 2>&1 &
pid=$!
for _ in $(seq 1 100); do
  curl -sf "http://127.0.0.1:$port/health" >/dev/null 2>&1 && break
  sleep 0.1
done
write_script() {  # name body
  printf 'wrk.method = "POST"\nwrk.body = %s\nwrk.headers["Content-Type"] = "application/json"\n' "'$2'" >"$work/$1.lua"
}
write_script home '{"condition":{"":""},"pageNo":1,"pageSize":200}'
write_script film '{"condition":{"categoryId":"1","costTypes":null},"pageNo":1,"pageSize":20}'
echo "cores: $(nproc), load: $(cut -d' ' -f1-3 /proc/loadavg)"
for entry in home:homeRecommend/getHomeRecommendVoPaged film:teleplay/getTeleplayVoPaged; do
  name=${entry%%:*}
  path=${entry#*:}
  for clients in 1 50 200 500; do
    threads=$((clients < 4 ? 1 : 4))
    printf '%-4s %3d clients: ' "$name" "$clients"
    wrk -t"$threads" -c"$clients" -d4s --latency -s "$work/$name.lua" "http://127.0.0.1:$port/api/open/portal/v1/$path" |
      awk '/Requests\/sec/ {rps=$2} /^ +50%/ {p50=$2} /^ +99%/ {p99=$2} /Non-2xx|Socket errors/ {err=err" "$0}
           END {printf "%s req/s, p50 %s, p99 %s%s\n", rps, p50, p99, err}'
  done
done
