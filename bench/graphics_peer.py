"""The peer of graphics_bench: the same drawings with OpenCV on the same 640 x 480 picture of
one byte per pixel, timed like Google Benchmark's median of five repetitions, then each case
printed beside ours.

    /usr/bin/python3 graphics_peer.py OURS.json
"""
import json
import statistics
import sys
import time

import cv2
import numpy as np

BORDER = 14


def framed_screen():
    screen = np.zeros((480, 640), np.uint8)
    cv2.rectangle(screen, (0, 0), (639, 479), BORDER, 1)
    return screen


def median_micros(work, repetitions=5, batch_seconds=0.2):
    """Median over repetitions of the mean time of one call, in microseconds."""
    calls = 1
    while True:
        start = time.perf_counter()
        for _ in range(calls):
            work()
        spent = time.perf_counter() - start
        if spent >= batch_seconds / 4:
            break
        calls *= 2
    calls = max(1, int(calls * batch_seconds / spent))
    times = []
    for _ in range(repetitions):
        start = time.perf_counter()
        for _ in range(calls):
            work()
        times.append((time.perf_counter() - start) / calls * 1e6)
    return statistics.median(times)


def fill_case():
    screen = framed_screen()
    colour = [1]

    def work():
        area, *_ = cv2.floodFill(screen, None, (320, 240), colour[0])
        colour[0] = 3 - colour[0]
        return area

    if work() != 638 * 478:
        raise SystemExit("OpenCV's fill did not cover the inside")
    return median_micros(work)


def fan_ends():
    ends = []
    for x in range(0, 640, 4):
        ends += [(x, 0), (x, 479)]
    for y in range(0, 480, 4):
        ends += [(0, y), (639, y)]
    return ends


def line_case():
    screen = framed_screen()
    ends = fan_ends()

    def work():
        for end in ends:
            cv2.line(screen, (320, 240), end, 15, 1, cv2.LINE_8)

    return median_micros(work)


def polyline_case():
    screen = framed_screen()
    lines = [np.array([[320, 240], end], np.int32).reshape(-1, 1, 2) for end in fan_ends()]

    def work():
        cv2.polylines(screen, lines, False, 15, 1, cv2.LINE_8)

    return median_micros(work)


def our_medians(path):
    with open(path) as f:
        report = json.load(f)
    medians = {}
    for run in report["benchmarks"]:
        if run.get("aggregate_name") == "median" or run.get("run_type") == "iteration":
            name = run.get("run_name", run["name"])
            if "error_occurred" in run:
                raise SystemExit(f"{name}: {run.get('error_message')}")
            scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}[run["time_unit"]]
            if run.get("aggregate_name") == "median" or name not in medians:
                medians[name] = run["real_time"] * scale
    return medians


def main():
    ours = our_medians(sys.argv[1])
    for name in ("FillTile", "FillColour", "LineFan"):
        if name not in ours:
            raise SystemExit(f"{name} is missing from our report")
    fill = fill_case()
    cases = [
        ("tile flood fill 640x480 (peer: cv2.floodFill, colour)", ours["FillTile"], fill),
        ("colour flood fill 640x480 (peer: cv2.floodFill)", ours["FillColour"], fill),
        ("fan of 560 lines (peer: cv2.line per line)", ours["LineFan"], line_case()),
        ("fan of 560 lines (peer: cv2.polylines, one call)", ours["LineFan"], polyline_case()),
    ]
    print(f"OpenCV {cv2.__version__}; ratio = ours / peer (below 1: ours is faster)")
    for name, our_time, peer_time in cases:
        print(f"{name}: ours {our_time:.1f} us, peer {peer_time:.1f} us, "
              f"ratio {our_time / peer_time:.2f}")


if __name__ == "__main__":
    main()
