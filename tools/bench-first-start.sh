#!/usr/bin/env bash
# The reference server's first start on two cores: a fresh data folder each run, so the store is
# built and every demo file (pictures, short clips, the watchable 720p clips and HLS playlists)
# is generated; timed from the launch to the first answered request. Prints each run and the
# median. Usage: tools/bench-first-start.sh [RUNS] [PORT] (defaults 3 and 9715; release build).
set -euo pipefail
cd "$(dirname "$0")/.."
RUNS=${1:-3}
PORT=${2:-9715}
SERVER=build/release/server/mirel-server
[ -x "$SERVER" ] || { echo "build the release preset first: cmake --build --preset release" >&2; exit 2; }
times=()
for run in $(seq 1 "$RUNS"); do
  data=$(mktemp -d /tmp/mirel-first-start-XXXXXX)
  start=$(date +%s.%N)
  taskset -c 0,1 "$SERVER" --port "$PORT" --data "$data" --web-port -1 >"$data/log.txt" 2>&1 &
  pid=$!
  until curl -sf -o /dev/null "http://127.0.0.1:$PORT/files/watch/demo_1.mp4" -r 0-0; do
    kill -0 "$pid" 2>/dev/null || { echo "the server ended; see $data/log.txt" >&2; exit 1; }
    sleep 0.05
  done
  end=$(date +%s.%N)
  kill "$pid"; wait "$pid" 2>/dev/null || true
  seconds=$(echo "$end - $start" | bc)
  files=$(find "$data/media" -type f | wc -l)
  printf 'run %d: %.2f s, %d media files\n' "$run" "$seconds" "$files"
  times+=("$seconds")
  rm -rf "$data"
done
printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {printf "median: %.2f s on cores 0,1 (load average %s)\n", a[int((NR+1)/2)], "'"$(cut -d' ' -f1 /proc/loadavg)"'"}'
