#!/usr/bin/env python3
"""Draws the program's icon, a thermometer, at each size it ships in and
writes thermometer.ico: every size drawn on its own pixel grid (the glass's
outline, the scale's marks and the column are whole pixels at every size,
only the bulb's round edge is shaded, from 40 px on), so no size is another scaled.

Sizes 16 to 64 are 32-bit BMP entries, which every Windows from XP reads;
256 is PNG, which Vista on reads and XP never asks for.

  make-icon.py OUT.ico          writes the icon
  make-icon.py --check ICO      exit 1 unless ICO is what this draws
"""
import struct
import sys
import zlib

SIZES = (16, 20, 24, 32, 40, 48, 64, 256)
PNG_FROM = 256

OUTLINE = (0x5A, 0x5A, 0x5A)
GLASS = (0xEB, 0xF0, 0xF5)
MERCURY = (0xD2, 0x1E, 0x1E)

# Samples per pixel and axis, for the bulb's edge: from 40 px on it is
# shaded; below, a shaded edge is a blur, so each pixel is in or out.
SHADED_FROM = 40
SAMPLES = 4


def whole(value):
    """Rounds half up, the same on every Python."""
    return int(value + 0.5)


def even(value):
    """The nearest even whole number, so a shape centres on the grid."""
    return 2 * whole(value / 2)


class Thermometer:
    """The shapes at size n, in pixels from the top left corner."""

    def __init__(self, n):
        self.stroke = max(1, whole(n / 32))
        margin = max(1, whole(n / 32))
        tube = even(n / 4)
        self.tube_left = (n - tube) // 2
        self.tube_right = self.tube_left + tube
        self.top = max(1, whole(n / 16))
        bulb = even(n * 7 / 16)
        self.radius = bulb / 2
        self.centre_x = n / 2
        self.centre_y = n - margin - self.radius
        # Four marks an eighth of the side apart; the column reaches the third.
        self.marks = [self.top + whole(n * k / 8) for k in range(1, 5)]
        self.mark_length = max(2, whole(n * 3 / 32))
        self.column_top = self.marks[2]

    def in_disc(self, x, y, inset):
        r = self.radius - inset
        return (x - self.centre_x) ** 2 + (y - self.centre_y) ** 2 <= r * r

    def in_tube(self, x, y, inset):
        # Open at the top, as the glass is drawn seen from the front.
        return (self.tube_left + inset <= x < self.tube_right - inset and
                self.top <= y < self.centre_y)

    def in_mark(self, x, y):
        return any(self.tube_right <= x < self.tube_right + self.mark_length and
                   mark <= y < mark + self.stroke for mark in self.marks)

    def colour_at(self, x, y):
        """The colour at a point, or None where the icon is transparent."""
        s = self.stroke
        if self.in_tube(x, y, s) or self.in_disc(x, y, s):
            return MERCURY if y >= self.column_top else GLASS
        if self.in_tube(x, y, 0) or self.in_disc(x, y, 0) or self.in_mark(x, y):
            return OUTLINE
        return None


def draw(n):
    """Rows of (r, g, b, a), top row first."""
    shape = Thermometer(n)
    samples = SAMPLES if n >= SHADED_FROM else 1
    rows = []
    for py in range(n):
        row = []
        for px in range(n):
            total = [0, 0, 0]
            covered = 0
            for sy in range(samples):
                for sx in range(samples):
                    colour = shape.colour_at(px + (sx + 0.5) / samples,
                                              py + (sy + 0.5) / samples)
                    if colour:
                        covered += 1
                        total = [t + c for t, c in zip(total, colour)]
            if covered:
                row.append(tuple(whole(t / covered) for t in total) +
                           (whole(255 * covered / samples**2),))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return rows


def bmp_entry(rows):
    """A 32-bit BMP icon image: header, colours bottom-up, AND mask."""
    n = len(rows)
    header = struct.pack("<IiiHHIIiiII", 40, n, 2 * n, 1, 32, 0, 0, 0, 0, 0, 0)
    colours = b"".join(bytes((b, g, r, a)) for row in reversed(rows) for (r, g, b, a) in row)
    stride = (n + 31) // 32 * 4
    mask = bytearray()
    for row in reversed(rows):
        line = bytearray(stride)
        for x, pixel in enumerate(row):
            if pixel[3] == 0:
                line[x // 8] |= 0x80 >> (x % 8)
        mask += line
    return header + colours + bytes(mask)


def png_entry(rows):
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    n = len(rows)
    raw = b"".join(b"\0" + b"".join(bytes(p) for p in row) for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", n, n, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def icon():
    images = [png_entry(draw(n)) if n >= PNG_FROM else bmp_entry(draw(n)) for n in SIZES]
    directory = struct.pack("<HHH", 0, 1, len(SIZES))
    offset = 6 + 16 * len(SIZES)
    for n, image in zip(SIZES, images):
        side = n if n < 256 else 0
        directory += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    return directory + b"".join(images)


def main(args):
    data = icon()
    if len(args) == 2 and args[0] == "--check":
        with open(args[1], "rb") as f:
            same = f.read() == data
        print(("PASS " if same else "FAIL ") + args[1] + " is what app/make-icon.py draws")
        return 0 if same else 1
    if len(args) != 1:
        print(__doc__)
        return 2
    with open(args[0], "wb") as f:
        f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
