#!/usr/bin/env python3
"""Word binary fixtures of the project's own, made from corpus files (run from this folder):

    python3 make_fixtures.py [CORPUS_DIR]        # default: ../../../../shared/corpus

Each fixture is a compound file of one stream, "WordDocument", kept in consecutive sectors from
byte 1536 on (the tests patch fields of it in place)."""
import os
import struct
import sys


def read_compound_file(path):
    """The streams of a version-3 compound file, by name."""
    data = open(path, 'rb').read()
    sector_size = 1 << struct.unpack_from('<H', data, 30)[0]
    mini_size = 1 << struct.unpack_from('<H', data, 32)[0]
    fat_sectors, directory_start = struct.unpack_from('<I', data, 44)[0], struct.unpack_from('<I', data, 48)[0]
    mini_cutoff, mini_fat_start = struct.unpack_from('<II', data, 56)
    difat = struct.unpack_from('<109I', data, 76)
    sector = lambda i: data[512 + i * sector_size:512 + (i + 1) * sector_size]
    fat = []
    for s in difat[:fat_sectors]:
        fat += struct.unpack('<%dI' % (sector_size // 4), sector(s))

    def chain(s):
        while s < 0xFFFFFFFA:
            yield s
            s = fat[s]

    directory = b''.join(sector(s) for s in chain(directory_start))
    entries = []
    for i in range(len(directory) // 128):
        e = directory[i * 128:(i + 1) * 128]
        name = e[:max(struct.unpack_from('<H', e, 64)[0] - 2, 0)].decode('utf-16le')
        start, size = struct.unpack_from('<IQ', e, 116)
        entries.append((name, e[66], start, size & 0xFFFFFFFF))
    mini_stream = b''.join(sector(s) for s in chain(entries[0][2]))
    mini_fat = []
    if mini_fat_start < 0xFFFFFFFA:
        for s in chain(mini_fat_start):
            mini_fat += struct.unpack('<%dI' % (sector_size // 4), sector(s))
    streams = {}
    for name, kind, start, size in entries:
        if kind != 2:
            continue
        if size < mini_cutoff:
            out, s = b'', start
            while s < 0xFFFFFFFA:
                out += mini_stream[s * mini_size:(s + 1) * mini_size]
                s = mini_fat[s]
        else:
            out = b''.join(sector(s) for s in chain(start))
        streams[name] = out[:size]
    return streams


def write_word_file(path, stream):
    """A compound file of 512-byte sectors: header, one FAT sector, one directory sector, then the
    WordDocument stream (at least 4096 bytes, so that it stands outside the mini stream)."""
    stream = stream + b'\0' * ((4096 - len(stream)) if len(stream) < 4096 else -len(stream) % 512)
    count = len(stream) // 512
    header = bytearray(512)
    header[0:8] = bytes.fromhex('D0CF11E0A1B11AE1')
    struct.pack_into('<HHHHH', header, 24, 0x3E, 3, 0xFFFE, 9, 6)
    struct.pack_into('<IIIIIIIII', header, 40, 0, 1, 1, 0, 4096, 0xFFFFFFFE, 0, 0xFFFFFFFE, 0)
    struct.pack_into('<I', header, 76, 0)
    for i in range(1, 109):
        struct.pack_into('<I', header, 76 + 4 * i, 0xFFFFFFFF)
    fat = [0xFFFFFFFD, 0xFFFFFFFE] + [3 + i for i in range(count - 1)] + [0xFFFFFFFE]
    fat += [0xFFFFFFFF] * (128 - len(fat))

    def entry(name, kind, child, start, size):
        e = bytearray(128)
        encoded = (name + '\0').encode('utf-16le')
        e[:len(encoded)] = encoded
        struct.pack_into('<HBB', e, 64, len(encoded), kind, 1)
        struct.pack_into('<III', e, 68, 0xFFFFFFFF, 0xFFFFFFFF, child)
        struct.pack_into('<IQ', e, 116, start, size)
        return bytes(e)

    directory = bytearray(entry('Root Entry', 5, 1, 0xFFFFFFFE, 0) + entry('WordDocument', 2, 0xFFFFFFFF, 2, len(stream))
                          + b'\0' * 256)
    for k in (2, 3):
        struct.pack_into('<III', directory, k * 128 + 68, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF)
    with open(path, 'wb') as out:
        out.write(bytes(header) + struct.pack('<128I', *fat) + bytes(directory) + stream)


def word6_cyrillic(corpus):
    """Word95.doc (a Word 6/95 file) with Russian text in code page 1251 in place of its first
    line, a standard font (font 0) of the Cyrillic set (204), and no font named by any run or
    style: sprmCFtc left out of the property page's runs and turned into a second sprmCHps in the
    styles."""
    word = bytearray(read_compound_file(os.path.join(corpus, 'doc', 'Word95.doc'))['WordDocument'])
    u32 = lambda at: struct.unpack_from('<I', word, at)[0]
    text = 'Съешь же ещё этих мягких булок, да выпей-ка'.encode('cp1251')
    fc_min = u32(0x18)
    assert word[fc_min:fc_min + len(text)] == b'The quick brown fox jumps over the lazy dog'
    word[fc_min:fc_min + len(text)] = text
    fonts = u32(0xD0)
    word[fonts + 2 + 4] = 204
    page = 2 * 512  # the one CHPX page
    runs = word[page + 511]
    no_font = bytes.fromhex('5d0000')
    for i in range(runs):
        at = page + 4 * (runs + 1) + i
        offset = 2 * word[at]
        if offset == 0:
            continue
        grpprl = bytes(word[page + offset + 1:page + offset + 1 + word[page + offset]])
        if grpprl == no_font:
            word[at] = 0
        elif grpprl.endswith(no_font):
            word[page + offset] -= len(no_font)
    fc, lcb = u32(0x60), u32(0x64)
    sheet = bytes(word[fc:fc + lcb])
    sheet = sheet.replace(bytes.fromhex('62005d0400631800'), bytes.fromhex('6200631800631800'))
    sheet = sheet.replace(bytes.fromhex('5d0500631c00'), bytes.fromhex('631c00631c00'))
    word[fc:fc + lcb] = sheet
    return bytes(word)


if __name__ == '__main__':
    corpus = sys.argv[1] if len(sys.argv) > 1 else os.path.join('..', '..', '..', '..', 'shared', 'corpus')
    write_word_file('word6-cyrillic.doc', word6_cyrillic(corpus))
