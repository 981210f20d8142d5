#!/usr/bin/python3
"""Writes right-to-left.rtf: 150 right-to-left paragraphs of Arabic and Hebrew words (each word a
run of its own font, Latin numbers between them), a footnote every 30 paragraphs, a header and a
footer, and a section break after paragraph 75. Run from this folder: python3 make_right_to_left.py"""
import random

random.seed(7)
ARABIC = ["\\u1605?\\u1740?", "\\u1705?\\u1578?\\u1575?\\u1576?", "\\u1604?\\u1580?\\u1606?\\u1577?",
          "\\u1575?\\u1604?\\u1602?\\u1590?\\u1575?\\u1569?", "\\u1593?\\u1604?\\u1609?", "\\u1575?\\u1604?\\u1605?\\u1585?\\u1571?\\u1577?"]
HEBREW = ["\\u1513?\\u1500?\\u1493?\\u1501?", "\\u1506?\\u1493?\\u1500?\\u1501?", "\\u1505?\\u1508?\\u1512?"]


def paragraph(index):
    words = []
    for k in range(12):
        pick = random.random()
        if pick < 0.15:
            words.append("{\\f1 %d}" % random.randint(1, 9999))
        elif pick < 0.35:
            words.append("{\\f2 " + random.choice(HEBREW) + "}")
        else:
            words.append("{\\f0 " + random.choice(ARABIC) + "}")
    note = ""
    if index % 30 == 29:
        note = "{\\super\\chftn}{\\footnote\\pard\\plain\\rtlpar\\qr\\f0\\fs20{\\super\\chftn} " + " ".join(
            random.choice(ARABIC) for _ in range(8)) + "}"
    brk = "\\sect\\sectd\\sbknone" if index == 74 else "\\par"
    return "\\pard\\plain\\rtlpar\\qr\\sl-300\\slmult0\\f0\\fs24 " + " ".join(words) + note + brk + "\n"


head = ("{\\rtf1\\ansi\\ansicpg1256\\deff0{\\fonttbl{\\f0\\fnil\\fcharset178 Tahoma;}{\\f1\\froman Times New Roman;}"
        "{\\f2\\fnil\\fcharset177 David;}}\n\\uc1\\paperw12240\\paperh15840\\margl1195\\margr1195\\margt1742\\margb1898\n"
        "{\\header\\pard\\plain\\rtlpar\\qr\\f0\\fs20 " + ARABIC[2] + " " + ARABIC[3] + "\\par}\n"
        "{\\footer\\pard\\plain\\rtlpar\\qc\\f1\\fs20 {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}\\par}\n")
with open("right-to-left.rtf", "w") as out:
    out.write(head + "".join(paragraph(i) for i in range(150)) + "}\n")
