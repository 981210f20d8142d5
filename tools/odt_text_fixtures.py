#!/usr/bin/env python3
"""Writes the expected main text of every OpenDocument file of the corpus into
tests/data/odt-text/<name>.txt, read straight from each package's content.xml.

Where LibreOffice is installed, `libreoffice_check --odt-live` compares our reader with
LibreOffice's own text export and rewrites the fixtures from it; this script makes the same
fixtures without LibreOffice. It follows the OpenDocument text model: paragraphs and headings in
document order (lists, tables, sections and indexes opened up), <text:s>, <text:tab> and
<text:line-break> as spaces, tabs and line breaks, the shown text of fields and links, a note's
citation in place of the note, and the paragraphs of text boxes after the paragraph that anchors
them. Hidden text, tracked deletions, annotations and shapes other than text boxes give nothing.

Usage: tools/odt_text_fixtures.py CORPUS_ODT_FOLDER OUTPUT_FOLDER
"""
import os
import sys
import zipfile
import xml.etree.ElementTree as ET

NS = {
    "text": "urn:oasis:names:tc:opendocument:xmlns:text:1.0",
    "office": "urn:oasis:names:tc:opendocument:xmlns:office:1.0",
    "table": "urn:oasis:names:tc:opendocument:xmlns:table:1.0",
    "draw": "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0",
}


def q(prefix, local):
    return "{%s}%s" % (NS[prefix], local)


# Elements whose content is read where they stand (block or inline).
OPEN_UP = {q("text", n) for n in (
    "list", "list-item", "list-header", "section", "index-body", "index-title", "table-of-content", "span", "a",
    "numbered-paragraph", "sequence", "sequence-ref", "bookmark-ref", "reference-ref", "note-ref", "conditional-text",
    "drop-down", "text-input", "user-defined", "user-field-get", "author-name", "author-initials", "bibliography-mark",
    "page-continuation", "template-name", "printed-by", "editing-cycles", "editing-duration", "table-index",
    "image-count", "object-count", "paragraph-count", "table-count", "page-number", "page-count", "word-count",
    "character-count", "date", "time", "creation-date", "creation-time", "modification-date", "modification-time",
    "print-date", "print-time", "title", "subject", "initial-creator", "keywords", "description", "creator",
    "file-name", "chapter",
    "sender-city", "sender-company", "sender-country", "sender-email", "sender-fax", "sender-firstname",
    "sender-initials", "sender-lastname", "sender-phone-private", "sender-phone-work", "sender-position",
    "sender-postal-code", "sender-state-or-province", "sender-street", "sender-title")} | {
    q("table", n) for n in ("table", "table-row", "table-cell", "table-column", "table-header-rows")} | {
    q("draw", "a"), q("draw", "g")}

PARAGRAPHS = {q("text", "p"), q("text", "h")}
FIELDS_WITH_EMPTY_SPACE = {q("text", n) for n in (
    "page-number", "page-count", "word-count", "character-count", "date", "time", "creation-date", "creation-time",
    "modification-date", "modification-time", "print-date", "print-time", "title", "subject", "initial-creator",
    "keywords", "description", "creator", "file-name", "chapter")} | {q("text", "a"), q("draw", "a")}


class Walker:
    def __init__(self):
        self.lines = []
        self.current = None
        self.deferred = []

    def text_of(self, element, out):
        if element.text:
            out.append(element.text)
        for child in element:
            self.inline(child, out)
            if child.tail:
                out.append(child.tail)

    def inline(self, element, out):
        tag = element.tag
        if tag == q("text", "s"):
            count = element.get(q("text", "c"))
            try:
                n = 1 if count is None else max(0, int(count))
            except ValueError:
                n = 0
            out.append(" " * n)
        elif tag == q("text", "tab"):
            out.append("\t")
        elif tag == q("text", "line-break"):
            out.append("\n")
        elif tag == q("text", "note"):
            if element.get(q("text", "note-class")) is not None:
                citation = element.find(q("text", "note-citation"))
                label = "".join(citation.itertext()) if citation is not None else ""
                out.append(label if label else "?")
        elif tag == q("draw", "frame"):
            for box in element.findall(q("draw", "text-box")):
                for child in box:
                    if child.tag in PARAGRAPHS or child.tag == q("text", "list"):
                        self.deferred.append(child)
                    else:
                        self.inline(child, out)
        elif tag in PARAGRAPHS:
            self.deferred.append(element)
        elif tag in OPEN_UP:
            before = len("".join(out))
            self.text_of(element, out)
            if tag in FIELDS_WITH_EMPTY_SPACE and len("".join(out)) == before:
                out.append(" ")

    def block(self, element):
        for child in element:
            if child.tag in PARAGRAPHS:
                self.paragraph(child)
            elif child.tag == q("draw", "frame"):
                out = []
                self.inline(child, out)
            elif child.tag in OPEN_UP:
                self.block(child)
            self.flush()

    def paragraph(self, element):
        out = []
        self.text_of(element, out)
        self.lines.append("".join(out))
        self.flush()

    def flush(self):
        while self.deferred:
            work, self.deferred = self.deferred, []
            for element in work:
                if element.tag in PARAGRAPHS:
                    self.paragraph(element)
                else:
                    self.block(element)


def main_text(path):
    with zipfile.ZipFile(path) as package:
        root = ET.fromstring(package.read("content.xml"))
    body = root.find(q("office", "body"))
    text = body.find(q("office", "text")) if body is not None else None
    walker = Walker()
    if text is not None:
        walker.block(text)
    return "\n".join(walker.lines) + "\n"


def main():
    source, target = sys.argv[1], sys.argv[2]
    os.makedirs(target, exist_ok=True)
    for name in sorted(os.listdir(source)):
        if not name.endswith(".odt"):
            continue
        try:
            text = main_text(os.path.join(source, name))
        except (zipfile.BadZipFile, KeyError, ET.ParseError) as error:
            print("skipped %s: %s" % (name, error))
            continue
        with open(os.path.join(target, name[:-4] + ".txt"), "w", encoding="utf-8") as out:
            out.write(text)


if __name__ == "__main__":
    main()
