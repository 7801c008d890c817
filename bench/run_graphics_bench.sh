#!/usr/bin/env bash
# Speed of the graphics library against OpenCV on the same 640 x 480 picture, both measured in
# this run: a whole-screen flood fill with a tile and with a colour, and a fan of lines. Builds
# nothing; build the target graphics_bench first (see bench/README.md).
#   bench/run_graphics_bench.sh BUILD_DIR
set -euo pipefail
build=${1:?usage: bench/run_graphics_bench.sh BUILD_DIR}
bench=$build/bench/graphics_bench
here=$(cd "$(dirname "$0")" && pwd)
[ -x "$bench" ] || { echo "build it first: $bench is missing (configure with -DTRACELIN_BENCH=ON)" >&2; exit 1; }
/usr/bin/python3 -c 'import cv2' 2>/dev/null ||
  { echo "OpenCV for Python is missing: apt-get install -y python3-opencv" >&2; exit 1; }
ours=$(mktemp)
log=$(mktemp)
trap 'rm -f "$ours" "$log"' EXIT
"$bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_out="$ours" --benchmark_out_format=json >"$log" 2>&1 || { cat "$log" >&2; exit 1; }
/usr/bin/python3 "$here/graphics_peer.py" "$ours"
