#!/usr/bin/env bash
# Installs every Debian package needed to build, test and run Tumbleberry.
# Idempotent: packages already present are skipped, and the package lists are
# refreshed only when something is missing.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build pkg-config clang-format git
  # the second toolchain (clang with libc++, the pair the phone build uses) and its checks
  clang clang-tidy libc++-dev libc++abi-dev
  # engine libraries
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libvorbis-dev
  nlohmann-json3-dev libcurl4-openssl-dev libsqlite3-dev libfmt-dev libcli11-dev
  ca-certificates
  # tests and benchmarks
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  # fuzz targets (scripts/fuzz.sh): clang and its libFuzzer runtime
  clang libclang-rt-14-dev
  # the local HTTPS server of the remote-configuration tests (Python's standard
  # library http.server + ssl) and the certificates it is given, made by openssl
  python3 openssl
  # window tests without a display
  xvfb xauth
  # the real-window end-to-end test (scripts/e2e.sh) and the tests that play the
  # game in a window: X input and screenshots
  xdotool imagemagick
  # the sounds' encoder (Ogg Vorbis), run when the content's sounds are made
  vorbis-tools
  # the shipped rounded font comes from here
  fonts-comfortaa
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
echo "install-deps: installing ${missing[*]}"
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
