#pragma once
// A loaded document as content for another: its paragraphs as stored content (with its styles,
// lists, objects, notes, headers and footers carried over) or, from a plain-text source, as
// text. Paste, the move of text and the insertion of files insert what this produces.
#include <cstdint>

#include "core/Memory.h"
#include "editing/TextToStream.h"

class TDoc;

// Stored content of paragraphs of a document: the document's 23 default attributes as
// records, then each paragraph's stream followed by the byte 29 and, when its format differs
// from the one written last, the byte 30 and its stored format; with partialLast the stream
// of the paragraph after them without its ending character.
void AppendStoredParagraphs(const TDoc& source, int32_t first, int32_t count, bool partialLast, TMemory& out);

// The first n main-text paragraphs of a plain-text source (format 6) as UTF-16 text, special
// characters turned back into the characters they came from, each paragraph ended by CR LF;
// when the source has more, the next paragraph's characters follow without an end.
TEditText PlainTextOfDocument(const TDoc& source, int32_t n);

// The first n whole main-text paragraphs of a loaded source (and, when it has more, the start
// of the next) as content for this document: stored content whose styles are this document's
// (matched by name, else the default style), whose pictures, objects, table rows, fields and
// bookmarks are copies registered here, and whose section breaks bring copies of their sections
// (placed before the section at the insertion point) with their headers and footers. The texts
// of notes and of those headers and footers go into this document's stories at once. An empty
// document takes the source's last section's page settings, format, headers, footers and note
// options. From
// a plain-text source (format 6) UTF-16 text instead, with isText set. Nothing when n is 0 and
// the source's first paragraph is empty.
void ImportDocumentContent(TDoc& doc, TDoc& source, int32_t n, TMemory& out, bool& isText);

// Stored content for this document of count whole main-text paragraphs of a loaded source from
// first on and, with partialLast, of the paragraph after them without its ending character;
// styles, lists and objects carried over as ImportDocumentContent does.
void ImportParagraphs(TDoc& doc, TDoc& source, int32_t first, int32_t count, bool partialLast, TMemory& out);

// The built-in paste of a rich-text clip: read into a windowless document, imported and
// inserted at the selection (pasteMode 1: with smart spacing).
void PasteRichTextThroughImport(TDoc& doc, const TMemory& text, int32_t pasteMode);
// How many paragraphs of a loaded source go in as paragraphs of their own: all but the last,
// whose text goes into the paragraph at the insertion point; a source that ends in a table row
// goes in whole (the row keeps its end, the paragraph at the insertion point follows the table).
int32_t WholeParagraphsOf(TDoc& source);
// All paragraphs of a loaded source imported and inserted at the selection (as
// WholeParagraphsOf counts them); false when there was nothing to insert.
bool InsertImportedDocument(TDoc& doc, TDoc& source, uint16_t flags);
// The built-in insertion of a symbol: its font record and its characters at the selection.
void InsertSymbolText(TDoc& doc, const AnsiString& fontName, const WideString& text);
