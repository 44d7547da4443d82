#!/usr/bin/env bash
# Installs every Debian package that building, testing and running Mirel Portal needs.
# Run as root (or through sudo). Safe to run again: apt skips what is already there.
set -euo pipefail
PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config git python3
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev libunibreak-dev fonts-noto-cjk fonts-dejavu-core
  libcurl4-openssl-dev libsimdjson-dev nlohmann-json3-dev libsqlite3-dev sqlite3
  libmpv-dev libspdlog-dev libfmt-dev libcli11-dev libtomlplusplus-dev libssl-dev
  libcpp-httplib-dev ffmpeg chromium-headless-shell
  clang libclang-rt-14-dev
  libpq-dev postgresql
)
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends "${PACKAGES[@]}"
