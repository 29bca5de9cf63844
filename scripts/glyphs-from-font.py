#!/usr/bin/env python3
"""Draws the glyphs of the sideways glyph file, words/glyphs/SIDEWAYS.txt.

Run by hand; the build and the tests never need it. The text glyphs come
from the X11 misc "fixed" 6x10 face (public domain: "Public domain font.
Share and enjoy.", Debian package xfonts-base); the eleven line glyphs are
drawn here. scripts/make-glyphs.sh then turns the drawings into
words/SIDEWAYS.DTA.

    apt-get install xfonts-base pcf2bdf
    scripts/glyphs-from-font.py [FONT.bdf | FONT.pcf.gz]
    scripts/make-glyphs.sh

The glyph file holds 148 glyphs of 11 bytes: glyph g is code page 437 code
g + 32 for g = 0 to 136 (codes 32 to 168), then the line glyphs
─ │ └ ├ ┬ ┌ ┐ ┘ ┼ ┤ ┴ (137 to 147). Byte k of a glyph is its dot column k,
bit 7 the leftmost dot: the printer draws the glyph sideways, column 1
first, so that on the paper turned a quarter turn the glyph stands upright
with column 11 at the top. A drawing shows it that way: 11 lines from
column 11 down to column 1, 8 dots from bit 7 to bit 0.

A 6x10 glyph (8 rows above the baseline, 2 below) goes into columns 11 to 2
(its top row in column 11, the baseline under column 4) and bits 5 to 0, so
that at the usual line spacing of 18/216 inch, 6 dots, the glyphs of two
neighbouring printed lines keep one dot apart. Column 1 stays empty.

The line glyphs follow the shadow glyphs the printing program fixes itself:
a vertical line is bit 3 in every column, a horizontal line all 8 bits of
column 10, and a line that leaves the top of a glyph is in column 11, which
the printing program repeats in the three spacing columns, so that lines run
on from one glyph to the next.
"""
import gzip
import os
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "words", "glyphs", "SIDEWAYS.txt")
DEFAULT_FONT = "/usr/share/fonts/X11/misc/6x10.pcf.gz"

VERTICAL = 0x08     # bit 3
HORIZONTAL = 10     # the dot column of a horizontal line
LEFT_HALF = 0xF8    # bits 7 to 3: from the left edge to the vertical line
RIGHT_HALF = 0x0F   # bits 3 to 0: from the vertical line to the right edge

# name, code page 437 code, the line's arms: up, down, left, right.
LINE_GLYPHS = [
    ("─", 196, (False, False, True, True)),
    ("│", 179, (True, True, False, False)),
    ("└", 192, (True, False, False, True)),
    ("├", 195, (True, True, False, True)),
    ("┬", 194, (False, True, True, True)),
    ("┌", 218, (False, True, False, True)),
    ("┐", 191, (False, True, True, False)),
    ("┘", 217, (True, False, True, False)),
    ("┼", 197, (True, True, True, True)),
    ("┤", 180, (True, True, True, False)),
    ("┴", 193, (True, False, True, True)),
]


def cp437_char(code):
    # 127 is the house sign in code page 437; Python's table keeps DEL there.
    if code == 127:
        return "\u2302"
    return bytes([code]).decode("cp437")


def bdf_text(path):
    if path.endswith(".bdf"):
        with open(path, encoding="latin-1") as f:
            return f.read()
    return subprocess.run(["pcf2bdf", path], check=True, capture_output=True).stdout.decode("latin-1")


def read_bdf(text):
    """Returns (ascent, {codepoint: [row bit lists of the 6x10 cell]})."""
    ascent = None
    glyphs = {}
    lines = iter(text.splitlines())
    for line in lines:
        if line.startswith("FONT_ASCENT"):
            ascent = int(line.split()[1])
        if not line.startswith("STARTCHAR"):
            continue
        enc, bbx, rows = None, None, []
        for line in lines:
            if line.startswith("ENCODING"):
                enc = int(line.split()[1])
            elif line.startswith("BBX"):
                bbx = [int(v) for v in line.split()[1:]]
            elif line.startswith("BITMAP"):
                for line in lines:
                    if line.startswith("ENDCHAR"):
                        break
                    # A row is hex digits padded to whole bytes, the first
                    # pixel in the highest bit.
                    rows.append((int(line, 16), len(line) * 4))
                break
        glyphs[enc] = (bbx, rows)
    cells = {}
    for enc, (bbx, rows) in glyphs.items():
        w, h, xoff, yoff = bbx
        cell = [[0] * 6 for _ in range(10)]
        top = ascent - (yoff + h)
        for i, (value, nbits) in enumerate(rows):
            for j in range(w):
                if value >> (nbits - 1 - j) & 1:
                    y, x = top + i, xoff + j
                    if 0 <= y < 10 and 0 <= x < 6:
                        cell[y][x] = 1
                    else:
                        sys.exit("glyph U+%04X does not fit the 6x10 cell" % enc)
        cells[enc] = cell
    return cells


def text_glyph(cell):
    """The 11 bytes (column 1 first) of a 6x10 cell: cell row y in column
    11 - y, cell pixel x in bit 5 - x."""
    columns = [0] * 12
    for y in range(10):
        for x in range(6):
            if cell[y][x]:
                columns[11 - y] |= 1 << (5 - x)
    return columns[1:]


def line_glyph(arms):
    """The 11 bytes (column 1 first) of a line glyph with the given arms."""
    up, down, left, right = arms
    columns = [0] * 12
    for k in range(1, 12):
        if (down and k <= HORIZONTAL) or (up and k >= HORIZONTAL):
            columns[k] |= VERTICAL
    columns[HORIZONTAL] |= (LEFT_HALF if left else 0) | (RIGHT_HALF if right else 0)
    return columns[1:]


def drawing(columns):
    """The 11 lines of a glyph's drawing, column 11 first."""
    return ["".join("#" if columns[k] >> b & 1 else "." for b in range(7, -1, -1)) for k in range(10, -1, -1)]


def main():
    font = sys.argv[1] if len(sys.argv) > 1 else DEFAULT_FONT
    cells = read_bdf(bdf_text(font))
    out = [
        "# The glyphs of SIDEWAYS.DTA, made by scripts/glyphs-from-font.py: edit",
        "# the script, not this file; scripts/make-glyphs.sh turns it into the",
        "# glyph file. Each glyph stands upright as it reads on the turned paper:",
        "# 11 lines from dot column 11 (top) to dot column 1, 8 dots from bit 7",
        "# (left) to bit 0; '#' a dot. Glyphs 0-136 are code page 437 codes",
        "# 32-168 from the public-domain X11 misc fixed 6x10 face; 137-147 the",
        "# line glyphs, drawn by us.",
    ]
    number = 0
    for code in range(32, 169):
        ch = cp437_char(code)
        cp = ord(ch)
        if cp not in cells:
            sys.exit("the font has no glyph for code %d (U+%04X)" % (code, cp))
        out.append("")
        out.append("glyph %d code %d U+%04X" % (number, code, cp))
        out.extend(drawing(text_glyph(cells[cp])))
        number += 1
    for name, code, arms in LINE_GLYPHS:
        out.append("")
        out.append("glyph %d code %d U+%04X" % (number, code, ord(name)))
        out.extend(drawing(line_glyph(arms)))
        number += 1
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, "w", encoding="ascii", newline="\n") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
