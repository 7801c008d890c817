#!/usr/bin/python3
"""How the costs grow, each size against the smallest, the sizes in turns in every round (the
order reversed every other round), min / median / max of the ratio over the rounds:
- a file check (file_check_bench check-time) in a directory of 10, 1,000 and 10,000 files:
  its cost against its cost among 10;
- a render of a script of 64, 512, 4,096 and 32,768 lines of the mix of render_bench.py (the
  script includes them): the drawing's time per line (play_bench) against that of 64 lines, the
  whole command's time and its peak memory (GNU time, Debian's `time`);
- a render of a loop (nine lines, the last a GOTO back) stopped by --max-steps 1,000, 10,000
  and 100,000: the drawing's time per step against that of 1,000 steps, the whole command's time
  and its peak memory.
The aim: cost per check, per line and per step flat, memory not growing with the steps.

    bench/scaling_bench.py BUILD_DIR [ROUNDS]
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
from turns import in_turns, ratios, spread

FILES = (10, 1000, 10000)
LENGTHS = (64, 512, 4096, 32768)
STEPS = (1000, 10000, 100000)


def peak_kib(args, status=0):
    """The seconds and peak resident KiB of one run. GNU time measures the peak: a child of this
    script would report at least the script's own size, which it takes over when it is forked."""
    with tempfile.NamedTemporaryFile("r") as peak:
        start = time.perf_counter()
        child = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", peak.name] + args,
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        seconds = time.perf_counter() - start
        if child.returncode != status:
            sys.exit(f"{' '.join(args)} ended with {child.returncode}:\n{child.stderr}")
        return seconds, int(peak.read().split()[-1])


def sizes_in_turns(rounds, sizes, measure):
    """measure(size) for every size in every round, in turns: a dict of size to the list of what
    it gave, round by round."""
    return in_turns(rounds, [(size, lambda size=size: measure(size)) for size in sizes])


def file_checks(build, rounds, tmp):
    bench = program(build, "bench", "file_check_bench")
    directories = {}
    for files in FILES:
        directory = os.path.join(tmp, f"files{files}")
        os.makedirs(directory)
        for i in range(files):
            open(os.path.join(directory, f"f{i:07d}.dat"), "w").close()
        with open(os.path.join(directory, "part.oby"), "w", newline="") as f:
            f.write("LINE,0,0,1,1,0,1,2\r\n")
        directories[files] = directory
    time.sleep(0.2)  # past the moment the directories were last changed

    def measure(files):
        return float(subprocess.run([bench, "check-time", directories[files]], check=True,
                                    capture_output=True, text=True).stdout)

    results = sizes_in_turns(rounds, FILES, measure)
    for files in FILES:
        print(f"file check among {files} files ({rounds} rounds): "
              f"{statistics.median(results[files]):.1f} us; against among {FILES[0]}: ratio "
              f"{spread(ratios(results[files], results[FILES[0]]))}", flush=True)


def report(label, unit, sizes, results, rounds):
    """Per size: the drawing's time per unit against the first size's, the whole command and its
    peak memory."""
    first = sizes[0]
    per = lambda size, i: results[size][i]["drawing"] / results[size][i]["units"]
    for size in sizes:
        against = [per(size, i) / per(first, i) for i in range(rounds)]
        median = lambda key: statistics.median(r[key] for r in results[size])
        print(f"{label(size)} ({rounds} rounds): drawing {median('drawing') * 1e3:.2f} ms, "
              f"{statistics.median(per(size, i) for i in range(rounds)) * 1e6:.2f} us a {unit}, "
              f"against {first}: ratio {spread(against)}; whole command "
              f"{median('whole') * 1e3:.1f} ms, peak memory {median('memory') / 1024:.1f} MiB",
              flush=True)


def renders(build, rounds, tmp, sizes, make, label, unit, steps):
    batch = program(build, "bin", "tracelin-batch")
    player = program(build, "bench", "play_bench")
    scripts = {size: make(size) for size in sizes}

    def measure(size):
        limit = [str(size)] if steps else []
        out = subprocess.run([player, "time", scripts[size]] + limit, check=True,
                             capture_output=True, text=True).stdout.split()
        seconds, memory = peak_kib(
            [batch, "render", scripts[size], "-o", os.path.join(tmp, "out.png")] +
            (["--max-steps", str(size)] if steps else []), status=1 if steps else 0)
        return {"drawing": float(out[0]), "units": int(out[1]), "whole": seconds,
                "memory": memory}

    report(label, unit, sizes, sizes_in_turns(rounds, sizes, measure), rounds)


def main():
    build = release_build(sys.argv[1] if len(sys.argv) > 1 else "")
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    with tempfile.TemporaryDirectory() as tmp:
        file_checks(build, rounds, tmp)

        def long_script(lines):
            # The script holds 512 lines at most; an included file is read to its end.
            directory = os.path.join(tmp, f"lines{lines}")
            os.makedirs(directory)
            body, _ = make_script(random.Random(320), lines + 1)
            with open(os.path.join(directory, "BODY.OBY"), "w", newline="") as f:
                f.write("".join(line + "\r\n" for line in body[1:]))
            main_script = os.path.join(directory, "MAIN.OBY")
            with open(main_script, "w", newline="") as f:
                f.write("FILLMODE,2\r\nINCLUDE,BODY\r\n")
            return main_script

        renders(build, rounds, tmp, LENGTHS, long_script,
                lambda lines: f"render of {lines} lines", "line", False)

        loop = os.path.join(tmp, "LOOP.OBY")
        body, _ = make_script(random.Random(320), 9)
        with open(loop, "w", newline="") as f:
            f.write("".join(line + "\r\n" for line in body + ["GOTO,2"]))
        renders(build, rounds, tmp, STEPS, lambda steps: loop,
                lambda steps: f"render of a loop, --max-steps {steps}", "step", True)


if __name__ == "__main__":
    main()
