#!/usr/bin/env bash
# Configures and builds the programs and the benchmarks in Release, the one build every script
# in this folder measures: they stop when given a build of another type.
#   bench/build.sh [BUILD_DIR]      (build-bench by default)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build-bench}
# GCC 12 warns falsely about one std::string copy at -O3, so no -DTRACELIN_WERROR=ON here.
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTRACELIN_TESTS=OFF \
  -DTRACELIN_BENCH=ON >/dev/null
cmake --build "$build" -j "${TRACELIN_BENCH_JOBS:-6}"
