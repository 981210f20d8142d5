# Writes tests/data/rtf/picture.rtf: a JPEG, a PNG and a small metafile (a red rectangle and a
# blue ellipse) in RTF pictures, each between words.
import struct, sys
def hexlines(data):
    h = data.hex()
    return "\n".join(h[i:i + 128] for i in range(0, len(h), 128))
def rec(function, *params):
    return struct.pack("<IH", 3 + len(params), function) + b"".join(struct.pack("<h", p) for p in params)
records = (rec(0x020B, 0, 0) + rec(0x020C, 100, 200) +
           struct.pack("<IHHIH", 7, 0x02FC, 0, 0x000000FF, 0) + rec(0x012D, 0) +
           rec(0x041B, 90, 120, 10, 10) +
           struct.pack("<IHHIH", 7, 0x02FC, 0, 0x00FF0000, 0) + rec(0x012D, 1) +
           rec(0x0418, 95, 190, 20, 130) + rec(0x0000))
words = (18 + len(records)) // 2
wmf = struct.pack("<HHHIHIH", 1, 9, 0x0300, words, 2, 7, 0) + records
jpeg = open(sys.argv[1] + "/pictures/photo.jpg", "rb").read()
png = open(sys.argv[1] + "/pictures/rgb.png", "rb").read()
out = ("{\\rtf1\\ansi\\deff0\n{\\fonttbl{\\f0\\froman\\fcharset0 Times New Roman;}}\n"
       "\\pard\\plain\\f0\\fs24 A photo {\\pict\\jpegblip\\picw120\\pich90\\picwgoal1800\\pichgoal1350\n" + hexlines(jpeg) + "}\n"
       " and a square {\\pict\\pngblip\\picw64\\pich64\\picwgoal960\\pichgoal960\n" + hexlines(png) + "}\\par\n"
       "\\pard\\plain\\f0\\fs24 A drawing {\\pict\\wmetafile8\\picw3528\\pich1764\\picwgoal2000\\pichgoal1000\n" + hexlines(wmf) + "}\n"
       " after.\\par\n}\n")
open(sys.argv[1] + "/rtf/picture.rtf", "w").write(out)
