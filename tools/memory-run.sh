#!/usr/bin/env bash
# Resident size of a headless portal over a long idle run on the home page and a long run of
# swipes across it. Prints one line every SAMPLE seconds and a summary per run: the size once the
# home page is up (the baseline), at the end, the largest, and the growth.
#
#   bash tools/memory-run.sh [--seconds 600] [--sample 10] [--settle 30] [--server URL] [--renderer auto|software|gl]
#
# The baseline is taken SETTLE seconds after the start, once the login is done and the home
# page's posters have arrived and been drawn.
#
# Without --server it starts the bundled mirel-server on a free loopback port with its data in a
# temporary folder. Both runs go at once (they are independent processes). Uses the release build.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${BUILD:-${ROOT}/build/release}"
SECONDS_RUN=600
SAMPLE=10
SERVER=""
RENDERER=auto
SETTLE=30
while [[ $# -gt 0 ]]; do
  case "$1" in
    --seconds) SECONDS_RUN="$2"; shift 2 ;;
    --sample) SAMPLE="$2"; shift 2 ;;
    --server) SERVER="$2"; shift 2 ;;
    --renderer) RENDERER="$2"; shift 2 ;;
    --settle) SETTLE="$2"; shift 2 ;;
    *) echo "memory-run: unknown option $1" >&2; exit 2 ;;
  esac
done
WORK="$(mktemp -d "${TMPDIR:-/tmp}/mirel-memory.XXXXXX")"
PIDS=()
cleanup() {
  for pid in "${PIDS[@]}"; do kill "${pid}" 2>/dev/null || true; done
  rm -rf "${WORK}"
}
trap cleanup EXIT

if [[ -z "${SERVER}" ]]; then
  "${BUILD}/server/mirel-server" --port 0 --data "${WORK}/server" --web-port -1 > "${WORK}/server.log" 2>&1 &
  PIDS+=($!)
  for _ in $(seq 1 600); do
    PORT="$(grep -o 'listening on http://127.0.0.1:[0-9]*' "${WORK}/server.log" | grep -o '[0-9]*$' || true)"
    [[ -n "${PORT}" ]] && break
    sleep 0.5
  done
  [[ -n "${PORT:-}" ]] || { echo "memory-run: the server did not start" >&2; cat "${WORK}/server.log" >&2; exit 1; }
  SERVER="http://127.0.0.1:${PORT}"
fi

# The scripts: wait for the login and the posters, then stand still or swipe for the given time.
{ echo "wait ${SETTLE}"; echo "wait ${SECONDS_RUN}"; } > "${WORK}/idle.txt"
{
  echo "wait ${SETTLE}"
  # One round (right x3, down, left x3, up) takes 8 swipes of 17 frames: about 2.3 s at 60 a second.
  rounds=$(( SECONDS_RUN * 60 / (8 * 17) + 1 ))
  for _ in $(seq 1 "${rounds}"); do
    echo "swipe right 3"; echo "swipe down"; echo "swipe left 3"; echo "swipe up"
  done
} > "${WORK}/swipe.txt"

rss_kb() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status" 2>/dev/null || echo 0; }

run() {
  local name="$1"
  "${BUILD}/src/app/mirel" --headless --server "${SERVER}" --data "${WORK}/portal-${name}" \
    --renderer "${RENDERER}" --script "${WORK}/${name}.txt" --screenshots "${WORK}/shots-${name}" \
    > "${WORK}/${name}.log" 2>&1 &
  local pid=$!
  PIDS+=("${pid}")
  sleep "${SETTLE}"
  local base; base="$(rss_kb "${pid}")"
  local max="${base}" last="${base}" t=0
  echo "${name}: t=0 s rss=$((base / 1024)) MB (home page up)"
  while kill -0 "${pid}" 2>/dev/null; do
    sleep "${SAMPLE}"
    t=$((t + SAMPLE))
    local now; now="$(rss_kb "${pid}")"
    [[ "${now}" -gt 0 ]] || break
    last="${now}"
    (( now > max )) && max="${now}"
    echo "${name}: t=${t} s rss=$((now / 1024)) MB"
  done
  wait "${pid}" || true
  awk -v n="${name}" -v b="${base}" -v e="${last}" -v m="${max}" -v s="${SECONDS_RUN}" 'BEGIN {
    printf "%s: baseline %.1f MB, end %.1f MB, largest %.1f MB, growth %+.1f MB over %s s\n", n, b / 1024, e / 1024, m / 1024, (e - b) / 1024, s
  }'
}

run idle > "${WORK}/idle.out" &
IDLE=$!
run swipe > "${WORK}/swipe.out" &
SWIPE=$!
wait "${IDLE}" "${SWIPE}" || true
cat "${WORK}/idle.out" "${WORK}/swipe.out"
