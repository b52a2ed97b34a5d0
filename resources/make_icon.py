#!/usr/bin/env python3
"""Draws Motrelle's icon: an arrow pointer with click ripples, blue on transparent.

Writes icon.png (256 x 256) and icon.ico (16, 24, 32, 48 as 32-bit bitmaps, 256 as PNG) next to
this script. Standard library only. Each size is drawn from the same shapes at its own scale with
distance-based antialiasing, so the small sizes stay crisp instead of being shrunk from 256.
"""

import math
import os
import struct
import zlib

BLUE = (0x3B, 0x8E, 0xD0)
DARK_BLUE = (0x24, 0x5F, 0x93)
WHITE = (0xFF, 0xFF, 0xFF)

# Shapes live on a 256-unit canvas.
TIP = (106.0, 80.0)
# Arrow pointer outline, relative to its tip, in cursor units (scaled below).
ARROW = [(0, 0), (0, 17.5), (4.2, 13.6), (7.2, 20.4), (10.0, 19.2), (7.1, 12.5), (12.6, 12.5)]
ARROW_SCALE = 7.7
# Ripples: arcs around the tip on the side away from the pointer's body.
RIPPLES = [(32.0, 9.0), (56.0, 8.0)]  # (radius, stroke width)
# Small sizes keep one ripple: two would merge into a blur.
SMALL_RIPPLES = [(50.0, 8.0)]
RIPPLE_FROM, RIPPLE_TO = math.radians(160), math.radians(290)


def arrow_polygon():
    return [(TIP[0] + x * ARROW_SCALE, TIP[1] + y * ARROW_SCALE) for x, y in ARROW]


def segment_distance(p, a, b):
    ax, ay = a
    dx, dy = b[0] - ax, b[1] - ay
    t = ((p[0] - ax) * dx + (p[1] - ay) * dy) / (dx * dx + dy * dy)
    t = max(0.0, min(1.0, t))
    return math.hypot(p[0] - ax - t * dx, p[1] - ay - t * dy)


def inside(p, poly):
    x, y = p
    result = False
    for (x1, y1), (x2, y2) in zip(poly, poly[1:] + poly[:1]):
        if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
            result = not result
    return result


def polygon_distance(p, poly):
    """Signed distance to the polygon's edge: negative inside."""
    d = min(segment_distance(p, a, b) for a, b in zip(poly, poly[1:] + poly[:1]))
    return -d if inside(p, poly) else d


def arc_distance(p, radius, width):
    """Distance to a stroked arc with round caps around the tip."""
    dx, dy = p[0] - TIP[0], p[1] - TIP[1]
    angle = math.atan2(dy, dx) % (2 * math.pi)
    if RIPPLE_FROM <= angle <= RIPPLE_TO:
        return abs(math.hypot(dx, dy) - radius) - width / 2
    ends = [(TIP[0] + radius * math.cos(a), TIP[1] + radius * math.sin(a))
            for a in (RIPPLE_FROM, RIPPLE_TO)]
    return min(math.hypot(p[0] - ex, p[1] - ey) for ex, ey in ends) - width / 2


def coverage(distance, pixel):
    """Share of a pixel covered by a shape whose edge is `distance` canvas units away."""
    return max(0.0, min(1.0, 0.5 - distance / pixel))


def over(dst, colour, alpha):
    """Composites `colour` at `alpha` over the premultiplied-free RGBA pixel `dst`."""
    r, g, b, a = dst
    out_a = alpha + a * (1 - alpha)
    if out_a <= 0:
        return (0.0, 0.0, 0.0, 0.0)
    mix = [(c * alpha + d * a * (1 - alpha)) / out_a for c, d in zip(colour, (r, g, b))]
    return (mix[0], mix[1], mix[2], out_a)


def render(size):
    pixel = 256.0 / size
    poly = arrow_polygon()
    # Strokes never get thinner than about a pixel and a half, so 16 px stays legible.
    halo = max(7.0, 0.8 * pixel)
    border = max(4.0, 0.6 * pixel)
    ripples = RIPPLES if size > 24 else SMALL_RIPPLES
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            p = ((x + 0.5) * pixel, (y + 0.5) * pixel)
            px = (0.0, 0.0, 0.0, 0.0)
            for radius, width in ripples:
                px = over(px, BLUE, coverage(arc_distance(p, radius, max(width, 1.3 * pixel)), pixel))
            d = polygon_distance(p, poly)
            px = over(px, WHITE, coverage(d - halo, pixel))
            px = over(px, DARK_BLUE, coverage(d - border, pixel))
            px = over(px, BLUE, coverage(d, pixel))
            row.append(tuple(int(round(c)) for c in px[:3]) + (int(round(px[3] * 255)),))
        rows.append(row)
    return rows


def png_bytes(rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    height, width = len(rows), len(rows[0])
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def bmp_entry(rows):
    """A 32-bit icon image: BITMAPINFOHEADER (double height), BGRA bottom-up, AND mask."""
    size = len(rows)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = b"".join(bytes((b, g, r, a)) for row in reversed(rows) for r, g, b, a in row)
    mask_stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(rows):
        bits = bytearray(mask_stride)
        for x, px in enumerate(row):
            if px[3] == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + pixels + bytes(mask)


def ico_bytes(images):
    """images: list of (size, encoded image)."""
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    entries, blobs = b"", b""
    for size, blob in images:
        dim = 0 if size >= 256 else size
        entries += struct.pack("<BBBBHHII", dim, dim, 0, 0, 1, 32, len(blob), offset)
        offset += len(blob)
        blobs += blob
    return directory + entries + blobs


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    big = png_bytes(render(256))
    with open(os.path.join(here, "icon.png"), "wb") as f:
        f.write(big)
    images = [(s, bmp_entry(render(s))) for s in (16, 24, 32, 48)] + [(256, big)]
    with open(os.path.join(here, "icon.ico"), "wb") as f:
        f.write(ico_bytes(images))


if __name__ == "__main__":
    main()
