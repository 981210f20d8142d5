"""Writes a PNG from rows of pixels: (r, g, b) tuples give a colour picture, (r, g, b, a) tuples
one with transparency. Shared by the scripts that draw the pictures in resources/PNG."""
import struct
import zlib


def write_png(path, rows):
    height, width = len(rows), len(rows[0])
    channels = len(rows[0][0])
    raw = b"".join(b"\x00" + bytes(c for p in row for c in p) for row in rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    colour_type = 6 if channels == 4 else 2
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as out:
        out.write(png)
