#!/usr/bin/python3
"""tracelin-batch render of a 512-line script that uses every drawing command, against Pillow's
ImageDraw drawing what the script draws on a picture of the drawing area's size: the same lines,
boxes, ellipses, arcs and pies (the script's own angles and sweeps), filled boxes, the text in the
glyphs of our font and the flood fills, all in the script's colours. In turns, the order reversed
every other round:
- whole process against whole process: the command (start-up, font, playing, PNG) against this
  script started again with --peer (Python, Pillow, the glyphs read, drawing, PNG);
- drawing against drawing: our playing of the loaded script alone (bench/play_bench) against the
  peer's drawing in process, each the mean over at least 0.2 s;
- our whole process against the peer's drawing and PNG in process;
- drawing against drawing once more, the script without its PAINT lines: Pillow's flood fill is
  Python, and it takes nearly all of the peer's time in the first.
Prints min / median / max of ratio = ours / peer (below 1: ours is faster), and how many pixels
the two pictures share, with the fills and without.

    bench/render_bench.py BUILD_DIR [ROUNDS]
"""
import math
import os
import random
import statistics
import subprocess
import sys
import tempfile
import time

from release_build import program, release_build
from turns import in_turns, mean_seconds, ratios, spread

WIDTH, HEIGHT = 511, 445  # the drawing area of adapter choice 1, in world units = pixels


def make_script(rng, count=512):
    """The script's lines, plain colour fills first, each shape drawn once (no repeats in field
    6), and what each draws, in picture coordinates (y down from the area's top) and the colour
    numbers of the screen (the script's less one)."""
    lines, shapes = ["FILLMODE,2"], []
    flip = lambda y: HEIGHT - y  # world y points up
    while len(lines) < count:
        kind = len(shapes) % 8
        x1, y1 = rng.randrange(10, WIDTH - 10), rng.randrange(10, HEIGHT - 10)
        x2, y2 = rng.randrange(10, WIDTH - 10), rng.randrange(10, HEIGHT - 10)
        colour = rng.randrange(1, 17)
        c = colour - 1
        if kind == 0:
            lines.append(f"LINE,{x1},{y1},{x2},{y2},0,1,{colour}")
            shapes.append(("line", (x1, flip(y1), x2, flip(y2)), c))
        elif kind == 1:
            lines.append(f"BOX,{x1},{y1},{x2},{y2},0,1,{colour}")
            shapes.append(("box", (min(x1, x2), flip(max(y1, y2)), max(x1, x2), flip(min(y1, y2))),
                           c))
        elif kind == 2:
            rx, ry = rng.randrange(5, 60), rng.randrange(5, 60)
            lines.append(f"ELLIPSE,{x1},{y1},{rx},{ry},0,{colour}")
            shapes.append(("ellipse", (x1 - rx, flip(y1) - ry, x1 + rx, flip(y1) + ry), c))
        elif kind == 3:
            # A quarter of an ellipse from the first point to the second, centred plumb with
            # the first and level with the second.
            lines.append(f"ARC,{x1},{y1},{x2},{y2},0,{colour}")
            shapes.append(("arc", (x1, flip(y1)), (x2, flip(y2)), c))
        elif kind == 4:
            r, start, sweep = rng.randrange(10, 50), rng.randrange(0, 360), rng.randrange(10, 300)
            lines.append(f"PIE,{x1},{y1},{r},{start},{sweep},0,{colour}")
            shapes.append(("pie", (x1, flip(y1)), (r, start, sweep), c))
        elif kind == 5:
            x2, y2 = min(x1 + 30, WIDTH), min(y1 + 20, HEIGHT)
            lines.append(f"FILLBOX,{x1},{y1},{x2},{y2},0,{colour}")
            shapes.append(("fill", (x1, flip(y2), x2, flip(y1)), c))
        elif kind == 6:
            lines.append(f"TEXT,{x1},{y1},{colour},1,0,TRACELIN")
            shapes.append(("text", (x1, flip(y1)), "TRACELIN", c))
        else:
            pattern = rng.randrange(1, 17)
            lines.append(f"PAINT,{x1},{y1},{pattern},{colour}")
            shapes.append(("paint", (x1, flip(y1)), pattern - 1, c))
    return lines, shapes


def read_font(path):
    """What play_bench font wrote: the area, the aspect ratio, the advance, the glyphs and the
    colours of the colour numbers."""
    from PIL import Image

    font = {"glyphs": {}, "colours": [None] * 16}
    with open(path) as f:
        rows = f.read().split("\n")
    i = 0
    while i < len(rows) and rows[i]:
        word, *values = rows[i].split()
        i += 1
        if word == "area":
            font["area"] = tuple(int(v) for v in values)
        elif word == "aspect":
            font["aspect"] = float(values[0])
        elif word == "advance":
            font["advance"] = int(values[0])
        elif word == "colour":
            rgb = int(values[1])
            font["colours"][int(values[0])] = (rgb >> 16, (rgb >> 8) & 255, rgb & 255)
        else:
            code, width, height = (int(v) for v in values)
            glyph = Image.new("1", (width, height), 0)
            for y in range(height):
                for x, bit in enumerate(rows[i + y]):
                    if bit == "#":
                        glyph.putpixel((x, y), 1)
            font["glyphs"][code] = glyph
            i += height
    if font.get("area") != (WIDTH + 1, HEIGHT + 1):
        raise SystemExit(f"the drawing area is {font.get('area')}, not {WIDTH + 1} x {HEIGHT + 1}")
    return font


def quarter_angles(first, second):
    """Pillow's start and end (degrees clockwise from 3 o'clock) of the quarter from first to
    second about (first x, second y)."""
    at_first = 90 if first[1] > second[1] else 270
    at_second = 0 if second[0] > first[0] else 180
    low, high = sorted((at_first, at_second))
    return (270, 360) if (low, high) == (0, 270) else (low, high)


INSIDE = [255 if v == 2 else 0 for v in range(256)]


def draw_with_pillow(shapes, font):
    # Imported here, so that other benchmarks can take the script without Pillow.
    from PIL import Image, ImageDraw

    image = Image.new("L", (WIDTH + 1, HEIGHT + 1), 0)
    draw = ImageDraw.Draw(image)
    pixels = image.load()
    for kind, *what in shapes:
        if kind == "line":
            draw.line(what[0], fill=what[1])
        elif kind == "box":
            draw.rectangle(what[0], outline=what[1])
        elif kind == "ellipse":
            draw.ellipse(what[0], outline=what[1])
        elif kind == "arc":
            (x1, y1), (x2, y2), c = what
            if x1 == x2 or y1 == y2:
                draw.line((x1, y1, x2, y2), fill=c)  # a quarter of no width or height
            else:
                rx, ry = abs(x1 - x2), abs(y1 - y2)
                start, end = quarter_angles((x1, y1), (x2, y2))
                draw.arc((x1 - rx, y2 - ry, x1 + rx, y2 + ry), start, end, fill=c)
        elif kind == "pie":
            (x, y), (r, start, sweep), c = what
            ry = r * font["aspect"]
            # Ours turns counter-clockwise on the screen, Pillow clockwise.
            draw.pieslice((x - r, y - ry, x + r, y + ry), -(start + sweep), -start, outline=c)
        elif kind == "fill":
            draw.rectangle(what[0], fill=what[1])
        elif kind == "text":
            # Our glyphs go on by exclusive-or: the pixels under each are turned through the
            # colour's table and put back through the glyph.
            (x, y), text, c = what
            turn = [v ^ c for v in range(256)]
            for character in text:
                if 0 <= x <= WIDTH and 0 <= y <= HEIGHT:
                    glyph = font["glyphs"][ord(character)]
                    under = image.crop((x, y, x + glyph.width, y + glyph.height))
                    image.paste(under.point(turn), (x, y), glyph)
                x += font["advance"]
        else:
            # Ours fills up to the border colour whatever else is inside; Pillow's fill with a
            # border also stops at the fill colour. So the region is found in a map of what is
            # not the border, and the colour put through it. A seed on the border fills nothing.
            (x, y), colour, border = what
            if pixels[x, y] != border:
                region = image.point([0 if v == border else 1 for v in range(256)])
                ImageDraw.floodfill(region, (x, y), 2)
                image.paste(colour, None, region.point(INSIDE))
    return image


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "--peer":
        _, shapes = make_script(random.Random(320))
        draw_with_pillow(shapes, read_font(sys.argv[3])).save(
            os.path.join(sys.argv[2], "peer.png"))
        return
    build = release_build(sys.argv[1] if len(sys.argv) > 1 else "")
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 7
    batch = program(build, "bin", "tracelin-batch")
    player = program(build, "bench", "play_bench")
    lines, shapes = make_script(random.Random(320))
    unfilled = [shape for shape in shapes if shape[0] != "paint"]
    with tempfile.TemporaryDirectory() as work:
        script = os.path.join(work, "BENCH.OBY")
        with open(script, "w", newline="") as f:
            f.write("".join(line + "\r\n" for line in lines))
        unfilled_script = os.path.join(work, "UNFILLED.OBY")
        with open(unfilled_script, "w", newline="") as f:
            f.write("".join(line + "\r\n" for line in lines if not line.startswith("PAINT")))
        font_file = os.path.join(work, "font.txt")
        subprocess.run([player, "font", script, font_file], check=True)
        font = read_font(font_file)
        ours_png = os.path.join(work, "out.png")

        def ours_whole():
            subprocess.run([batch, "render", script, "-o", ours_png], check=True,
                           stderr=subprocess.DEVNULL)

        def peer_whole():
            subprocess.run([sys.executable, __file__, "--peer", work, font_file], check=True)

        def ours_drawing(which=script):
            run = subprocess.run([player, "time", which], check=True, capture_output=True,
                                 text=True)
            return float(run.stdout.split()[0])

        def peer_picture():
            draw_with_pillow(shapes, font).save(os.path.join(work, "peer.png"))

        def timed(job):
            start = time.perf_counter()
            job()
            return time.perf_counter() - start

        jobs = [("ours whole", lambda: timed(ours_whole)),
                ("peer whole", lambda: timed(peer_whole)),
                ("ours drawing", ours_drawing),
                ("peer drawing",
                 lambda: mean_seconds(lambda: draw_with_pillow(shapes, font), 0.2)),
                ("peer picture", lambda: timed(peer_picture)),
                ("ours unfilled", lambda: ours_drawing(unfilled_script)),
                ("peer unfilled",
                 lambda: mean_seconds(lambda: draw_with_pillow(unfilled, font), 0.2))]
        times = in_turns(rounds, jobs)

        from PIL import Image

        def alike(ours_script, peer_shapes):
            subprocess.run([batch, "render", ours_script, "-o", ours_png], check=True,
                           stderr=subprocess.DEVNULL)
            ours_pixels = list(Image.open(ours_png).convert("RGB").getdata())
            # Our PNG's palette is in another order: the two are compared in colours.
            peer_image = draw_with_pillow(peer_shapes, font)
            peer_pixels = [font["colours"][n] for n in peer_image.getdata()]
            return sum(a == b for a, b in zip(ours_pixels, peer_pixels)) / len(ours_pixels)

        filled_alike, unfilled_alike = alike(script, shapes), alike(unfilled_script, unfilled)
    median = lambda name: statistics.median(times[name]) * 1000
    for label, a, b in (("whole process against whole process", "ours whole", "peer whole"),
                        ("drawing against drawing", "ours drawing", "peer drawing"),
                        ("our whole process against the peer's drawing and PNG in process",
                         "ours whole", "peer picture"),
                        ("drawing against drawing without the PAINT lines", "ours unfilled",
                         "peer unfilled")):
        print(f"render of 512 lines, {label} ({rounds} rounds): {median(a):.1f} ms against "
              f"{median(b):.1f} ms; ratio {spread(ratios(times[a], times[b]), '.3g')}")
    print(f"the two pictures have {filled_alike:.1%} of their pixels alike, "
          f"{unfilled_alike:.1%} without the PAINT lines")


if __name__ == "__main__":
    main()
