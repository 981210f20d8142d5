#pragma once
// What the editing primitives ask of the subsystems built above them: the AutoCorrect rules of
// a language, rich text to and from memory, paste, the scratch copy of a multi-range selection,
// table repair and the dialogs of editing commands.
//
// Each provider registers its implementation at start-up; until then the built-in answer
// described with each interface stands in, so that windowless documents, tools and tests work
// on their own. Registering nullptr puts the built-in answer back. Registered services are not
// owned and must outlive their registration.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Types.h"

class TAutoList;
class TCompoundFragment;
struct TClipReadRequest;
class TDoc;
class TMemory;

// The AutoCorrect options of one language that typing and smart spacing use.
struct TAutoCorrectRuleSet {
  // Byte tables of the language's opening set (no space after) and closing set (no space
  // before).
  std::array<uint8_t, 256> Opening{};
  std::array<uint8_t, 256> Closing{};
  // 0 and 1 plain, 2 the opening curly double quote closes as well, 3 the guillemets swap roles.
  int32_t QuoteStyle = 0;
  // Two spaces are kept after a sentence end.
  bool TwoSpacesAfterSentence = false;
  // Spaces the language keeps with their neighbours (French before "!" or in dates) are
  // nonbreaking.
  bool NonbrSpcs = false;
  // The language's abbreviations, each with its final period, sorted: a period that ends one
  // does not end a sentence.
  std::vector<AnsiString> Abbreviations;
};

// The language tools' AutoCorrect rules. Built-in: empty sets, quote style 0, one space, no
// abbreviations.
class TAutoCorrectRules {
public:
  virtual ~TAutoCorrectRules();
  virtual const TAutoCorrectRuleSet& RulesFor(int32_t language) const = 0;
};

// Rich text to and from memory, registered by the files subsystem.
// Built-in: none; a call without a provider throws an error that names it.
class TRichTextMemory {
public:
  virtual ~TRichTextMemory();
  // Writes the ranges of the fragment (one range) of the document as rich text; flags are the
  // saving flags (64 passes on the move's option). False when the write failed.
  virtual bool WriteRichText(TDoc& doc, const TCompoundFragment& source, uint32_t flags, TMemory& out) = 0;
  // Reads rich text into a windowless document; false when the text cannot be read.
  virtual bool ReadRichText(TDoc& target, const TMemory& text) = 0;
  // Reads a pasted clip (RTF or plain text) into a windowless document as the request says,
  // and reports what the reader found; false when it cannot be read.
  virtual bool ReadClip(TDoc& target, const TMemory& bytes, TClipReadRequest& request) = 0;
};

// How a pasted clip is read, and what the reader reports back.
struct TClipReadRequest {
  bool PlainText = false;      // plain text (a UTF-16 clip starts with its byte-order mark)
  std::string SourceUrl;       // the address web content came from
  bool SecondaryStory = false; // the clip goes into a note, header or footer
  // Out: paragraphs read, and the table-selection type an RTF clip carries (255: none).
  int32_t ParCount = 0;
  int32_t TableSelectionType = 255;
};

// Paste of a content clip and of a symbol at the selection (the paste commands).
// Built-in: the clip is read into a windowless document and goes in through
// ImportDocumentContent and InsertStream; a symbol goes in as its font record and its text.
class TPasteService {
public:
  virtual ~TPasteService();
  // pasteMode: 1 on word boundaries (smart spacing), 3 otherwise.
  void PasteRichText(TDoc& doc, const TMemory& text, int32_t pasteMode);
  void PasteSymbol(TDoc& doc, const AnsiString& fontName, const WideString& text, int32_t flag);
};

// The scratch copy of a selection of several ranges, written as one rich text.
// Built-in: refuses (false), and nothing changes.
class TScratchCopy {
public:
  virtual ~TScratchCopy();
  virtual bool WriteSelection(TDoc& doc, uint32_t flags, TMemory& out);
};

// What the list-format dialog edits: copies of the document's list definitions (the dialog may
// change them and add new ones), the chosen definition among them (nullptr: no list) and level.
struct TListFormatRequest {
  AnsiString Caption;
  AnsiString StyleName;  // the previews show this style's paragraphs
  std::vector<std::unique_ptr<TAutoList>>* Lists = nullptr;
  TAutoList* Chosen = nullptr;
  int32_t Level = 0;
};

// The dialogs that editing commands show (the document properties, the list format).
// Built-in: every dialog is cancelled (false), and nothing changes.
class TEditingDialogs {
public:
  virtual ~TEditingDialogs();
  // The document properties dialog on the document's properties record; true on OK.
  virtual bool EditDocProperties(TDoc& doc);
  // The list-format dialog; true on OK.
  virtual bool EditListFormat(TDoc& doc, TListFormatRequest& request);
};

// Table repair after an edit crossed a table boundary, and the deletion of selected cells.
// Built-in: nothing happens.
class TTableEditing {
public:
  virtual ~TTableEditing();
  // The table that holds (or ends just before) the paragraph.
  virtual void NormalizeTable(TDoc& doc, int32_t par);
  // kind: 1 whole columns, 2 whole rows, 3 the whole table.
  virtual void DeleteCells(TDoc& doc, int32_t kind);
};

void RegisterAutoCorrectRules(const TAutoCorrectRules* rules);
void RegisterRichTextMemory(TRichTextMemory* service);
void RegisterPasteService(TPasteService* service);
void RegisterScratchCopy(TScratchCopy* service);
void RegisterTableEditing(TTableEditing* service);
void RegisterEditingDialogs(TEditingDialogs* service);

const TAutoCorrectRules& AutoCorrectRules();
// Throws std::runtime_error naming the missing provider when none is registered.
TRichTextMemory& RichTextMemory();
TPasteService& PasteService();
TScratchCopy& ScratchCopy();
TTableEditing& TableEditing();
TEditingDialogs& EditingDialogs();
