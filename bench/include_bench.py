#!/usr/bin/python3
"""Times tracelin-batch render of a script of 1,000 INCLUDE lines (each a file check and a read
of a one-line part) in a directory that also holds 10, 1,000 or 10,000 other files, against the
same script in a directory of 10 other files, the two in turns, the one that goes first
alternating from round to round. Prints min / median / max of ratio = larger / 10 files per
size: near 1 when the cost of a check does not grow with the directory.

    bench/include_bench.py BUILD_DIR [ROUNDS]
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

from release_build import program, release_build
from turns import in_turns, ratios, spread


def make_directory(root, others):
    os.makedirs(root)
    with open(os.path.join(root, "PART.OBY"), "w", newline="") as f:
        f.write("LINE,10,20,30,40,0,0,2\r\n")
    with open(os.path.join(root, "MAIN.OBY"), "w", newline="") as f:
        f.write("WINDOW,0,0,200,100\r\n" + "INCLUDE,PART\r\n" * 1000)
    for i in range(others):
        open(os.path.join(root, f"f{i:07d}.dat"), "w").close()


def run(batch, root, out):
    start = time.perf_counter()
    subprocess.run([batch, "render", "MAIN.OBY", "-o", out], cwd=root, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return time.perf_counter() - start


def main():
    batch = program(release_build(sys.argv[1] if len(sys.argv) > 1 else ""), "bin",
                    "tracelin-batch")
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "out.png")  # outside the directories, which stay as they are
        base = os.path.join(tmp, "10")
        make_directory(base, 10)
        for others in (1000, 10000):
            root = os.path.join(tmp, str(others))
            make_directory(root, others)
            time.sleep(0.2)  # past the moment the directory was last changed
            times = in_turns(rounds, [("ours", lambda: run(batch, root, out)),
                                      ("peer", lambda: run(batch, base, out))])
            print(f"1000 INCLUDEs among {others} files against among 10 ({rounds} rounds): "
                  f"{statistics.median(times['ours']) * 1000:.0f} ms against "
                  f"{statistics.median(times['peer']) * 1000:.0f} ms; "
                  f"ratio {spread(ratios(times['ours'], times['peer']))}", flush=True)


if __name__ == "__main__":
    main()
