import zlib, struct, sys
out = sys.argv[1]
def png(name, rows, palette):
    h = len(rows); w = len(rows[0])
    raw = b''
    for r in rows:
        raw += b'\x00'
        for ch in r:
            raw += bytes(palette[ch])
    def chunk(t, d):
        c = struct.pack('>I', len(d)) + t + d
        return c + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
    data = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0)) \
        + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b'')
    open(f'{out}/{name}.png', 'wb').write(data)
first = ["#########",
         "#.......#",
         "#.......#",
         "#.......#",
         " #.....# ",
         "  #...#  ",
         "   #.#   ",
         "    #    "]
tri = ["    #    ",
       "   #.#   ",
       "  #...#  ",
       " #.....# ",
       "#.......#",
       "#.......#",
       "#.......#",
       "#########"]
box = ["#########",
       "#.......#",
       "#.......#",
       "#.......#",
       "#.......#",
       "#########"]
normal = {'#': (0, 0, 0, 255), '.': (192, 192, 192, 255), ' ': (0, 0, 0, 0)}
grey = {'#': (128, 128, 128, 255), '.': (212, 208, 200, 255), ' ': (0, 0, 0, 0)}
for suffix, pal in (('', normal), ('G', grey)):
    png('RLR1' + suffix, first, pal)
    png('RLR2' + suffix, tri, pal)
    png('RLR3' + suffix, box, pal)
