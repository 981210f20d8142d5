# Writes the small picture fixtures of tests/data/pictures (python3 make_pictures.py <folder>).
import struct, sys, zlib, os
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)
def png(path, width, height, depth, colour, rows, palette=None):
    out = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, 0))
    if palette: out += chunk(b"PLTE", b"".join(bytes(c) for c in palette))
    raw = b"".join(b"\x00" + bytes(r) for r in rows)
    out += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    open(path, "wb").write(out)
def pack(values, depth):
    out, acc, bits = [], 0, 0
    for v in values:
        acc = (acc << depth) | v; bits += depth
        if bits == 8: out.append(acc); acc, bits = 0, 0
    if bits: out.append(acc << (8 - bits))
    return out
d = sys.argv[1]
# 1-bit grey: a checkerboard of 4-pixel squares.
png(os.path.join(d, "grey1.png"), 32, 32, 1, 0, [pack([((x // 4) + (y // 4)) % 2 for x in range(32)], 1) for y in range(32)])
# 2-bit grey: four bands of grey.
png(os.path.join(d, "grey2.png"), 32, 32, 2, 0, [pack([(x // 8) for x in range(32)], 2) for y in range(32)])
# 8-bit RGBA: red to blue across, opaque to clear down.
png(os.path.join(d, "rgba.png"), 32, 32, 8, 6, [sum([[255 - x * 8, 64, x * 8, 255 - y * 8] for x in range(32)], []) for y in range(32)])
# 8-bit RGB: a green square on yellow.
png(os.path.join(d, "rgb.png"), 64, 64, 8, 2, [sum([[0, 160, 0] if 16 <= x < 48 and 16 <= y < 48 else [255, 220, 0] for x in range(64)], []) for y in range(64)])
# 8-bit palette, 80 x 50: stripes of eight colours.
palette = [(0, 0, 0), (255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 0), (0, 255, 255), (255, 0, 255), (255, 255, 255)]
png(os.path.join(d, "palette.png"), 80, 50, 8, 3, [[(x // 10) for x in range(80)] for y in range(50)], palette)
# GIF, 40 x 30, four colours: a red cross on white with a blue and a green corner. The codes are
# written three bits wide, with a clear code every second pixel, so no table is needed to write it.
width, height = 40, 30
pixels = []
for y in range(height):
    for x in range(width):
        pixels.append(1 if (18 <= x < 22 or 13 <= y < 17) else 2 if x < 8 and y < 8 else 3 if x >= 32 and y >= 22 else 0)
codes, bits, nbits = [], 0, 0
stream = bytearray()
for i, p in enumerate(pixels):
    if i % 2 == 0: codes.append(4)
    codes.append(p)
codes.append(5)
for c in codes:
    bits |= c << nbits; nbits += 3
    while nbits >= 8:
        stream.append(bits & 0xff); bits >>= 8; nbits -= 8
if nbits: stream.append(bits & 0xff)
blocks = b"".join(bytes([len(stream[i:i + 255])]) + bytes(stream[i:i + 255]) for i in range(0, len(stream), 255))
gif = (b"GIF89a" + struct.pack("<HHBBB", width, height, 0x81, 0, 0) +
       bytes([255, 255, 255, 220, 0, 0, 0, 0, 200, 0, 150, 0]) +
       b"," + struct.pack("<HHHHB", 0, 0, width, height, 0) + b"\x02" + blocks + b"\x00;")
open(os.path.join(d, "cross.gif"), "wb").write(gif)
# Targa, 24 x 16, 8-bit colour-mapped, uncompressed, rows from the bottom: four bands of colour.
tga = struct.pack("<BBBHHBHHHHBB", 0, 1, 1, 0, 4, 24, 0, 0, 24, 16, 8, 0)
tga += bytes([0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 255, 255])  # red, green, blue, yellow as BGR
tga += bytes((x // 6) for y in range(16) for x in range(24))
open(os.path.join(d, "bands.tga"), "wb").write(tga)
