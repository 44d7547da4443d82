#!/usr/bin/env bash
# Builds the sanitizer preset and runs every test through CTest.
# On a fresh machine it first installs the Debian packages the build needs.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v ninja >/dev/null || ! pkg-config --exists sdl2 SDL2_ttf libunibreak libcurl simdjson cpp-httplib mpv libpq 2>/dev/null \
   || ! [ -f /usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc ] || ! ls /usr/lib/postgresql/*/bin/initdb >/dev/null 2>&1; then
  bash tools/install-deps.sh
fi
cmake --preset dev
cmake --build --preset dev -j "$(nproc)"
ctest --preset dev "$@"
