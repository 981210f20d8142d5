#pragma once
// Fakes of the services the document model takes from other subsystems, and a builder for
// content streams, shared by the document tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Memory.h"
#include "document/ContentStream.h"
#include "document/Par.h"
#include "document/Services.h"
#include "document/paint/PaintContext.h"

namespace docfakes {

// A font table of (face name, character set) entries; font numbers are indexes.
class FakeFontFaces : public TFontFaces {
public:
  struct Font {
    std::string Name;
    int32_t CharSet;
  };
  explicit FakeFontFaces(std::vector<Font> fonts) : Fonts(std::move(fonts)) {}
  bool SameFace(int32_t a, int32_t b) const override {
    return Valid(a) && Valid(b) && Fonts[a].Name == Fonts[b].Name;
  }
  int32_t CharSet(int32_t font) const override { return Valid(font) ? Fonts[font].CharSet : 0; }
  std::vector<Font> Fonts;

private:
  bool Valid(int32_t font) const { return font >= 0 && font < static_cast<int32_t>(Fonts.size()); }
};

class FakeLanguageTools : public TLanguageTools {
public:
  uint32_t SpellingGeneration() const override { return Generation; }
  bool IsApostrophe(uint8_t ch, int32_t language) const override {
    return ch == 0x27 || ch == 0x60 || ch == 0x91 || ch == 0x92 ||
           (ch == 0xB4 && (language & 0x3FF) == 12);
  }
  bool MarkingState() const override { return Marking; }
  // Records the check and marks the range checked at the current generation.
  void CheckSpelling(TDoc&, TPar& par, int32_t first, int32_t last) const override {
    Checked.push_back({first, last});
    TParLanguageState& state = par.LanguageState();
    state.SpellGeneration = Generation;
    state.SpellCheckedFrom = first;
    state.SpellCheckedTo = last;
  }
  void Misspellings(const TPar&, std::vector<TSpellMark>& marks) const override {
    marks.insert(marks.end(), Marks.begin(), Marks.end());
  }
  uint32_t Generation = 0;
  bool Marking = false;
  std::vector<TSpellMark> Marks;
  mutable std::vector<TCharSpan> Checked;
};

// Registers services for a test's lifetime and puts the built-in answers back afterwards.
class ScopedServices {
public:
  explicit ScopedServices(const TFontFaces* fonts, const TLanguageTools* language = nullptr) {
    RegisterFontFaces(fonts);
    RegisterLanguageTools(language);
  }
  ~ScopedServices() {
    RegisterFontFaces(nullptr);
    RegisterLanguageTools(nullptr);
  }
};

// Builds a content stream: Text("ab").Rec(rcBold, 1).Special(ccParMark).
class Stream {
public:
  Stream& Text(std::string_view text) {
    FBytes.append(text);
    return *this;
  }
  Stream& Rec(uint8_t code, int32_t value) {
    uint8_t record[kRecordSize];
    WriteControlRecord(record, code, value);
    FBytes.append(reinterpret_cast<const char*>(record), kRecordSize);
    return *this;
  }
  Stream& Special(uint8_t kind) { return Rec(rcSpecialChar, kind); }
  Stream& ParMark() { return Special(ccParMark); }
  Stream& Raw(std::string_view bytes) { return Text(bytes); }
  const std::string& Bytes() const { return FBytes; }
  const uint8_t* Data() const { return reinterpret_cast<const uint8_t*>(FBytes.data()); }
  int32_t Size() const { return static_cast<int32_t>(FBytes.size()); }
  void To(TMemory& m) const { m.AssignBuffer(FBytes.data(), Size()); }

private:
  std::string FBytes;
};

inline std::string Bytes(const TMemory& m) {
  return std::string(reinterpret_cast<const char*>(m.Data()), static_cast<size_t>(m.Size()));
}

}  // namespace docfakes

#include <map>
#include <memory>

#include "document/Field.h"
#include "document/Line.h"
#include "document/Par.h"
#include "document/ParOwner.h"
#include "document/layout/ParLines.h"

namespace docfakes {

// A document as its paragraphs see it: a paragraph list, one section, list levels from a table
// and note marks numbered in decimal.
class FakeOwner : public TParOwner {
public:
  int32_t View = 0;
  std::vector<TPar*> Pars;
  TSection* Section = reinterpret_cast<TSection*>(&View);  // an address to compare, never read
  struct Level {
    bool Numbered;
    int32_t Follow;
  };
  std::map<std::pair<uint32_t, int32_t>, Level> Levels;
  int NoteNumberCalls = 0;

  int32_t ViewMode() const override { return View; }
  int32_t TwipsToLayoutUnits(int32_t twips) const override { return twips * 8 / 15; }
  TPar* ParAt(int32_t index) const override {
    return index >= 0 && index < static_cast<int32_t>(Pars.size()) ? Pars[index] : nullptr;
  }
  TSection* SectionOfPar(int32_t) const override { return Section; }
  bool SetNoteNumber(TField& reference, TSection* section, int32_t number) override {
    ++NoteNumberCalls;
    EXPECT_EQ(section, Section);
    reference.Number = number;
    const std::string mark = std::to_string(number);
    const bool changed = mark != reference.Mark;
    reference.Mark = mark;
    return changed;
  }
  bool IsNumberedListLevel(uint32_t list, int32_t level) const override {
    auto it = Levels.find({list, level});
    return it != Levels.end() && it->second.Numbered;
  }
  int32_t ListLevelFollow(uint32_t list, int32_t level) const override {
    auto it = Levels.find({list, level});
    return it != Levels.end() ? it->second.Follow : 0;
  }
};

// Breaks lines after CharsPerLine characters and after column, line and page breaks. The
// zero-width records behind a line's last character stay on that line. Twists: a formatter that
// stalls (consumes nothing), lines of one height.
class FakeLineFormatter final : public TLineFormatter {
public:
  int32_t CharsPerLine = 4;
  std::vector<TCharFormat> States;  // what BeginParagraph was given
  int Finished = 0;
  bool Stalls = false;
  std::optional<int32_t> LineHeight;

  void BeginParagraph(TPar&, const TCharFormat& state) override { States.push_back(state); }
  void MeasureLine(TLine& line, TStreamInput& input) override {
    if (Stalls) return;
    const uint8_t* data = line.Par->Stream.Data();
    const int32_t start = static_cast<int32_t>(input.Pos - data);
    TStreamWalker walker(data, start + input.Left, start);
    TStreamItem item;
    int32_t consumed = start;
    bool full = false;
    while (walker.Next(item)) {
      int32_t chars = 0;
      bool isBreak = false;
      if (item.Kind == TStreamItemKind::Text) {
        chars = item.Length;
      } else {
        const int code = CharCodeOfRecord(item.Code, item.Value);
        chars = code >= 0 ? 1 : 0;
        isBreak = code == ccColumnBreak || code == ccLineBreak || code == ccPageBreak;
      }
      if (chars > 0 && full) break;
      if (chars > 0) {
        const int32_t take = std::min(chars, CharsPerLine - line.CharCount);
        line.CharCount += take;
        consumed = item.Offset + (item.Kind == TStreamItemKind::Text ? take : item.Length);
        if (line.CharCount == CharsPerLine || isBreak) full = true;
        if (take < chars) break;
      } else {
        consumed = item.Offset + item.Length;
      }
    }
    line.StreamLength = consumed - start;
    input.Pos = data + consumed;
    input.Left -= line.StreamLength;
  }
  void FinishLine(TLine& line) override {
    ++Finished;
    if (LineHeight) line.Height = *LineHeight;
  }
};

class ScopedLineFormatter {
public:
  explicit ScopedLineFormatter(TLineFormatter* formatter) { RegisterLineFormatter(formatter); }
  ~ScopedLineFormatter() { RegisterLineFormatter(nullptr); }
};

// A range object registered in the process-wide handle table for a test's lifetime.
class ScopedField {
public:
  explicit ScopedField(uint8_t type, uint8_t kind = 0) {
    Field.Type = type;
    Field.Kind = kind;
    Field.Handle = ObjectHandles().Register(THandleKind::Field, &Field);
  }
  ~ScopedField() { ObjectHandles().Release(Field.Handle); }
  int32_t H() const { return static_cast<int32_t>(Field.Handle); }
  TField Field;
};

}  // namespace docfakes
