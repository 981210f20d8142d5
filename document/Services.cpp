/*
 * Holds one provider pointer per service and answers with a built-in object while none is
 * registered. The accessors read the pointer on each call, so a new registration counts from the
 * next call, but a reference obtained earlier still names the former object. Registration stores
 * the bare pointer and takes no ownership, so a provider must live as long as it may be used.
 * FontCodePage goes through FontFaces and so follows the registered provider.
 */
#include "document/Services.h"

#include <algorithm>

#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/Field.h"
#include "document/Handles.h"
#include "document/Par.h"
#include "platform/CodePage.h"

namespace {

class TBuiltInFontFaces final : public TFontFaces {
public:
  bool SameFace(int32_t font1, int32_t font2) const override { return font1 == font2; }
  int32_t CharSet(int32_t) const override { return 0; }
};

class TBuiltInLanguageTools final : public TLanguageTools {
public:
  uint32_t SpellingGeneration() const override { return 0; }
  bool IsApostrophe(uint8_t ch, int32_t) const override {
    // The straight apostrophe, the grave accent and the two single curly quotes of the Windows
    // ANSI code pages; the language plays no part.
    return ch == 0x27 || ch == 0x60 || ch == 0x91 || ch == 0x92;
  }
  bool MarkingState() const override { return false; }
  void CheckSpelling(TDoc&, TPar&, int32_t, int32_t) const override {}
  // Entries already in the vector stay, unlike in HyphenateWordPositions, which empties its
  // vector.
  void Misspellings(const TPar&, std::vector<TSpellMark>&) const override {}
};

class TBuiltInHyphenation final : public THyphenation {
public:
  bool HasHyphenationData(int32_t) const override { return false; }
  void HyphenateWordPositions(int32_t, const AnsiString&, std::vector<int32_t>& positions) const override {
    positions.clear();
  }
};

// The range object has text in the range; an empty range: the range object holds its position.
bool Meets(const TField& field, const TDocRange& range) {
  // For a range object at 5..9, the empty range at 5 or 8 meets it and the one at 9 does not.
  if (SamePosition(range.Start, range.End))
    return ComparePositions(field.Start, range.Start) <= 0 && ComparePositions(range.Start, field.End) < 0;
  // Both comparisons are strict, so ranges that only touch do not meet: 5..9 and 9..12 share no
  // text.
  return ComparePositions(field.Start, range.End) < 0 && ComparePositions(field.End, range.Start) > 0;
}

class TBuiltInFieldIndex final : public TFieldIndex {
public:
  void RefreshRange(TDoc& doc, int32_t first, int32_t last) const override {
    // Both bounds are held to the paragraphs there are, so callers may pass a range that reaches
    // past either end.
    last = std::min(last, doc.ParCount() - 1);
    for (int32_t index = std::max(first, 0); index <= last; ++index) {
      const TPar* par = doc.ParAt(index);
      if (!par) continue;
      TStreamWalker walker(par->Stream);
      TStreamItem item;
      while (walker.Next(item)) {
        if (item.Kind != TStreamItemKind::Record || !IsMarkerCode(item.Code)) continue;
        // The marker record carries a handle, not a pointer. One that does not resolve to a range
        // object of this document is skipped.
        auto* field = static_cast<TField*>(
            ObjectHandles().Resolve(static_cast<uint32_t>(item.Value), THandleKind::Field, &doc));
        if (!field) continue;
        TDocPos& pos = item.Code == rcRangeStart ? field->Start : field->End;
        // The walker gives an offset in the stream, while positions count characters, hence the
        // conversion. The page and line hints are reset to 0. An end whose marker is not met in
        // these paragraphs keeps its position.
        pos = {index, par->CharIndexAtOffset(item.Offset), 0, 0};
      }
    }
  }

  TDocRange GetFieldRange(TDoc&, const TField& field) const override { return {field.Start, field.End}; }

  TField* FindFieldAt(TDoc& doc, const TDocPos& pos, uint8_t type) const override {
    TField* found = nullptr;
    for (int32_t i = 0; i < doc.FieldCount(); ++i) {
      TField* field = doc.FieldAt(i);
      if (!field || field->Type != type) continue;
      if (ComparePositions(field->Start, pos) > 0 || ComparePositions(pos, field->End) >= 0) continue;
      // A candidate replaces the one found only when it lies within it, so list order does not
      // matter for nested objects: at position 6, 5..9 wins over 0..20 whichever comes first. With
      // equal bounds the later one in the list wins.
      if (!found || (ComparePositions(field->Start, found->Start) >= 0 && ComparePositions(field->End, found->End) <= 0))
        found = field;
    }
    return found;
  }

  void FieldsMeeting(TDoc& doc, const TDocRange& range, std::vector<TField*>& fields) const override {
    // The results follow the order of the document's field list, which need not be that of the
    // text.
    for (int32_t i = 0; i < doc.FieldCount(); ++i)
      if (TField* field = doc.FieldAt(i); field && Meets(*field, range)) fields.push_back(field);
  }
};

const TFontFaces* gFontFaces = nullptr;
const TFieldIndex* gFieldIndex = nullptr;
const THyphenation* gHyphenation = nullptr;
const TLanguageTools* gLanguageTools = nullptr;

}  // namespace

TFontFaces::~TFontFaces() = default;
TLanguageTools::~TLanguageTools() = default;
TLangMarks::~TLangMarks() = default;
THyphenation::~THyphenation() = default;
TFieldIndex::~TFieldIndex() = default;

void RegisterFontFaces(const TFontFaces* service) { gFontFaces = service; }
void RegisterLanguageTools(const TLanguageTools* service) { gLanguageTools = service; }
void RegisterHyphenation(const THyphenation* service) { gHyphenation = service; }
void RegisterFieldIndex(const TFieldIndex* service) { gFieldIndex = service; }

const TFontFaces& FontFaces() {
  // A local static is constructed on the first call, so the accessor also works during the static
  // initialization of other source files.
  static const TBuiltInFontFaces builtIn;
  return gFontFaces ? *gFontFaces : builtIn;
}

const TLanguageTools& LanguageTools() {
  static const TBuiltInLanguageTools builtIn;
  return gLanguageTools ? *gLanguageTools : builtIn;
}

const THyphenation& Hyphenation() {
  static const TBuiltInHyphenation builtIn;
  return gHyphenation ? *gHyphenation : builtIn;
}

const TFieldIndex& FieldIndex() {
  static const TBuiltInFieldIndex builtIn;
  return gFieldIndex ? *gFieldIndex : builtIn;
}

int32_t FontCodePage(int32_t font) {
  const int32_t charSet = FontFaces().CharSet(font);
  // The symbol set is settled before CharsetCodePage is asked, so its answer for that set has no
  // influence.
  if (charSet == 2) return 1252;
  const int32_t codePage = CharsetCodePage(charSet);
  // For example 932 gives 1252, while 1251 stays as it is.
  return codePage < 1250 ? 1252 : codePage;
}
