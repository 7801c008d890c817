#!/usr/bin/env bash
# Sets up a Debian 12 machine for building: checks the packages the build needs, installs the
# missing ones when run as root (otherwise says what to install), then configures and builds.
#   scripts/setup.sh run     the programs
#   scripts/setup.sh test    the programs and the tests (adds the window test's X tools)
#   scripts/setup.sh bench   the programs and the benchmarks in Release, in build-bench/
#                            (TRACELIN_BENCH_BUILD_DIR), as bench/build.sh builds them
#   scripts/setup.sh sanitize  the programs and the tests once more, with the address and
#                            undefined-behaviour sanitizers, in build-sanitize/
#                            (TRACELIN_SANITIZE_BUILD_DIR)
#   scripts/setup.sh fuzz    the fuzz targets with clang's libFuzzer and the same sanitizers,
#                            in build-fuzz/ (TRACELIN_FUZZ_BUILD_DIR)
set -euo pipefail

purpose=${1:-run}
top=$(cd "$(dirname "$0")/.." && pwd)
build=${TRACELIN_BUILD_DIR:-$top/build}

packages=(g++ cmake ninja-build pkg-config libsdl2-dev libpng-dev libcairo2-dev)
case "$purpose" in
  run) ;;
  test | sanitize) packages+=(libgtest-dev xvfb xauth xdotool openbox clang-format hp2xx
                             poppler-utils librsvg2-bin man-db desktop-file-utils
                             shared-mime-info dpkg-dev clang libclang-rt-14-dev) ;;
  fuzz) packages+=(clang libclang-rt-14-dev) ;;
  bench) packages+=(python3-opencv python3-pil time xvfb xauth xdotool) ;;
  *) echo "usage: $0 run|test|bench|sanitize|fuzz" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if ((${#missing[@]})); then
  if [ "$(id -u)" = 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  else
    echo "These Debian packages are missing: ${missing[*]}" >&2
    echo "Install them with:  sudo apt-get install ${missing[*]}" >&2
    exit 1
  fi
fi

options=(-DTRACELIN_TESTS=OFF)
[ "$purpose" = test ] && options=(-DTRACELIN_TESTS=ON -DTRACELIN_WERROR=ON)
if [ "$purpose" = sanitize ]; then
  build=${TRACELIN_SANITIZE_BUILD_DIR:-$top/build-sanitize}
  # Every report ends the program, so a finding fails its test.
  checks="-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all"
  options=(-DTRACELIN_TESTS=ON -DCMAKE_BUILD_TYPE=Debug
           "-DCMAKE_CXX_FLAGS=$checks -fno-omit-frame-pointer"
           "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined")
fi
if [ "$purpose" = bench ]; then
  # The benchmarks measure a Release build only; bench/build.sh makes it.
  exec "$top/bench/build.sh" "${TRACELIN_BENCH_BUILD_DIR:-$top/build-bench}"
fi
if [ "$purpose" = fuzz ]; then
  build=${TRACELIN_FUZZ_BUILD_DIR:-$top/build-fuzz}
  export CXX=clang++
  options=(-DTRACELIN_FUZZ=ON -DTRACELIN_TESTS=OFF)
fi
cmake -S "$top" -B "$build" -G Ninja "${options[@]}" >/dev/null
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)"
