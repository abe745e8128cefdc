#!/usr/bin/env python3
"""Draws the program's icon and writes it as a Windows .ico file.

The picture: a door in the app's secondary colour, framed in white, on the
app's dark surface colour, with a keypad light beside it and signal arcs for
the panels it talks to. Shapes are drawn from their geometry at every size
(4x4 samples per pixel), so small images stay crisp and nothing is scaled down.

Images, as the window class's icon group expects them: 256x256 at 32 bits per
pixel; 48, 32 and 16 pixels square at 4, 8 and 32 bits per pixel. Every image
is an uncompressed DIB with its AND mask.

usage: make_icon.py OUT.ico
"""

import math
import struct
import sys

SURFACE = (0x28, 0x2B, 0x40)
SECONDARY = (0x79, 0x2E, 0x53)
WHITE = (0xFF, 0xFF, 0xFF)
LIGHT = (0x4C, 0xD9, 0x64)

SIZES = [(256, 32), (48, 4), (48, 8), (48, 32), (32, 4), (32, 8), (32, 32), (16, 4), (16, 8), (16, 32)]


def rounded_rect(x, y, left, top, right, bottom, radius):
    """Signed distance from (x, y) to a rounded rectangle (negative inside)."""
    cx, cy = (left + right) / 2, (top + bottom) / 2
    hx, hy = (right - left) / 2 - radius, (bottom - top) / 2 - radius
    qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - radius


def arched_door(x, y, left, top, right, bottom):
    """Signed distance to a door whose top is a half circle."""
    radius = (right - left) / 2
    cx = (left + right) / 2
    spring = top + radius
    if y < spring:
        return math.hypot(x - cx, y - spring) - radius
    return max(left - x, x - right, y - bottom)


def arc(x, y, cx, cy, radius, width, start, end):
    """Distance to a stroked arc between two angles (radians, y down)."""
    angle = math.atan2(y - cy, x - cx)
    if start <= angle <= end:
        return abs(math.hypot(x - cx, y - cy) - radius) - width / 2
    ends = [(cx + radius * math.cos(a), cy + radius * math.sin(a)) for a in (start, end)]
    return min(math.hypot(x - ex, y - ey) for ex, ey in ends) - width / 2


def shade(x, y):
    """Colour and opacity of the picture at (x, y) in the unit square."""
    if rounded_rect(x, y, 0.03, 0.03, 0.97, 0.97, 0.2) > 0:
        return (0, 0, 0, 0.0)
    colour = SURFACE
    frame = arched_door(x, y, 0.20, 0.16, 0.60, 0.86)
    if frame <= 0:
        colour = WHITE
    if arched_door(x, y, 0.26, 0.22, 0.54, 0.86) <= 0:
        colour = SECONDARY
    if math.hypot(x - 0.49, y - 0.56) <= 0.035:
        colour = WHITE
    if rounded_rect(x, y, 0.70, 0.60, 0.84, 0.80, 0.03) <= 0:
        colour = LIGHT
    for radius in (0.08, 0.16):
        if arc(x, y, 0.77, 0.52, radius, 0.045, -2.4, -0.75) <= 0:
            colour = WHITE
    return (*colour, 1.0)


def render(size, samples=4):
    """RGBA rows (top first) of the picture at size x size, supersampled."""
    rows = []
    n = samples
    for py in range(size):
        row = []
        for px in range(size):
            r = g = b = a = 0.0
            for sy in range(n):
                for sx in range(n):
                    cr, cg, cb, ca = shade((px + (sx + 0.5) / n) / size, (py + (sy + 0.5) / n) / size)
                    r += cr * ca
                    g += cg * ca
                    b += cb * ca
                    a += ca
            if a > 0:
                row.append((round(r / a), round(g / a), round(b / a), round(255 * a / (n * n))))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return rows


def vga_palette():
    """The 16 colours of the standard 4-bit palette."""
    base = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
            (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255),
            (255, 0, 255), (0, 255, 255), (255, 255, 255)]
    return base


def cube_palette():
    """A 256-colour palette: the 6x6x6 colour cube, then 40 greys."""
    levels = [0, 51, 102, 153, 204, 255]
    palette = [(r, g, b) for r in levels for g in levels for b in levels]
    palette += [(round(i * 255 / 39),) * 3 for i in range(40)]
    return palette


def nearest(palette, colour):
    return min(range(len(palette)), key=lambda i: sum((p - c) ** 2 for p, c in zip(palette[i], colour)))


def row_stride(bits):
    return ((bits + 31) // 32) * 4


def dib(size, bpp, rows):
    """One icon image: header, palette, colour bits and AND mask, bottom-up."""
    palette = vga_palette() if bpp == 4 else cube_palette() if bpp == 8 else []
    colours = bytearray()
    mask = bytearray()
    cache = {}
    for row in reversed(rows):
        line = bytearray()
        mask_bits = 0
        mask_line = bytearray()
        nibble = None
        for x, (r, g, b, a) in enumerate(row):
            transparent = a < 128
            if bpp == 32:
                line += bytes((b, g, r, a))
            else:
                key = (r, g, b)
                if key not in cache:
                    cache[key] = nearest(palette, key)
                index = 0 if transparent else cache[key]
                if bpp == 8:
                    line.append(index)
                elif nibble is None:
                    nibble = index
                else:
                    line.append(nibble << 4 | index)
                    nibble = None
            mask_bits = mask_bits << 1 | (1 if transparent else 0)
            if x % 8 == 7:
                mask_line.append(mask_bits)
                mask_bits = 0
        if nibble is not None:
            line.append(nibble << 4)
        if size % 8:
            mask_line.append(mask_bits << (8 - size % 8))
        line += bytes(row_stride(size * bpp) - len(line))
        mask_line += bytes(row_stride(size) - len(mask_line))
        colours += line
        mask += mask_line
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, bpp, 0, len(colours) + len(mask), 0, 0, 0, 0)
    table = b''.join(bytes((b, g, r, 0)) for r, g, b in palette)
    return header + table + bytes(colours) + bytes(mask)


def icon(images):
    """The .ico file: directory, then the images in the same order."""
    out = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    body = b''
    for size, bpp, data in images:
        side = 0 if size == 256 else size
        colour_count = 16 if bpp == 4 else 0
        out += struct.pack('<BBBBHHII', side, side, colour_count, 0, 1, bpp, len(data), offset + len(body))
        body += data
    return out + body


def main():
    if len(sys.argv) != 2:
        sys.exit('usage: make_icon.py OUT.ico')
    pictures = {}
    images = []
    for size, bpp in SIZES:
        if size not in pictures:
            pictures[size] = render(size)
        images.append((size, bpp, dib(size, bpp, pictures[size])))
    with open(sys.argv[1], 'wb') as out:
        out.write(icon(images))


if __name__ == '__main__':
    main()
