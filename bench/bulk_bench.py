#!/usr/bin/python3
"""Times `tracelin-batch render -j N` over 1,000 small scripts against a loop of single runs of
the same scripts, the two interleaved round by round (which goes first alternates), and prints
min / median / max of ratio = bulk / loop (below 1: the bulk run is faster).

    bench/bulk_bench.py BUILD_DIR [ROUNDS] [JOBS] [SCRIPTS]

JOBS defaults to the bulk run's own default, one job per processor; SCRIPTS to 1000.
"""
import filecmp
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time

from release_build import program, release_build
from turns import in_turns, ratios, spread

WIDTH, HEIGHT = 511, 445  # the drawing area of adapter choice 1


def make_script(rng):
    """24 lines of lines, boxes, ellipses and filled boxes."""
    lines = []
    for n in range(24):
        x1, y1 = rng.randrange(10, WIDTH - 10), rng.randrange(10, HEIGHT - 10)
        x2, y2 = rng.randrange(10, WIDTH - 10), rng.randrange(10, HEIGHT - 10)
        colour = rng.randrange(1, 16)
        kind = n % 4
        if kind == 0:
            lines.append(f"LINE,{x1},{y1},{x2},{y2},1,1,{colour}")
        elif kind == 1:
            lines.append(f"BOX,{x1},{y1},{x2},{y2},1,1,{colour}")
        elif kind == 2:
            lines.append(f"ELLIPSE,{x1},{y1},{rng.randrange(5, 60)},{rng.randrange(5, 60)},1,{colour}")
        else:
            lines.append(f"FILLBOX,{x1},{y1},{min(x1 + 30, WIDTH)},{min(y1 + 20, HEIGHT)},1,{colour}")
    return "".join(line + "\r\n" for line in lines)


def run_bulk(batch, scripts, out, jobs):
    jobs_option = ["-j", str(jobs)] if jobs else []
    start = time.perf_counter()
    subprocess.run([batch, "render", *jobs_option, "--out-dir", out, *scripts], check=True,
                   stderr=subprocess.DEVNULL)
    return time.perf_counter() - start


def run_loop(batch, scripts, out):
    start = time.perf_counter()
    for script in scripts:
        name = os.path.splitext(os.path.basename(script))[0] + ".png"
        subprocess.run([batch, "render", script, "-o", os.path.join(out, name)], check=True,
                       stderr=subprocess.DEVNULL)
    return time.perf_counter() - start


def main():
    build = release_build(sys.argv[1] if len(sys.argv) > 1 else "")
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    jobs = int(sys.argv[3]) if len(sys.argv) > 3 else 0
    count = int(sys.argv[4]) if len(sys.argv) > 4 else 1000
    batch = program(build, "bin", "tracelin-batch")
    rng = random.Random(1000)
    with tempfile.TemporaryDirectory() as work:
        scripts = []
        for i in range(count):
            script = os.path.join(work, f"S{i:04d}.OBY")
            with open(script, "w", newline="") as f:
                f.write(make_script(rng))
            scripts.append(script)
        bulk_out, loop_out = os.path.join(work, "bulk"), os.path.join(work, "loop")

        def afresh(out, run):
            shutil.rmtree(out, ignore_errors=True)
            os.mkdir(out)
            return run()

        times = in_turns(rounds, [
            ("bulk", lambda: afresh(bulk_out, lambda: run_bulk(batch, scripts, bulk_out, jobs))),
            ("loop", lambda: afresh(loop_out, lambda: run_loop(batch, scripts, loop_out)))])
        for n, (bulk, loop) in enumerate(zip(times["bulk"], times["loop"])):
            print(f"round {n + 1}: bulk {bulk:.2f} s, loop {loop:.2f} s, ratio {bulk / loop:.3f}")
        names = sorted(os.listdir(loop_out))
        same = sorted(os.listdir(bulk_out)) == names and all(
            filecmp.cmp(os.path.join(bulk_out, n), os.path.join(loop_out, n), shallow=False)
            for n in names)
    print(f"render of {count} scripts, -j {jobs or 'default'} against a loop of single runs "
          f"({rounds} rounds): ratio {spread(ratios(times['bulk'], times['loop']), '.3f')}; "
          f"the same pictures: {'yes' if same else 'NO'}")


if __name__ == "__main__":
    main()
