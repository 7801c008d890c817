#!/usr/bin/python3
"""Times tracelin-batch render on a 512-line script that uses every drawing command, and in the
same run Pillow's ImageDraw drawing the same segments, boxes, ellipses, arcs, pies and flood
fills on a 512 x 446 picture, in turns: ours and the peer each as a whole process, and the peer's
drawing alone in process. Prints min / median / max of ratio = ours / peer (below 1: ours is
faster).

    bench/render_bench.py BUILD_DIR [RUNS]
"""
import os
import random
import statistics
import subprocess
import sys
import tempfile
import time

WIDTH, HEIGHT = 511, 445  # the drawing area of adapter choice 1, in world units = pixels


def make_script(rng):
    """The script's lines, and the same shapes as Pillow calls in picture coordinates."""
    lines, shapes = [], []
    flip = lambda y: HEIGHT - y  # world y points up
    while len(lines) < 512:
        kind = len(lines) % 8
        x1, y1 = rng.randrange(10, WIDTH - 10), rng.randrange(10, HEIGHT - 10)
        x2, y2 = rng.randrange(10, WIDTH - 10), rng.randrange(10, HEIGHT - 10)
        colour = rng.randrange(1, 17)
        if kind == 0:
            lines.append(f"LINE,{x1},{y1},{x2},{y2},1,1,{colour}")
            shapes.append(("line", (x1, flip(y1), x2, flip(y2))))
        elif kind == 1:
            lines.append(f"BOX,{x1},{y1},{x2},{y2},1,1,{colour}")
            shapes.append(("box", (min(x1, x2), flip(max(y1, y2)), max(x1, x2), flip(min(y1, y2)))))
        elif kind == 2:
            rx, ry = rng.randrange(5, 60), rng.randrange(5, 60)
            lines.append(f"ELLIPSE,{x1},{y1},{rx},{ry},1,{colour}")
            shapes.append(("ellipse", (x1 - rx, flip(y1) - ry, x1 + rx, flip(y1) + ry)))
        elif kind == 3:
            lines.append(f"ARC,{x1},{y1},{x2},{y2},1,{colour}")
            shapes.append(("arc", (min(x1, x2), flip(max(y1, y2)), max(x1, x2), flip(min(y1, y2)))))
        elif kind == 4:
            r = rng.randrange(10, 50)
            lines.append(f"PIE,{x1},{y1},{r},{rng.randrange(0, 360)},{rng.randrange(10, 300)},0,{colour}")
            shapes.append(("pie", (x1 - r, flip(y1) - r, x1 + r, flip(y1) + r)))
        elif kind == 5:
            lines.append(f"FILLBOX,{x1},{y1},{min(x1 + 30, WIDTH)},{min(y1 + 20, HEIGHT)},1,{colour}")
            shapes.append(("fill", (x1, flip(min(y1 + 20, HEIGHT)), min(x1 + 30, WIDTH), flip(y1))))
        elif kind == 6:
            lines.append(f"TEXT,{x1},{y1},{colour},1,0,TRACELIN")
            shapes.append(("text", (x1, flip(y1))))
        else:
            lines.append(f"PAINT,{x1},{y1},{rng.randrange(1, 17)},{colour}")
            shapes.append(("paint", (x1, flip(y1))))
    return lines, shapes


def draw_with_pillow(shapes):
    # Imported here, so that other benchmarks can take the script without Pillow.
    from PIL import Image, ImageDraw

    image = Image.new("L", (WIDTH + 1, HEIGHT + 1), 0)
    draw = ImageDraw.Draw(image)
    for kind, box in shapes:
        if kind == "line":
            draw.line(box, fill=15)
        elif kind == "box":
            draw.rectangle(box, outline=15)
        elif kind == "ellipse":
            draw.ellipse(box, outline=15)
        elif kind == "arc":
            draw.arc(box, 0, 90, fill=15)
        elif kind == "pie":
            draw.pieslice(box, 30, 200, outline=15)
        elif kind == "fill":
            draw.rectangle(box, fill=9)
        elif kind == "text":
            draw.text(box, "TRACELIN", fill=15)
        else:
            ImageDraw.floodfill(image, box, 7, border=15)
    return image


def run_peer(work):
    """The peer as a whole process too: this script drawing the shapes with Pillow and saving."""
    subprocess.run([sys.executable, __file__, "--peer", work], check=True)


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--peer":
        _, shapes = make_script(random.Random(320))
        draw_with_pillow(shapes).save(os.path.join(sys.argv[2], "peer.png"))
        return
    build = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    batch = os.path.join(build, "bin", "tracelin-batch")
    lines, shapes = make_script(random.Random(320))
    with tempfile.TemporaryDirectory() as work:
        script = os.path.join(work, "BENCH.OBY")
        with open(script, "w", newline="") as f:
            f.write("".join(line + "\r\n" for line in lines))

        def ours():
            subprocess.run([batch, "render", script, "-o", os.path.join(work, "out.png")],
                           check=True, stderr=subprocess.DEVNULL)

        def peer_in_process():
            draw_with_pillow(shapes).save(os.path.join(work, "peer.png"))

        # In turns, the one that goes first alternating, so that a change in the machine's load
        # falls on both.
        whole, inside = [], []
        for round_ in range(runs):
            timings = {}
            order = [("ours", ours), ("peer", lambda: run_peer(work)),
                     ("peer in process", peer_in_process)]
            if round_ % 2:
                order.reverse()
            for name, job in order:
                start = time.perf_counter()
                job()
                timings[name] = time.perf_counter() - start
            whole.append(timings["ours"] / timings["peer"])
            inside.append(timings["ours"] / timings["peer in process"])
    for label, ratios in (("whole process against whole process", whole),
                          ("our whole process against the peer's drawing in process", inside)):
        print(f"render of 512 lines, {label} ({runs} rounds): ratio min {min(ratios):.2f}, "
              f"median {statistics.median(ratios):.2f}, max {max(ratios):.2f}")


if __name__ == "__main__":
    main()
