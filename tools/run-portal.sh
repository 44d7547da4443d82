#!/usr/bin/env bash
# Runs the whole product on this machine: builds the release preset when needed (installing the
# Debian packages first on a fresh machine), starts the bundled content server `mirel-server` on
# 127.0.0.1, waits until it answers, runs the portal `mirel` against it and stops the server when
# the portal exits. Without a display the portal runs headless and writes its screenshots.
#
#   bash tools/run-portal.sh                 # the portal's own options may follow, e.g.
#   bash tools/run-portal.sh --frames 600 --script my-gestures.txt
#
# Headless with no script, frames or preview of its own, it plays assets/scripts/home-tour.txt.
#
# Environment: MIREL_SERVER_PORT (default 9991), MIREL_SCREENSHOTS (headless screenshots folder,
# default build/screenshots), XDG_DATA_HOME (the server's data lives in .../mirel-server),
# MIREL_BUILD_DIR (default build/release), MIREL_JOBS (parallel build jobs, default all cores).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT="$(pwd)"
PORT="${MIREL_SERVER_PORT:-9991}"
URL="http://127.0.0.1:${PORT}"

if ! command -v ninja >/dev/null || ! command -v cmake >/dev/null \
   || ! pkg-config --exists sdl2 SDL2_ttf SDL2_image SDL2_mixer libunibreak libcurl simdjson cpp-httplib mpv tomlplusplus 2>/dev/null \
   || ! [ -f /usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc ]; then
  bash tools/install-deps.sh
fi

BUILD="${MIREL_BUILD_DIR:-build/release}"
[ -f "${BUILD}/build.ninja" ] || cmake --preset release -B "${BUILD}"
TARGETS=(mirel)
HAVE_SERVER=0
# grep reads the whole list (no -q): stopping early would kill cmake with SIGPIPE, and pipefail
# would then report the target missing.
if cmake --build "${BUILD}" --target help 2>/dev/null | grep '^mirel-server:' >/dev/null; then
  TARGETS+=(mirel-server)
  HAVE_SERVER=1
fi
cmake --build "${BUILD}" --target "${TARGETS[@]}" -j "${MIREL_JOBS:-$(nproc)}"

answers() {
  # Any HTTP reply counts: the server is up.
  if command -v curl >/dev/null; then
    curl -s -o /dev/null --max-time 2 "${URL}/" && return 0
    return 1
  fi
  (exec 3<>"/dev/tcp/127.0.0.1/${PORT}") 2>/dev/null
}

SERVER_PID=""
stop_server() {
  if [ -n "${SERVER_PID}" ] && kill -0 "${SERVER_PID}" 2>/dev/null; then
    echo "run-portal: stopping mirel-server (pid ${SERVER_PID})"
    kill "${SERVER_PID}" 2>/dev/null || true
    for _ in $(seq 1 50); do kill -0 "${SERVER_PID}" 2>/dev/null || break; sleep 0.1; done
    kill -9 "${SERVER_PID}" 2>/dev/null || true
  fi
}
trap stop_server EXIT
trap 'exit 130' INT TERM

if answers; then
  echo "run-portal: a server already answers at ${URL}; using it"
elif [ "${HAVE_SERVER}" = 1 ]; then
  SERVER_DATA="${XDG_DATA_HOME:-${HOME}/.local/share}/mirel-server"
  mkdir -p "${SERVER_DATA}"
  SERVER_LOG="${SERVER_DATA}/mirel-server.log"
  echo "run-portal: starting mirel-server at ${URL} (data ${SERVER_DATA}, log ${SERVER_LOG})"
  "${BUILD}/server/mirel-server" --port "${PORT}" --data "${SERVER_DATA}" >>"${SERVER_LOG}" 2>&1 &
  SERVER_PID=$!
  # The first start may generate the demo media; wait up to ten minutes, saying so.
  for i in $(seq 1 1200); do
    answers && break
    if ! kill -0 "${SERVER_PID}" 2>/dev/null; then
      echo "run-portal: mirel-server stopped before answering; its log:" >&2
      tail -n 20 "${SERVER_LOG}" >&2 || true
      exit 1
    fi
    [ $((i % 20)) = 0 ] && echo "run-portal: waiting for mirel-server ($((i / 2)) s)"
    sleep 0.5
  done
  if ! answers; then
    echo "run-portal: mirel-server did not answer at ${URL} within ten minutes" >&2
    exit 1
  fi
else
  echo "run-portal: this build has no mirel-server target yet; running the portal without a content server"
fi

ARGS=(--server "${URL}")
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  SHOTS="${MIREL_SCREENSHOTS:-${ROOT}/build/screenshots}"
  echo "run-portal: no display; the portal runs headless and writes its screenshots to ${SHOTS}"
  ARGS+=(--headless --screenshots "${SHOTS}")
  # With no script of the caller's, play the home tour so the screenshots show the home page
  # before and after a few swipes.
  case " $* " in
    *" --script "*|*" --preview "*|*" --frames "*) ;;
    *) ARGS+=(--script "${ROOT}/assets/scripts/home-tour.txt")
       echo "run-portal: playing assets/scripts/home-tour.txt (home, then home-after-swipes)" ;;
  esac
  export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
fi
status=0
"${BUILD}/src/app/mirel" "${ARGS[@]}" "$@" || status=$?
exit "${status}"
