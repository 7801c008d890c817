#!/usr/bin/python3
"""Flood fills of the graphics library against OpenCV's cv2.floodFill on the same 640 x 480
pictures (empty, 40 boxes, maze, spiral, each framed in the border colour), seed (2, 2), colours
1 and 2 in turn so that every fill repaints the region. Ours and the peer take turns, the one
that goes first alternating from round to round; each prints min / median / max of
ratio = ours / peer (below 1: ours is faster).

    bench/fill_peer.py BUILD_DIR [ROUNDS]
"""
import os
import statistics
import subprocess
import sys
import tempfile

import cv2
import numpy as np

from release_build import program, release_build
from turns import in_turns, mean_seconds, ratios, spread

PICTURES = ("empty", "boxes", "maze", "spiral")


def peer_time(picture, seconds=0.1):
    """Mean microseconds of one cv2.floodFill of the picture, as drawing_bench times ours."""
    colour = [1]

    def work():
        cv2.floodFill(picture, None, (2, 2), colour[0], 0, 0, 4)
        colour[0] = 3 - colour[0]

    return mean_seconds(work, seconds) * 1e6


def main():
    build = release_build(sys.argv[1] if len(sys.argv) > 1 else "")
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 7
    bench = program(build, "bench", "drawing_bench")
    with tempfile.TemporaryDirectory() as tmp:
        for name in PICTURES:
            path = os.path.join(tmp, name)
            subprocess.run([bench, "picture", name, path], check=True)
            picture = np.fromfile(path, np.uint8).reshape(480, 640)
            run_ours = lambda: float(
                subprocess.run([bench, "fill-time", name], check=True,
                               capture_output=True, text=True).stdout)
            times = in_turns(rounds, [("ours", run_ours),
                                      ("peer", lambda: peer_time(picture.copy()))])
            print(f"flood fill of {name} against cv2.floodFill ({rounds} rounds): "
                  f"ours {statistics.median(times['ours']):.1f} us, "
                  f"peer {statistics.median(times['peer']):.1f} us; "
                  f"ratio {spread(ratios(times['ours'], times['peer']))}", flush=True)


if __name__ == "__main__":
    main()
