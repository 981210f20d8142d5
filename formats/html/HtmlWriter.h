#pragma once
// The web-page writer: a document (or a range of it) as one HTML page in UTF-8, with one "p"
// rule in the head for the most frequent formatting and each paragraph and run writing only
// what differs from it; tables, pictures (files beside the page), symbol characters as small
// pictures, links, bookmarks and notes linked both ways.
//
// Everything taken from the document goes through the escaping of HtmlText.h, and links keep
// only the schemes it allows: an opened document cannot put markup or script into a page.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "document/CharFormat.h"
#include "document/ParFormat.h"
#include "formats/html/HtmlExport.h"
#include "formats/html/SymbolGlyphs.h"

class TDoc;
class TField;
class TPar;
class TSaveContext;
class TTableRow;

// The writer entry of the save dispatcher: 0 written, 2 failed (what was written stays).
uint8_t WriteHtml(TSaveContext& context);

// Style declarations of a paragraph format's defined slots ("margin-left:36pt;text-align:center").
std::string HtmlParagraphCss(const TParFormat& format);
// Character markup of the defined slots: in rule mode the declaration list of the "p" rule; in
// run mode the opening tags (a span with the declarations, then b, i, s, u, sup, sub) and the
// closing tags into close.
std::string HtmlCharacterMarkup(const TCharFormat& attrs, bool ruleMode, int32_t defaultSize, std::string* close);

class THtmlWriter {
public:
  THtmlWriter(TSaveContext& context, THtmlExport& exportSettings);
  ~THtmlWriter();
  THtmlWriter(const THtmlWriter&) = delete;
  THtmlWriter& operator=(const THtmlWriter&) = delete;

  void Write();

  // The most frequent formats found by the defaults pass.
  const TParFormat& DefaultPar() const { return FDefaultPar; }
  const TCharFormat& DefaultChars() const { return FDefaultChars; }
  const std::string& PRule() const { return FPRule; }

private:
  struct TParState;

  void ChooseDefaults();
  void WriteHead();
  void WriteBody();
  void WriteStory(int32_t first, int32_t last);
  int32_t WriteTable(int32_t first, int32_t last);
  void WriteParagraph(int32_t index, int32_t from, int32_t to);
  void WriteContent(TPar& par, TParState& state, int32_t from, int32_t to, bool label);
  void FlushRun(TParState& state);
  void FieldMark(TParState& state, bool start, TField& field);
  void WriteTab(TParState& state, TPar& par, int32_t charIndex);
  void WritePicture(TParState& state, const TDocObject& picture, bool inLabel, const TPar& par);
  void WriteSymbol(TParState& state, char32_t code);
  void WriteNoteNumber(TParState& state, const TField& reference);
  void WriteBackgroundPicture();
  int32_t AutoColor(int32_t color) const;
  bool IsSymbolFont(int32_t font);
  bool WritesAsSymbol(const TParState& state);
  std::string LinkTarget(const TField& field, TParState& state);
  std::string FileLink(const std::string& target) const;
  std::string PictureSource(const std::string& name) const;
  void Put(std::string_view text);

  TSaveContext& FContext;
  TDoc& FDoc;
  THtmlExport& FExport;
  TParFormat FDefaultPar{};
  TCharFormat FDefaultChars{};
  std::string FPRule;
  std::unordered_map<const TField*, int32_t> FFieldNumbers;
  std::unordered_map<const TField*, int32_t> FNoteNumbers;
  int32_t FPictureCounter = 1;
  const TField* FNoteText = nullptr;  // the note whose text is being written
  int32_t FCellBackground = -1;  // the shading behind the cell being written, -1 outside tables
  bool FWholeDocument = false;
  TSymbolGlyphCache FGlyphs;
  std::unordered_map<int32_t, bool> FSymbolFonts;
  std::unordered_map<int32_t, bool> FMappedFonts;
};
