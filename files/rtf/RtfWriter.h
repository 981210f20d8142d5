#pragma once
// The RTF writer: a range of a document as one RTF group with the program's own control
// words. RtfWriter.cpp writes the frame, the tables of fonts, colours, styles and lists, the
// information group, the document's formatting, sections, headers, footers and notes;
// RtfWriterContent.cpp the paragraphs, characters, fields and table rows; RtfWriterPictures.cpp
// pictures and objects. Every change of state is written only where it differs from what was
// last written.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/Types.h"
#include "document/CharFormat.h"
#include "document/ParFormat.h"

class TDoc;
class TDocObject;
class TDocPicture;
class TField;
class TPar;
class TSaveContext;
class TSaveOutput;
class TSection;
class TTableRow;
struct TStreamItem;

// 0 written, 2 failed (any error raised while writing is caught here).
uint8_t WriteRtf(TSaveContext& context);

// The paragraph defaults: the state after \pard.
extern const TParFormat kRtfParDefaults;

class TRtfWriter {
public:
  explicit TRtfWriter(TSaveContext& context);
  TRtfWriter(const TRtfWriter&) = delete;
  TRtfWriter& operator=(const TRtfWriter&) = delete;

  void Write();

  // ---- output primitives
  void Word(int id);
  void WordN(int id, int32_t value);
  void Toggle(int id, bool on);
  // Literal RTF (braces, fixed word sequences): clears the pending delimiter.
  void Raw(std::string_view text);
  // Literal text ending in a control word: sets the pending delimiter.
  void RawWord(std::string_view text);
  void Number(int32_t value);
  // Escaped 8-bit text. inParagraph: a pending delimiter becomes a blank before a run.
  void Text(const char* data, int32_t count, bool inParagraph);
  void Text(std::string_view text, bool inParagraph) {
    Text(text.data(), static_cast<int32_t>(text.size()), inParagraph);
  }
  // UTF-16 text: units below 128 as escaped 8-bit text, others as \uN? (N unsigned).
  void TextW(const WideString& text);
  void InfoString(int id, const WideString& text);
  void Destination(int id, std::string_view text);
  void Hex(const uint8_t* data, size_t count);

  // ---- formats
  void CharProp(int slot, int32_t value);
  // Every slot of the format that differs from the last written one; it becomes the last.
  void CharDiffs(const TCharFormat& format);
  void ParProps(const TParFormat& format, const TParFormat& reference);
  // The paragraph's shading and border words, where they differ from the reference.
  void ParDecorationProps(const TParFormat& format, const TParFormat& reference);
  // The difference from the last written format or a \pard reset, whichever the rules allow.
  void ParFormat(const TParFormat& format);
  void FormatReset();
  void PushFormats();
  void PopFormats();

  // ---- document parts (RtfWriter.cpp)
  void FontTable();
  void ColorTable();
  void StyleSheet();
  void ListTables();
  void ListLevel(const struct TListLevel& level);
  void InfoGroup();
  void DocFormatting();
  void Body();
  void SectionProps(const TSection& section, bool first);
  void HeadersFooters(const TSection& section, bool first);
  void Container(int id, TField& container);
  void Note(TField& reference);
  // Ends the open fields beyond the first count, newest first.
  void CloseFieldsAbove(size_t count);
  // Writes the paragraphs of a range object's text (headers, footers, notes).
  void RangeParagraphs(const TField& range, bool dropFinalMark);

  // ---- content (RtfWriterContent.cpp)
  // Paragraph index from character from to character to (exclusive).
  void Paragraph(int32_t index, int32_t from, int32_t to);
  // The content of a paragraph (index -1: a list label) from..to.
  void WriteContent(TPar& par, int32_t index, int32_t from, int32_t to);
  void RowDefinition(int32_t index, const TTableRow& row);
  void ListText(TPar& par);
  void Special(int32_t kind);
  void FieldStart(TField& field, const TCharFormat& after);
  void FieldEnd(TField& field);
  void Marker(bool start, uint32_t handle, const TCharFormat& after);
  void AfterCharacter();

  // ---- pictures (RtfWriterPictures.cpp)
  void Picture(TDocObject& picture);
  void Object(TDocObject& object);

  TSaveContext& Context;
  TSaveOutput& Out;
  TDoc& Doc;

  bool PendingDelimiter = false;
  bool Raw8Bit = false;
  bool CompactPictures = false;
  bool InStyleSheet = false;
  bool InListTable = false;
  bool ListNumberMode = false;
  bool SkipSpecialRuns = false;
  TField* PendingNote = nullptr;
  TParFormat LastPar{};
  TCharFormat LastChar{};
  std::vector<TCharFormat> SavedChars;
  std::vector<TParFormat> SavedPars;
  std::vector<TField*> OpenFields;
  int32_t StyleCount = 0;
  std::vector<TDocPicture*> ListPictures;
};
