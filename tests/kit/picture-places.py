#!/usr/bin/env python3
"""Pictures found pixel for pixel in a browser's screenshot, for the check of
the kit's results.html (check-results-page.sh).

  picture-places.py SCREENSHOT PICTURE...  a line "X Y" for each picture, where
                                           its top left corner is, or "-"

The pictures are looked for in the order given, as a page shows them: each
after the one found before it (lower, or as high and further right), so
that two pictures alike are not both found in one place.
  picture-places.py --red PICTURE          how many of its pixels are pure red

The images are read through ImageMagick (convert ... ppm:-), which
tools/deps installs; a picture shown at its own size in sRGB comes out of
the browser with the same bytes."""
import subprocess
import sys


def read(path):
    """(width, height, rows of RGB bytes) of any image ImageMagick reads;
    nothing for a file that is not there or no image."""
    done = subprocess.run(["convert", path, "-depth", "8", "ppm:-"], check=False,
                          stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=60)
    if done.returncode != 0 or not done.stdout.startswith(b"P6"):
        return None
    data = done.stdout
    fields, at = [], 0
    while len(fields) < 4:  # P6 width height maxval, between whitespace
        while data[at:at + 1].isspace():
            at += 1
        start = at
        while not data[at:at + 1].isspace():
            at += 1
        fields.append(data[start:at])
    width, height = int(fields[1]), int(fields[2])
    at += 1
    stride = 3 * width
    return width, height, [data[at + y * stride:at + (y + 1) * stride] for y in range(height)]


def place(shot, picture, after):
    """The top left corner of the first place after `after` (x, y) where
    `picture` is in `shot`."""
    _, shot_height, shot_rows = shot
    width, height, rows = picture
    if height == 0 or width == 0:
        return None
    # The row with the most colours finds the fewest false starts.
    anchor = max(range(height), key=lambda y: len({rows[y][i:i + 3] for i in range(0, 3 * width, 3)}))
    for y in range(after[1] + anchor, shot_height - (height - anchor) + 1):
        top = y - anchor
        start = 3 * (after[0] + 1) if top == after[1] else 0
        found = shot_rows[y].find(rows[anchor], start)
        while found >= 0:
            if found % 3 == 0 and all(
                    shot_rows[top + i][found:found + 3 * width] == rows[i] for i in range(height)):
                return found // 3, top
            found = shot_rows[y].find(rows[anchor], found + 1)
    return None


def main(argv):
    if len(argv) == 3 and argv[1] == "--red":
        width, _, rows = read(argv[2]) or (0, 0, [])
        print(sum(row[i:i + 3] == b"\xff\x00\x00" for row in rows for i in range(0, 3 * width, 3)))
        return 0
    if len(argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    shot = read(argv[1])
    if not shot:
        print("cannot read the screenshot " + argv[1], file=sys.stderr)
        return 1
    after = (-1, 0)
    for path in argv[2:]:
        picture = read(path)
        found = picture and place(shot, picture, after)
        print("%d %d" % found if found else "-")
        after = found or after
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
