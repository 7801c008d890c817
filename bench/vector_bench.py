#!/usr/bin/python3
"""Times tracelin-batch render of the 512-line script of render_bench.py to SVG and to PDF
against the render of the same script to PNG, as whole commands, the three in turns in every
round (the order reversed every other round) so that a change in the machine's load falls on
all of them. Prints the minimum, median
and maximum of the ratios svg / png and pdf / png over the rounds.

    bench/vector_bench.py BUILD_DIR [ROUNDS]
"""
import os
import random
import subprocess
import sys
import tempfile
import time

from release_build import program, release_build
from turns import in_turns, ratios, spread

from render_bench import make_script


def main():
    build = release_build(sys.argv[1] if len(sys.argv) > 1 else "")
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 11
    batch = program(build, "bin", "tracelin-batch")
    lines, _ = make_script(random.Random(320))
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

        times = in_turns(rounds, [(kind, lambda kind=kind: render(kind))
                                  for kind in ("png", "svg", "pdf")])
    for kind in ("svg", "pdf"):
        print(f"render of 512 lines to .{kind} against .png ({rounds} rounds): "
              f"ratio {spread(ratios(times[kind], times['png']))}; "
              f"file {sizes[kind] // 1024} KiB against {sizes['png'] // 1024} KiB")


if __name__ == "__main__":
    main()
