#!/usr/bin/env python3
"""One-time conversion of console-data's PSF fonts into the readable glyph sources of the
character ROM (rom_font_8x8.txt, rom_font_8x14.txt, rom_font_8x16.txt).

    convert_console_fonts.py CONSOLEFONTS_DIR OUTPUT_DIR

CONSOLEFONTS_DIR is usr/share/consolefonts of the console-data package. The glyph sources are
kept in the repository and edited by hand from then on; this script documents where they came
from. Standard library only.
"""

import gzip
import os
import struct
import sys
import unicodedata

# What the screen shows for codes 1..31 and 127, which the cp437 codec treats as controls.
SCREEN_CONTROLS = {
    1: "\u263A", 2: "\u263B", 3: "\u2665", 4: "\u2666", 5: "\u2663", 6: "\u2660",
    7: "\u2022", 8: "\u25D8", 9: "\u25CB", 10: "\u25D9", 11: "\u2642", 12: "\u2640",
    13: "\u266A", 14: "\u266B", 15: "\u263C", 16: "\u25BA", 17: "\u25C4", 18: "\u2195",
    19: "\u203C", 20: "\u00B6", 21: "\u00A7", 22: "\u25AC", 23: "\u21A8", 24: "\u2191",
    25: "\u2193", 26: "\u2192", 27: "\u2190", 28: "\u221F", 29: "\u2194", 30: "\u25B2",
    31: "\u25BC", 127: "\u2302",
}


def Cp437Character(code):
    if code in SCREEN_CONTROLS:
        return SCREEN_CONTROLS[code]
    return bytes([code]).decode("cp437")


class PsfFont:
    """A PSF1 font: its glyphs and, when it has one, its Unicode table."""

    def __init__(self, path):
        data = gzip.open(path).read() if path.endswith(".gz") else open(path, "rb").read()
        if data[0:2] != b"\x36\x04":
            raise SystemExit(f"{path}: not a PSF1 font")
        mode, self.height = data[2], data[3]
        count = 512 if mode & 1 else 256
        self.glyphs = [data[4 + i * self.height:4 + (i + 1) * self.height] for i in range(count)]
        self.unicode = {}
        if mode & 2:
            pos, glyph, in_sequence = 4 + count * self.height, 0, False
            while pos + 1 < len(data) and glyph < count:
                (value,) = struct.unpack_from("<H", data, pos)
                pos += 2
                if value == 0xFFFF:
                    glyph, in_sequence = glyph + 1, False
                elif value == 0xFFFE:
                    in_sequence = True
                elif not in_sequence:
                    self.unicode.setdefault(chr(value), glyph)

    def GlyphOf(self, character, code_page, code):
        """The glyph showing a character: through the Unicode table when the font has one,
        otherwise through the code page the font is laid out in (codes below 128 other than the
        letters are the same in every DOS code page, so they keep their place)."""
        if self.unicode:
            index = self.unicode.get(character)
            return None if index is None else self.glyphs[index]
        if code < 128:
            return self.glyphs[code]
        try:
            encoded = character.encode(code_page)
        except UnicodeEncodeError:
            return None
        return self.glyphs[encoded[0]] if len(encoded) == 1 else None


def BuildRom(sources, height):
    """256 glyphs of code page 437 from the first source font that has each character."""
    rom = []
    for code in range(256):
        if code == 0:
            rom.append(bytes(height))
            continue
        character = Cp437Character(code)
        for font, code_page in sources:
            glyph = font.GlyphOf(character, code_page, code)
            if glyph is not None:
                rom.append(glyph)
                break
        else:
            raise SystemExit(f"{height}-line ROM: no glyph for code {code} (U+{ord(character):04X})")
    return rom


def Joins(character):
    """The sides (left, right, up, down) a box-drawing or block character reaches."""
    name = unicodedata.name(character, "")
    if name.startswith("BOX DRAWINGS"):
        words = name.split()
        sides = set()
        for side, keys in (("left", ("LEFT", "HORIZONTAL")), ("right", ("RIGHT", "HORIZONTAL")),
                           ("up", ("UP", "VERTICAL")), ("down", ("DOWN", "VERTICAL"))):
            if any(k in words for k in keys):
                sides.add(side)
        return sides
    if character == "\u2588":
        return {"left", "right", "up", "down"}
    return set()


def CheckJoins(rom, height):
    """Box-drawing strokes must meet the neighbouring cell's strokes on every side they reach."""
    problems = []
    for code in range(176, 224):
        sides = Joins(Cp437Character(code))
        glyph = rom[code]
        if "left" in sides and not any(row & 0x80 for row in glyph):
            problems.append(f"{code}: no pixel on the left edge")
        if "right" in sides and not any(row & 0x01 for row in glyph):
            problems.append(f"{code}: no pixel on the right edge")
        if "up" in sides and glyph[0] == 0:
            problems.append(f"{code}: no pixel on the top edge")
        if "down" in sides and glyph[height - 1] == 0:
            problems.append(f"{code}: no pixel on the bottom edge")
    # Strokes must line up: a side's rows (or columns) are those of 196 or 205 (179 or 186).
    for code in range(179, 219):
        sides = Joins(Cp437Character(code))
        glyph = rom[code]
        left_rows = [r for r in range(height) if glyph[r] & 0x80]
        right_rows = [r for r in range(height) if glyph[r] & 0x01]
        top, bottom = glyph[0], glyph[height - 1]
        single = [r for r in range(height) if rom[196][r] & 0x80]
        double = [r for r in range(height) if rom[205][r] & 0x80]
        for edge, rows in (("left", left_rows), ("right", right_rows)):
            if edge in sides:
                if rows not in (single, double):
                    problems.append(f"{code}: {edge} edge rows {rows} match neither 196 nor 205")
        for edge, row in (("up", top), ("down", bottom)):
            if edge in sides and row not in (rom[179][0], rom[186][0]):
                problems.append(f"{code}: {edge} edge {row:08b} matches neither 179 nor 186")
    return problems


def WriteGlyphs(path, rom, height, origin):
    with open(path, "w", encoding="ascii", newline="\n") as out:
        out.write(f"; Character ROM, code page 437, cells of 8 x {height} pixels.\n")
        out.write(f"; From console-data ({origin}), GPL; see README.md.\n")
        out.write("; Each glyph: a line 'glyph CODE U+XXXX', then one row per pixel line,\n")
        out.write("; '#' a set pixel, '.' a clear one, leftmost pixel first.\n")
        for code, glyph in enumerate(rom):
            character = "\0" if code == 0 else Cp437Character(code)
            out.write(f"\nglyph {code} U+{ord(character):04X}\n")
            for row in glyph:
                out.write("".join("#" if row & (0x80 >> bit) else "." for bit in range(8)) + "\n")


def main():
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    fonts_dir, out_dir = sys.argv[1], sys.argv[2]

    def Font(name):
        return PsfFont(os.path.join(fonts_dir, name + ".psf.gz"))

    plans = [
        (16, [(Font("default8x16"), None)], "default8x16"),
        (14, [(Font("cp865-8x14"), "cp865"), (Font("cp850-8x14"), "cp850")],
         "cp865-8x14, cp850-8x14"),
        (8, [(Font("cp865-8x8"), "cp865"), (Font("cp850-8x8"), "cp850")], "cp865-8x8, cp850-8x8"),
    ]
    failed = False
    for height, sources, origin in plans:
        for font, _ in sources:
            if font.height != height:
                raise SystemExit(f"{origin}: cells of {font.height} lines, expected {height}")
        rom = BuildRom(sources, height)
        for problem in CheckJoins(rom, height):
            print(f"8x{height}: {problem}", file=sys.stderr)
            failed = True
        WriteGlyphs(os.path.join(out_dir, f"rom_font_8x{height}.txt"), rom, height, origin)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
