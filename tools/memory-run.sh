#!/usr/bin/env bash
# Resident size of a headless portal while it browses at random: the home page, the film list,
# the hot films' page and its films' detail pages, and the karaoke home, each entered from the
# home page, swiped over at random and left again, for the given time. Samples the portal's resident size every SAMPLE seconds and
# prints a table (time, the portal's RSS, the RSS of its child processes apart, such as the web
# view's browser) and a summary: the size once the home page is up, at minute 2, at the end, the
# largest, and the growth from minute 2 to the end.
#
#   bash tools/memory-run.sh [--seconds 600] [--sample 30] [--settle 30] [--seed 1]
#                            [--server URL] [--renderer auto|software|gl] [--idle] [--keep]
#
# The walk is drawn from --seed, so the same seed gives the same gestures. --idle adds a second
# portal that stands still on the home page, run at the same time, for comparison. --keep leaves
# the work folder (the walk, the logs, the last screenshots) in place and prints where it is.
#
# Without --server it starts the bundled mirel-server on a free loopback port with its data in a
# temporary folder. Uses the release build (BUILD= to choose another).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${BUILD:-${ROOT}/build/release}"
SECONDS_RUN=600
SAMPLE=30
SERVER=""
RENDERER=auto
SETTLE=30
SEED=1
IDLE=0
KEEP=0
while [[ $# -gt 0 ]]; do
  case "$1" in
    --seconds) SECONDS_RUN="$2"; shift 2 ;;
    --sample) SAMPLE="$2"; shift 2 ;;
    --server) SERVER="$2"; shift 2 ;;
    --renderer) RENDERER="$2"; shift 2 ;;
    --settle) SETTLE="$2"; shift 2 ;;
    --seed) SEED="$2"; shift 2 ;;
    --idle) IDLE=1; shift ;;
    --keep) KEEP=1; shift ;;
    *) echo "memory-run: unknown option $1" >&2; exit 2 ;;
  esac
done
WORK="$(mktemp -d "${TMPDIR:-/tmp}/mirel-memory.XXXXXX")"
PIDS=()
cleanup() {
  for pid in "${PIDS[@]}"; do kill "${pid}" 2>/dev/null || true; done
  if (( KEEP )); then echo "memory-run: the walk, logs and screenshots are in ${WORK}"; else rm -rf "${WORK}"; fi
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

# ---- the walk ------------------------------------------------------------------------------------
# A gesture takes about 0.28 s (a swipe of 0.18 s and the pause after it); an await takes what it
# takes, so the walk is made long enough and the run is ended after SECONDS_RUN.
RANDOM="${SEED}"
wander() {  # COUNT random swipes over the page on top, drawn from the directions that follow
  local count="$1"; shift
  local dirs=("$@") i
  for (( i = 0; i < count; i++ )); do echo "swipe ${dirs[RANDOM % ${#dirs[@]}]}"; done
}
home() {  # the highlight onto the first module button ("影视"), wherever it was on the home page
  echo "swipe up 12"; echo "swipe left 6"; echo "wait 0.3"
}
{
  echo "await panel MainPanel 120"
  echo "await idle 120"
  echo "wait ${SETTLE}"
  rounds=$(( SECONDS_RUN / 3 + 20 ))
  for _ in $(seq 1 "${rounds}"); do
    home
    case $(( RANDOM % 4 )) in
      0)  # the film list: down through its banner, grid and lines, and across them
        echo "tap"; echo "await panel AssetListPanel 60"; echo "wait 0.5"
        wander $(( 6 + RANDOM % 15 )) down down right left up
        echo "back"; echo "await panel MainPanel 60" ;;
      1)  # the karaoke home: its singers, categories and songs
        echo "swipe right"; echo "tap"; echo "await panel KtvListPanel 60"; echo "wait 0.5"
        wander $(( 6 + RANDOM % 15 )) down down right left up
        echo "back"; echo "await panel MainPanel 60" ;;
      2)  # the hot films' page (the first row's second tile), then one to three of its films' detail pages
        echo "swipe down"; echo "swipe right 2"; echo "tap"; echo "await panel HotMoviePanel 60"; echo "wait 0.5"
        for (( f = 0; f < 1 + RANDOM % 3; f++ )); do
          echo "swipe down $(( 1 + RANDOM % 3 ))"; echo "swipe right $(( 1 + RANDOM % 4 ))"; echo "tap"
          echo "await panel FilmContentPanel 60"; echo "wait 1"
          wander $(( 3 + RANDOM % 8 )) down right left up
          echo "back"; echo "await panel HotMoviePanel 60"
        done
        echo "back"; echo "await panel MainPanel 60" ;;
      3)  # the home page itself: the carousel and the rows below it
        wander $(( 6 + RANDOM % 15 )) down down right right left up ;;
    esac
  done
} > "${WORK}/browse.txt"
{ echo "await panel MainPanel 120"; echo "await idle 120"; echo "wait $(( SECONDS_RUN + SETTLE ))"; } > "${WORK}/idle.txt"
if [[ -n "${MEMORY_RUN_WALK_ONLY:-}" ]]; then cat "${WORK}/browse.txt"; exit 0; fi  # only print the walk

rss_kb() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status" 2>/dev/null || echo 0; }
descendants() { local c; for c in $(pgrep -P "$1" 2>/dev/null || true); do echo "${c}"; descendants "${c}"; done; }
children_kb() {
  local sum=0 c
  for c in $(descendants "$1"); do sum=$(( sum + $(rss_kb "${c}") )); done
  echo "${sum}"
}

run() {
  local name="$1"
  "${BUILD}/src/app/mirel" --headless --server "${SERVER}" --data "${WORK}/portal-${name}" \
    --renderer "${RENDERER}" --script "${WORK}/${name}.txt" --screenshots "${WORK}/shots-${name}" \
    > "${WORK}/${name}.log" 2>&1 &
  local pid=$!
  PIDS+=("${pid}")
  sleep "${SETTLE}"
  local start=${SECONDS} base; base="$(rss_kb "${pid}")"
  local max="${base}" last="${base}" at2="" t=0 ended=""
  printf '%-6s %8s %8s %12s\n' "${name}" "t (min)" "RSS (MB)" "children (MB)"
  printf '%-6s %8.1f %8.1f %12.1f\n' "${name}" 0 "$(bc <<< "scale=1; ${base} / 1024")" "$(bc <<< "scale=1; $(children_kb "${pid}") / 1024")"
  while (( t < SECONDS_RUN )); do
    sleep "${SAMPLE}"
    t=$(( SECONDS - start ))
    if ! kill -0 "${pid}" 2>/dev/null; then ended="yes"; break; fi
    local now; now="$(rss_kb "${pid}")"
    [[ "${now}" -gt 0 ]] || { ended="yes"; break; }
    last="${now}"
    (( now > max )) && max="${now}"
    [[ -z "${at2}" && ${t} -ge 120 ]] && at2="${now}"
    printf '%-6s %8.1f %8.1f %12.1f\n' "${name}" "$(bc <<< "scale=1; ${t} / 60")" "$(bc <<< "scale=1; ${now} / 1024")" \
      "$(bc <<< "scale=1; $(children_kb "${pid}") / 1024")"
  done
  if [[ -n "${ended}" ]]; then
    echo "${name}: the portal ended after ${t} s, before the run's time; its log says:"
    grep -E "await|error|Error" "${WORK}/${name}.log" | tail -5 || true
  fi
  kill "${pid}" 2>/dev/null || true
  wait "${pid}" 2>/dev/null || true
  awk -v n="${name}" -v b="${base}" -v a="${at2:-${last}}" -v e="${last}" -v m="${max}" -v s="${t}" 'BEGIN {
    printf "%s: home page up %.1f MB, minute 2 %.1f MB, end %.1f MB, largest %.1f MB, growth from minute 2 %+.1f MB (%s s)\n",
      n, b / 1024, a / 1024, e / 1024, m / 1024, (e - a) / 1024, s
  }'
}

run browse > "${WORK}/browse.out" &
WAITS=($!)
if (( IDLE )); then
  run idle > "${WORK}/idle.out" &
  WAITS+=($!)
fi
wait "${WAITS[@]}" || true
cat "${WORK}/browse.out"
(( IDLE )) && cat "${WORK}/idle.out"
exit 0
