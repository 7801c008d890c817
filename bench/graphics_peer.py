#!/usr/bin/python3
"""The graphics library against OpenCV on the same 640 x 480 picture of one byte per pixel framed
by a one-pixel border: a whole-screen flood fill with a tile and with a colour, and a fan of 560
lines. Ours (graphics_bench time CASE, a short timed run) and the peer take turns, the one that
goes first alternating from round to round; each case prints min / median / max of
ratio = ours / peer (below 1: ours is faster).

    bench/graphics_peer.py BUILD_DIR [ROUNDS]
"""
import statistics
import subprocess
import sys

import cv2
import numpy as np

from release_build import program, release_build
from turns import in_turns, mean_seconds, ratios, spread

BORDER = 14


def framed_screen():
    screen = np.zeros((480, 640), np.uint8)
    cv2.rectangle(screen, (0, 0), (639, 479), BORDER, 1)
    return screen


def mean_micros(work):
    return mean_seconds(work) * 1e6


def fill_work():
    screen = framed_screen()
    colour = [1]

    def work():
        area, *_ = cv2.floodFill(screen, None, (320, 240), colour[0])
        colour[0] = 3 - colour[0]
        if area != 638 * 478:
            raise SystemExit("OpenCV's fill did not cover the inside")

    return work


def fan_ends():
    ends = []
    for x in range(0, 640, 4):
        ends += [(x, 0), (x, 479)]
    for y in range(0, 480, 4):
        ends += [(0, y), (639, y)]
    return ends


def line_work():
    screen = framed_screen()
    ends = fan_ends()

    def work():
        for end in ends:
            cv2.line(screen, (320, 240), end, 15, 1, cv2.LINE_8)

    return work


def polyline_work():
    screen = framed_screen()
    lines = [np.array([[320, 240], end], np.int32).reshape(-1, 1, 2) for end in fan_ends()]

    def work():
        cv2.polylines(screen, lines, False, 15, 1, cv2.LINE_8)

    return work


# Our case, the peer's drawing and what the line says. OpenCV has no tile fill: the peer of the
# tile fill is its plain cv2.floodFill of the same region.
CASES = (
    ("tile", fill_work, "tile flood fill 640 x 480", "cv2.floodFill (a colour)"),
    ("colour", fill_work, "colour flood fill 640 x 480", "cv2.floodFill"),
    ("fan", line_work, "fan of 560 lines", "cv2.line per line"),
    ("fan", polyline_work, "fan of 560 lines", "cv2.polylines, one call"),
)


def main():
    build = release_build(sys.argv[1] if len(sys.argv) > 1 else "")
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 7
    bench = program(build, "bench", "graphics_bench")
    print(f"OpenCV {cv2.__version__}; ratio = ours / peer (below 1: ours is faster)")
    for case, make_peer, what, peer_name in CASES:
        peer_work = make_peer()

        def ours():
            return float(subprocess.run([bench, "time", case], check=True, capture_output=True,
                                        text=True).stdout)

        times = in_turns(rounds, [("ours", ours), ("peer", lambda: mean_micros(peer_work))])
        print(f"{what} against {peer_name} ({rounds} rounds): "
              f"ours {statistics.median(times['ours']):.1f} us, "
              f"peer {statistics.median(times['peer']):.1f} us; "
              f"ratio {spread(ratios(times['ours'], times['peer']))}", flush=True)


if __name__ == "__main__":
    main()
