#pragma once
// The process-wide default format records and the document unit's shared buffers.
//
// The records hold their documented values from the start; InitDocumentModel puts in the
// user's default language and creates the buffers, DoneDocumentModel frees them and puts the
// records back to their documented values.
#include <cstdint>

#include "document/CharFormat.h"
#include "document/ParFormat.h"

class TMemory;

// The attribute state at the start of every paragraph; readers, writers and typing start here.
extern TCharFormat DefaultCharAttrs;
// The defaults with font and size undefined and language 0: what style sheets are written
// against.
extern TCharFormat StyleCharBase;
// The defaults with bold on: captions of picture placeholders.
extern TCharFormat BoldCharAttrs;
// New paragraphs, readers, notes, headers and footers.
extern TParFormat DefaultParFormat;
// What style sheets are written against: the rich-text writer takes the first, the Word binary
// writer the second (widow control on).
extern TParFormat StyleParBase;
extern TParFormat StyleParBaseWidow;
// Paragraphs created inside table cells.
extern TParFormat TableCellParFormat;
// The line formatter's working attribute record.
extern TCharFormat ScratchCharFormat;

// The file reader's read window: 64 KB of data, up to 31 bytes carried over from the previous
// window and a zero 32-bit word behind the data.
inline constexpr int32_t kDocLoadBufferSize = 65571;
inline constexpr int32_t kDocLoadBufferGuard = 65567;

// Fills the records (the default language is the low 16 bits of the user's default locale; the
// font is the font manager's serif font when the manager exists) and creates the shared
// buffers. Calling it again refills the records and keeps the buffers.
void InitDocumentModel(int32_t userLanguage);
void DoneDocumentModel();

// The shared buffers; valid between InitDocumentModel and DoneDocumentModel.
TMemory& LineScratchMemory();  // 512 bytes, line formatting and painting
TMemory& WriterOutput();       // the document writers' output
uint8_t* DocLoadBuffer();      // kDocLoadBufferSize bytes
