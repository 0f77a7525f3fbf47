#!/usr/bin/env python3
"""Writes Windows bitmap files for tests, fuzzing and the sample test.

  make-bmp.py kinds DIR                  one small file of every kind the reader takes
  make-bmp.py picture WIDTH HEIGHT PATH  a 24-bit picture: four coloured quarters
                                         and a black frame, easy to recognise in print
"""
import os
import struct
import sys


def bmp(width, height, bits, rows, palette=(), file_header=True, old_header=False,
        compression=0, clr_used=0, size_image=None):
    """rows: the pixel data as it goes in the file (bottom row first)."""
    table = b"".join(struct.pack("<BBB", c & 0xFF, c >> 8 & 0xFF, c >> 16) + (b"" if old_header else b"\0")
                     for c in palette)
    if old_header:
        info = struct.pack("<IHHHH", 12, width, height, 1, bits)
    else:
        info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, compression,
                           len(rows) if size_image is None else size_image, 2835, 2835, clr_used, 0)
    head = b""
    if file_header:
        offset = 14 + len(info) + len(table)
        head = b"BM" + struct.pack("<IHHI", offset + len(rows), 0, 0, offset)
    return head + info + table + rows


def packed_rows(width, height, bits, pixel):
    """pixel(x, y) with y from the top: an index, or (r, g, b) at 24 bits."""
    stride = (width * bits + 31) // 32 * 4
    out = b""
    for y in reversed(range(height)):
        row = bytearray(stride)
        for x in range(width):
            v = pixel(x, y)
            if bits == 24:
                row[x * 3:x * 3 + 3] = bytes((v[2], v[1], v[0]))
            elif bits == 8:
                row[x] = v
            elif bits == 4:
                row[x // 2] |= v << (0 if x % 2 else 4)
            else:
                row[x // 8] |= v << (7 - x % 8)
        out += bytes(row)
    return out


def quarters(width, height):
    def pixel(x, y):
        if x in (0, width - 1) or y in (0, height - 1):
            return (0, 0, 0)
        left, top = x < width // 2, y < height // 2
        return {(True, True): (220, 30, 30), (False, True): (30, 160, 30),
                (True, False): (30, 60, 220), (False, False): (240, 200, 20)}[(left, top)]
    return pixel


def kinds():
    w, h = 7, 5
    grey = [0x111111 * i for i in range(16)]
    grey256 = [0x010101 * i for i in range(256)]
    yield "24bit.bmp", bmp(w, h, 24, packed_rows(w, h, 24, quarters(w, h)))
    for bits, palette in ((1, [0x000000, 0xFFFFFF]), (4, grey), (8, grey256)):
        rows = packed_rows(w, h, bits, lambda x, y: (x + y) % len(palette))
        yield "%dbit.bmp" % bits, bmp(w, h, bits, rows, palette)
        yield "%dbit-bare.bmp" % bits, bmp(w, h, bits, rows, palette, file_header=False)
        yield "%dbit-old.bmp" % bits, bmp(w, h, bits, rows, palette, old_header=True)
        yield "%dbit-size0.bmp" % bits, bmp(w, h, bits, rows, palette, size_image=0)
    rows = packed_rows(w, h, 8, lambda x, y: (x + y) % 4)
    yield "8bit-4colours.bmp", bmp(w, h, 8, rows, grey[:4], clr_used=4)
    rows = packed_rows(w, h, 24, quarters(w, h))
    yield "24bit-old.bmp", bmp(w, h, 24, rows, old_header=True)
    yield "24bit-table.bmp", bmp(w, h, 24, rows, [0xFF0000, 0x00FF00], clr_used=2)
    # Runs, an end of line, an absolute run, a move, the end mark.
    rle8 = bytes([4, 1, 0, 0, 0, 3, 1, 2, 3, 0, 0, 2, 1, 1, 2, 2, 0, 1])
    yield "rle8.bmp", bmp(w, h, 8, rle8, grey[:4], compression=1, clr_used=4)
    rle4 = bytes([5, 0x12, 0, 0, 0, 3, 0x30, 0x10, 0, 2, 1, 1, 3, 0x21, 0, 1])
    yield "rle4.bmp", bmp(w, h, 4, rle4, grey[:4], compression=2, clr_used=4)


def main(argv):
    if len(argv) == 3 and argv[1] == "kinds":
        os.makedirs(argv[2], exist_ok=True)
        for name, data in kinds():
            with open(os.path.join(argv[2], name), "wb") as f:
                f.write(data)
        return 0
    if len(argv) == 5 and argv[1] == "picture":
        w, h = int(argv[2]), int(argv[3])
        with open(argv[4], "wb") as f:
            f.write(bmp(w, h, 24, packed_rows(w, h, 24, quarters(w, h))))
        return 0
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
