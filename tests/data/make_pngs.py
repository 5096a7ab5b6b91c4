#!/usr/bin/env python3
"""Writes the small pictures that the font, sheet and particle samples in this folder draw from.

Each glyph or frame rectangle a descriptor names is filled with ink, so a picture always matches
its descriptor. Only the standard library is used; the output is committed beside the samples:

    python3 tests/data/make_pngs.py
"""
import json
import pathlib
import re
import struct
import zlib

HERE = pathlib.Path(__file__).resolve().parent

# Colours for the rectangles of an RGBA picture, in turn; the rest stays transparent.
INKS = [(255, 255, 255, 255), (240, 80, 40, 255), (60, 200, 90, 255), (70, 110, 240, 255)]
GREY_INK = 200  # greyscale pages are black with ink of this level, as font tools write them

# The palette picture: index 0 is fully transparent and index 3 half transparent (tRNS chunk).
PALETTE = [(0, 0, 0), (255, 64, 0), (255, 200, 0), (128, 0, 0)]
PALETTE_ALPHA = [0, 255, 255, 128]


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def write_png(path, width, height, colour_type, rows, extra_chunks=b""):
    """rows: one bytes object per row, top first, already in the colour type's sample layout."""
    header = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    raw = b"".join(b"\x00" + row for row in rows)  # filter type 0 on every row
    data = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + extra_chunks +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
    path.write_bytes(data)


def fill(width, height, background, rectangles):
    """A grid of pixels with each (x, y, w, h, value) rectangle painted over the background."""
    grid = [[background] * width for _ in range(height)]
    for x, y, w, h, value in rectangles:
        for row in range(y, min(y + h, height)):
            for column in range(x, min(x + w, width)):
                grid[row][column] = value
    return grid


def write_rgba(path, width, height, rectangles):
    painted = [(x, y, w, h, INKS[i % len(INKS)]) for i, (x, y, w, h) in enumerate(rectangles)]
    grid = fill(width, height, (0, 0, 0, 0), painted)
    write_png(path, width, height, 6, [bytes(c for pixel in row for c in pixel) for row in grid])


def write_grey(path, width, height, rectangles):
    grid = fill(width, height, 0, [(x, y, w, h, GREY_INK) for x, y, w, h in rectangles])
    write_png(path, width, height, 0, [bytes(row) for row in grid])


def glyph_rectangles(font):
    """The (x, y, width, height) of every char line of a BMFont text descriptor."""
    rectangles = []
    for line in (HERE / "fonts" / font).read_text(encoding="utf-8").splitlines():
        if line.startswith("char "):
            values = dict(re.findall(r"(\w+)=(-?\d+)", line))
            rectangles.append(tuple(int(values[k]) for k in ("x", "y", "width", "height")))
    return rectangles


def frame_rectangles(sheet):
    """The texels of every frame of a sheet; a rotated frame lies on its side."""
    rectangles = []
    for frame in json.loads((HERE / "sheets" / sheet).read_text())["frames"]:
        r = frame["frame"]
        w, h = (r["h"], r["w"]) if frame["rotated"] else (r["w"], r["h"])
        rectangles.append((r["x"], r["y"], w, h))
    return rectangles


def write_flames(path):
    """Four 8 x 8 flames side by side in an indexed picture, the last with a half-transparent ember."""
    width, height = 32, 8
    rows = []
    for y in range(height):
        row = bytearray()
        for x in range(width):
            column = x % 8
            index = 0 if column in (0, 7) else (1 if y < 4 else 2)
            if x == 28 and y == 6:
                index = 3
            row.append(index)
        rows.append(bytes(row))
    palette = chunk(b"PLTE", bytes(c for colour in PALETTE for c in colour))
    transparency = chunk(b"tRNS", bytes(PALETTE_ALPHA))
    write_png(path, width, height, 3, rows, palette + transparency)


def main():
    fonts = HERE / "fonts"
    write_grey(fonts / "crlf_0.png", 32, 32, glyph_rectangles("crlf.fnt"))
    write_rgba(fonts / "hiero.png", 128, 16, glyph_rectangles("hiero.fnt"))
    write_rgba(fonts / "bmglyph.png", 32, 16, glyph_rectangles("bmglyph.txt"))
    write_rgba(fonts / "title-font.png", 48, 40, glyph_rectangles("windows-paths.fnt"))
    write_rgba(fonts / "unquoted-face.png", 40, 40, glyph_rectangles("unquoted-face.fnt"))
    write_rgba(fonts / "hand.png", 32, 32, glyph_rectangles("hand-edited.fnt"))

    sheets = HERE / "sheets"
    write_rgba(sheets / "trim-rotation.png", 64, 128, frame_rectangles("trim-rotation.json"))
    write_rgba(sheets / "walker.png", 64, 64, frame_rectangles("walker.json"))
    write_rgba(sheets / "plain.png", 64, 64, frame_rectangles("plain.json"))
    write_flames(sheets / "flame.png")

    particles = HERE / "particles"
    write_rgba(particles / "spark.png", 8, 8, [(2, 2, 4, 4)])
    write_rgba(particles / "bubble.png", 8, 8, [(1, 1, 6, 6)])
    write_rgba(particles / "flash.png", 16, 16, [(4, 4, 8, 8)])


if __name__ == "__main__":
    main()
