#!/usr/bin/env python3
# Writes the fuzz targets' own seed files into fuzz/seeds/<target>/ (run from the project folder:
# python3 fuzz/seeds/make_seeds.py fuzz/seeds), and with --pcd FOLDER the two Photo CD packs
# (1.3 MB each, made when scripts/fuzz runs rather than kept in the repository).
import os
import struct
import zlib
import sys


def write(folder, name, data):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as out:
        out.write(data if isinstance(data, bytes) else data.encode("utf-8"))


def wmf_record(function, *params):
    body = b"".join(struct.pack("<h", p) for p in params)
    return struct.pack("<IH", 3 + len(params), function) + body


def wmf(placeable):
    records = b"".join([
        wmf_record(0x020B, 0, 0),                  # SETWINDOWORG
        wmf_record(0x020C, 50, 100),               # SETWINDOWEXT
        wmf_record(0x02FC, 0, 0x00FF, 0x0000, 0),  # CREATEBRUSHINDIRECT red
        wmf_record(0x012D, 0),                     # SELECTOBJECT
        wmf_record(0x02FA, 0, 1, 0, 0x0000, 0x00FF),  # CREATEPENINDIRECT
        wmf_record(0x012D, 1),
        wmf_record(0x041B, 40, 60, 5, 5),          # RECTANGLE
        wmf_record(0x0418, 45, 95, 10, 50),        # ELLIPSE
        wmf_record(0x0324, 3, 0, 0, 20, 40, 40, 0),  # POLYGON
        wmf_record(0x0521, 2, 0x6948, 10, 10),     # TEXTOUT "Hi"
        wmf_record(0x00F0, 0),                     # DELETEOBJECT
        wmf_record(0x0000),                        # EOF
    ])
    words = (18 + len(records)) // 2
    header = struct.pack("<HHHIHIH", 1, 9, 0x0300, words, 2, 7, 0)
    if not placeable:
        return header + records
    head = struct.pack("<IHhhhhHI", 0x9AC6CDD7, 0, 0, 0, 100, 50, 1440, 0)
    checksum = 0
    for (word,) in struct.iter_unpack("<H", head):
        checksum ^= word
    return head + struct.pack("<H", checksum) + header + records


def emf():
    def rec(kind, payload):
        return struct.pack("<II", kind, 8 + len(payload)) + payload
    body = b"".join([
        rec(39, struct.pack("<IIi", 0, 0x0000FF, 0)),       # CREATEBRUSHINDIRECT (index 1)
        rec(37, struct.pack("<I", 1)),                      # SELECTOBJECT
        rec(43, struct.pack("<iiii", 5, 5, 60, 40)),        # RECTANGLE
        rec(42, struct.pack("<iiii", 50, 10, 95, 45)),      # ELLIPSE
        rec(27, struct.pack("<ii", 0, 0)),                  # MOVETOEX
        rec(54, struct.pack("<ii", 99, 49)),                # LINETO
        rec(14, struct.pack("<III", 0, 16, 20)),            # EOF
    ])
    size = 88 + len(body)
    header = struct.pack("<II", 1, 88) + struct.pack("<iiii", 0, 0, 100, 50) + struct.pack("<iiii", 0, 0, 2646, 1323)
    header += struct.pack("<IIIIHHIIIii", 0x464D4520, 0x10000, size, 8, 2, 0, 0, 0, 0, 1024, 768)
    header += struct.pack("<ii", 320, 240)
    return header + body


def cf_html(page, url=""):
    header = ("Version:0.9\r\nStartHTML:{:010d}\r\nEndHTML:{:010d}\r\nStartFragment:{:010d}\r\n"
              "EndFragment:{:010d}\r\n")
    extra = "SourceURL:" + url + "\r\n" if url else ""
    start = len(header.format(0, 0, 0, 0)) + len(extra)
    data = page.encode("utf-8")
    frag_start = data.find(b"<!--StartFragment-->")
    frag_end = data.find(b"<!--EndFragment-->")
    frag_start = start + (frag_start + len("<!--StartFragment-->") if frag_start >= 0 else 0)
    frag_end = start + (frag_end if frag_end >= 0 else len(data))
    return (header.format(start, start + len(data), frag_start, frag_end) + extra).encode("ascii") + data


def file_group(flags, name):
    descriptor = struct.pack("<I", flags) + bytes(16 + 8 + 8 + 4 + 8 + 8 + 8 + 4 + 4)
    return struct.pack("<I", 1) + descriptor + name.encode("utf-16-le").ljust(520, b"\0")


def pcd(folder):
    for name, attribute in (("landscape.pcd", 8), ("portrait.pcd", 9)):
        data = bytearray(0x30000 + 256 * 768 * 3)
        data[0:8] = b"PCD_IPI\0"
        data[72] = attribute
        for k in range(256):
            base = 0x30000 + k * 768 * 3
            data[base:base + 1536] = bytes((x + k) & 0xFF for x in range(1536))
            data[base + 1536:base + 2304] = bytes((156 + (x % 40)) & 0xFF for x in range(768))
        write(folder, name, bytes(data))


def bmp(bits, width, height, compression=0, palette=None, pixels=b"", masks=b""):
    """A Windows bitmap: file header, BITMAPINFOHEADER, optional masks and palette, then pixels
    (height < 0 stores the rows top-down)."""
    palette = palette or []
    table = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in palette)
    offset = 14 + 40 + len(masks) + len(table)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, compression, len(pixels), 2835, 2835,
                       len(palette), 0)
    head = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    return head + info + masks + table + pixels


def bmp_seeds():
    """Small bitmaps of each depth and compression the reader takes."""
    # Two rows of two pixels, blue-green-red, each row padded to four bytes.
    rows24 = bytes([255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 255, 255, 255, 255, 0, 0])
    seeds = {
        "mono.bmp": bmp(1, 8, 2, palette=[(0, 0, 0), (255, 255, 255)], pixels=b"\xA5\0\0\0\x5A\0\0\0"),
        "four-bit.bmp": bmp(4, 4, 2, palette=[(255, 0, 0), (0, 255, 0), (0, 0, 255), (9, 9, 9)],
                            pixels=b"\x01\x23\0\0\x32\x10\0\0"),
        # RLE8: a run, literal bytes, a line end, a delta and the bitmap end.
        "rle8.bmp": bmp(8, 6, 3, 1, palette=[(0, 0, 0), (255, 0, 0), (0, 0, 255)],
                        pixels=b"\x03\x01" b"\x00\x03\x02\x01\x02\x00" b"\x00\x00" b"\x00\x02\x01\x01" b"\x02\x02" b"\x00\x01"),
        # RLE4: a run of two colours, then a literal run.
        "rle4.bmp": bmp(4, 6, 2, 2, palette=[(0, 0, 0), (255, 255, 0)],
                        pixels=b"\x06\x01" b"\x00\x00" b"\x00\x04\x10\x01" b"\x00\x01"),
        "rgb24.bmp": bmp(24, 2, 2, pixels=rows24),
        # 32 bits with colour masks (BI_BITFIELDS), rows stored top-down.
        "bitfields32.bmp": bmp(32, 2, -2, 3, pixels=bytes(range(16)),
                               masks=struct.pack("<III", 0x00FF0000, 0x0000FF00, 0x000000FF)),
        "rgb16.bmp": bmp(16, 2, 1, pixels=struct.pack("<HH", 0x7C00, 0x03E0)),
    }
    return seeds


def hotkey_overrides(records):
    """Override records (command, keys...), each its command, its key count and its keys, ended
    by a zero word."""
    out = b""
    for command, keys in records:
        out += struct.pack("<II", command, len(keys)) + b"".join(struct.pack("<I", k) for k in keys)
    return out + struct.pack("<I", 0)


def menu(items):
    """A menu description: each item a caption length, the caption and a 32-bit command; a
    list of items after one opens its sub-items (254) and closes them (255)."""
    out = b""
    for item in items:
        if isinstance(item, list):
            out += b"\xfe" + menu(item) + b"\xff"
            continue
        caption, command = item
        out += bytes([len(caption)]) + caption.encode("cp1252") + struct.pack("<i", command)
    return out


def lexicon(words, language=1033, tab=0):
    """A compressed lexicon: the header, then the front-coded words as one zlib stream."""
    import zlib
    stream = b""
    previous = b""
    for word in words:
        word = word.encode("cp1252")
        if stream:
            shared = 0
            while shared < min(len(previous), len(word), 0x3F) and previous[shared] == word[shared]:
                shared += 1
            if shared == len(word):
                shared -= 1
            stream += bytes([shared]) + word[shared:] + b"\x7f"
        else:
            stream += word + b"\x7f"
        previous = word
    area = sum(len(w.encode("cp1252")) + 1 for w in words)
    header = struct.pack("<IIIIIB3x", 0xBFE54C02, len(words), len(stream), area, language, tab)
    return b"\x01" + header + zlib.compress(stream)


def word_cache(words, phrases):
    """A cache of typed words and phrases with their use counts: the header, then one zlib
    stream of each list's lines and counts."""
    import zlib

    def part(items):
        text = "\r\n".join(w for w, _ in items).encode("cp1252") + b"\0"
        return text, b"".join(struct.pack("<I", n) for _, n in items)
    wt, wc = part(words)
    pt, pc = part(phrases)
    header = struct.pack("<IIIII", 0xBFE54B04, len(wt), len(wc), len(pt), len(pc))
    return b"\x00" + header + zlib.compress(wt + wc + pt + pc)


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--pcd":
        pcd(sys.argv[2])
        return
    root = sys.argv[1] if len(sys.argv) > 1 else "fuzz/seeds"
    d = lambda target: os.path.join(root, target)
    for name, data in bmp_seeds().items():
        write(d("fuzz_picture_bmp"), name, data)
    write(d("fuzz_hotkey_overrides"), "three.bin",
          hotkey_overrides([(3340, [0x4304, 0x2D04]), (3840, []), (100, [0x4F04])]))
    write(d("fuzz_hotkey_overrides"), "one.bin", hotkey_overrides([(5050, [0x4604 | 0x10000])]))
    write(d("fuzz_menu_data"), "file-menu.bin",
          menu([("&File", 0), [("&New", 100), ("&Open...", 120), ("-", 0), ("Recent", 1300),
                               ("Document Project", 1310), [("&Save", 1311)]],
                ("&Edit", 0), [("Paste Options", 3370), ("Toolbars", 6030), ("Cell Alignment", 16119)]]))
    write(d("fuzz_menu_data"), "empty-list.bin", menu([("&Window", 0), [("(none)", 1000002000)]]))
    write(d("fuzz_spelling_files"), "lexicon.zlx",
          lexicon(["Apple", "apple", "applies", "apply", "banana", "band", "can't", "colour\tcolor", "zebra"],
                  tab=1))
    write(d("fuzz_spelling_files"), "phrases.zlx", lexicon(["a priori", "ad hoc", "ad hominem"]))
    write(d("fuzz_spelling_files"), "typed.cache",
          word_cache([("Quillora", 3), ("colour", 12), ("teh", 1)], [("as soon as", 2), ("by the way", 5)]))
    write(d("fuzz_metafile_player"), "placeable.wmf", wmf(True))
    write(d("fuzz_metafile_player"), "plain.wmf", wmf(False))
    write(d("fuzz_metafile_player"), "shapes.emf", emf())
    page = ("<html><body><!--StartFragment--><h1>Title &amp; more</h1><p>One <b>bold</b>&nbsp;word&#8212;"
            "caf&eacute;</p><ul><li>first</li><li>second</li></ul><table><tr><td>a</td><td>b</td></tr></table>"
            "<script>x()</script><style>p{}</style><!-- a comment --><br>end<!--EndFragment--></body></html>")
    write(d("fuzz_cf_html"), "clip.txt", cf_html(page, "https://example.com/page.html"))
    write(d("fuzz_cf_html"), "no-url.txt", cf_html("<p>plain \x93quoted\x94 text</p>"))
    write(d("fuzz_cf_html"), "fragment.html", page)
    write(d("fuzz_file_group"), "link.bin", file_group(0x8000, "Example.url"))
    write(d("fuzz_file_group"), "file.bin", file_group(0x0040, "notes.txt"))
    write(d("fuzz_file_group"), "shortcut.url",
          "[DEFAULT]\r\nBASEURL=http://example.com/\r\n[InternetShortcut]\r\nURL= https://example.com/a?b=c \r\n"
          "IconIndex=0\r\n")
    write(d("fuzz_web_picture_cache"), "entry.cached",
          b"https://example.com/picture.png\n\x89PNG\r\n\x1a\n" + bytes(range(64)))
    write(d("fuzz_web_picture_cache"), "other-address.cached", b"https://example.org/x.gif\nGIF89a")
    write(d("fuzz_update_info"), "update.txt",
          "[General]\r\nUpdate_Count=3\r\nUpdate_URL=/download/\r\nBeta_Version=2.0.1.1\r\n"
          "Beta_URL=https://update.example.org/beta\r\n[Update_1]\r\nVersion=2.0.0.9\r\nRelease_Date=20240105\r\n"
          "Details=Old.\r\n[Update_2]\r\nVersion=2.0.1.1\r\nRelease_Date=2024\r\nDetails=A||B\r\n"
          "[Update_3]\r\nVersion=2.1.0.0\r\nDetails=New.\r\n")
    write(d("fuzz_update_info"), "Update.log",
          "*0000000000A0E640\r\n/usr/share/quillora/Public/Templates/a.rtf\r\n"
          "/usr/share/quillora/Public/b.txt !\r\n*00000000004CE6C0\r\n../x\r\n")
    write(d("fuzz_install_log"), "Install.log",
          "File Copy: /home/me/.local/share/applications/quillora-word-processor.desktop\r\n"
          "File Copy: /home/me/Desktop/quillora-word-processor.desktop\n"
          "File Copy: /home/me/Apps/Quillora/quillora\nFile Copy: /home/me/Apps/Quillora/../../x\nOther line\n")
    write(d("fuzz_install_log"), "mountinfo",
          "22 1 0:21 / / rw - overlay overlay rw\n23 22 8:1 / /home rw - ext4 /dev/sda1 rw\n"
          "24 22 8:2 / /boot rw - ext4 /dev/sda2 rw\n26 22 8:17 / /media/me/STICK rw - vfat /dev/sdb1 rw\n"
          "27 22 7:0 / /snap/core/1 ro - squashfs /dev/loop0 ro\n29 22 8:33 / /media/me/My\\040Disk rw - ext4 "
          "/dev/sdc1 rw\n")
    write(d("fuzz_xml_tree"), "document.xml",
          '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
          '<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body>'
          '<w:p><w:pPr><w:pStyle w:val="Heading1"/></w:pPr><w:r><w:t xml:space="preserve"> a &lt;b&gt; '
          '&#x263A; </w:t></w:r></w:p><w:sectPr><w:pgSz w:w="12240" w:h="15840"/></w:sectPr></w:body>'
          '</w:document>')
    write(d("fuzz_xml_tree"), "content.xml",
          '<?xml version="1.0" encoding="UTF-8"?><office:document-content '
          'xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
          'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"><office:body><office:text>'
          '<text:h text:outline-level="1">Title</text:h><text:p>one  <text:s text:c="3"/>two<text:tab/>'
          '<![CDATA[<raw>]]><!-- note --><?pi data?></text:p></office:text></office:body>'
          '</office:document-content>')
    write(d("fuzz_xml_tree"), "utf16.xml", '<?xml version="1.0" encoding="UTF-16"?><a b="c">d</a>'.encode("utf-16"))
    write(d("fuzz_xml_tree"), "doctype.xml",
          '<?xml version="1.0"?><!DOCTYPE a [<!ENTITY e "x">]><a b=\'1\' c="&quot;">&e;&amp;<b/></a>')

    # Options byte (1 wildcards, 2 exact, 4 backward, 8 whole words, 16 bold pattern), find
    # pattern, 0, replacement, 0, document text.
    write(d("fuzz_find_pattern"), "groups", b"\x01(ab)\\1\x00\\1x\x00abab cd\nxx a\x09b")
    write(d("fuzz_find_pattern"), "set-bar", b"\x01[a-z]{2,}|c\x00^&\x00hello world\ncat")
    write(d("fuzz_find_pattern"), "plain", b"\x08colou?r\x00\x00colour color\n")
    write(d("fuzz_find_pattern"), "backward", b"\x05*b\x00\x00aaaa\nab")
    write(d("fuzz_find_pattern"), "format", b"\x11?{1,}\x00\x00pl\x11ai\x10n")

    # Sound schemes (data plugins of SOUND elements with zlib-compressed WAVE images) and WAV files.
    def wav(tag, channels, rate, bits, data):
        align = channels * bits // 8
        fmt = struct.pack("<HHIIHH", tag, channels, rate, rate * align, align, bits)
        body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(data)) + data
        if len(data) % 2:
            body += b"\0"
        return b"RIFF" + struct.pack("<I", len(body)) + body

    def element(name, data, kind=0):
        return struct.pack("<IBB", 2 + len(name) + len(data), kind, len(name)) + name + data

    def sound(event, image):
        return element(b"SOUND", element(b"EVENT", event) + element(b"WAVE", zlib.compress(image)))

    click16 = wav(1, 1, 22050, 16, b"".join(struct.pack("<h", (i * 997) % 20000 - 10000) for i in range(200)))
    click8 = wav(1, 2, 11025, 8, bytes((i * 37) % 256 for i in range(300)))
    floats = wav(3, 1, 48000, 32, b"".join(struct.pack("<f", (i % 50) / 50.0 - 0.5) for i in range(100)))
    signature = struct.pack("<I", 0xAFE54C04)
    write(d("fuzz_sound_scheme"), "two-sounds.qsn",
          signature + sound(b"TYPE_KEY_A", click16) + sound(b"WARNINGMSG", click8) + element(b"NAME", b"Test"))
    write(d("fuzz_sound_scheme"), "nested.qsn",
          signature + element(b"SOUND", element(b"EVENT", b"TYPE_DEFAULTKEY") + element(b"X", element(b"Y", b"z")) +
                              element(b"WAVE", zlib.compress(floats))))
    write(d("fuzz_wave_stream"), "pcm16.wav", click16)
    write(d("fuzz_wave_stream"), "pcm8-stereo.wav", click8)
    write(d("fuzz_wave_stream"), "float.wav", floats)
    ext = struct.pack("<HHIIHHHHI", 0xFFFE, 2, 44100, 44100 * 6, 6, 24, 22, 24, 3) + struct.pack("<H", 1) + bytes(14)
    body = b"WAVE" + b"LIST" + struct.pack("<I", 3) + b"abc\0" + b"fmt " + struct.pack("<I", len(ext)) + ext + \
        b"data" + struct.pack("<I", 60) + bytes(range(60))
    write(d("fuzz_wave_stream"), "extensible24.wav", b"RIFF" + struct.pack("<I", len(body)) + body)


main()
