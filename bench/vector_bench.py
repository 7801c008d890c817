#!/usr/bin/python3
"""Times tracelin-batch render of the 512-line script of render_bench.py to SVG and to PDF
against the render of the same script to PNG, as whole commands, the three in turn in every
round so that a change in the machine's load falls on all of them. Prints the minimum, median
and maximum of the ratios svg / png and pdf / png over the rounds.

    bench/vector_bench.py BUILD_DIR [ROUNDS]
"""
import os
import random
import statistics
import subprocess
import sys
import tempfile
import time

from release_build import program, release_build

from render_bench import make_script


def main():
    build = release_build(sys.argv[1] if len(sys.argv) > 1 else "")
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 11
    batch = program(build, "bin", "tracelin-batch")
    lines, _ = make_script(random.Random(320))
    ratios = {"svg": [], "pdf": []}
    sizes = {}
    with tempfile.TemporaryDirectory() as work:
        script = os.path.join(work, "BENCH.OBY")
        with open(script, "w", newline="") as f:
            f.write("".join(line + "\r\n" for line in lines))

        def render(kind):
            out = os.path.join(work, "out." + kind)
            start = time.perf_counter()
            subprocess.run([batch, "render", script, "-o", out], check=True,
                           stderr=subprocess.DEVNULL)
            elapsed = time.perf_counter() - start
            sizes[kind] = os.path.getsize(out)
            return elapsed

        for _ in range(rounds):
            png = render("png")
            for kind in ratios:
                ratios[kind].append(render(kind) / png)
    for kind, values in ratios.items():
        print(f"render of 512 lines to .{kind} against .png ({rounds} rounds): "
              f"ratio min {min(values):.2f}, median {statistics.median(values):.2f}, "
              f"max {max(values):.2f}; file {sizes[kind] // 1024} KiB against {sizes['png'] // 1024} KiB")


if __name__ == "__main__":
    main()
