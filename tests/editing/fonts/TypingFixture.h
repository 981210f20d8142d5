#pragma once
// Documents for the typing, deleting and formatting tests: the global managers on the fake font
// system, whose faces carry character maps the tests choose, and a windowless document whose
// main text the test writes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/CharClasses.h"
#include "core/FontManager.h"
#include "core/GlobalObjects.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/FormatDefaults.h"
#include "document/Par.h"
#include "platform/FakeFontSystem.h"
#include "platform/FontSystem.h"

namespace typingtest {

// A 'cmap' table with one format 4 subtable for platform 3 holding the ranges (inclusive).
inline std::string MakeCmap(std::vector<std::pair<char16_t, char16_t>> ranges) {
  ranges.push_back({0xFFFF, 0xFFFF});
  std::string cmap;
  auto u16 = [&](uint16_t v) {
    cmap += static_cast<char>(v >> 8);
    cmap += static_cast<char>(v & 0xFF);
  };
  const uint16_t segments = static_cast<uint16_t>(ranges.size());
  u16(0); u16(1); u16(3); u16(1); u16(0); u16(12);
  u16(4); u16(static_cast<uint16_t>(16 + segments * 8)); u16(0); u16(static_cast<uint16_t>(segments * 2));
  u16(0); u16(0); u16(0);
  for (const auto& r : ranges) u16(r.second);
  u16(0);
  for (const auto& r : ranges) u16(r.first);
  for (size_t i = 0; i < ranges.size(); ++i) u16(0);  // deltas
  for (size_t i = 0; i < ranges.size(); ++i) u16(0);  // range offsets
  return cmap;
}

inline const std::vector<std::pair<char16_t, char16_t>> kLatin = {{0x20, 0x7E}, {0xA0, 0xFF}};

class TypingTest : public ::testing::Test {
protected:
  void SetUp() override {
    Fonts.AddFace("Plain").Cmap = MakeCmap(kLatin);
    AddFaces();
    SetProcessFontSystem(&Fonts);
    CreateGlobalManagers();
    BuildCharClasses(false);
    InitDocumentModel(0x0409);
    Doc = std::make_unique<TDoc>(true);
    PlainFont = FontManager->GetFontIndex("Plain", kUndefined, false);
    Doc->Edit.TypingAttrs = DefaultCharAttrs;
    Doc->Edit.TypingAttrs[csFont] = PlainFont;
    Doc->Edit.PositionAttrs = Doc->Edit.TypingAttrs;
  }
  void TearDown() override {
    Doc.reset();
    DoneDocumentModel();
    FreeGlobalManagers();
    SetProcessFontSystem(nullptr);
  }
  // Faces to add (with their maps) before the managers are made.
  virtual void AddFaces() {}

  // The main text's paragraphs, each ending with its mark (the first replaces the empty one).
  void SetText(const std::vector<std::string>& pars) {
    for (size_t i = 0; i < pars.size(); ++i) {
      TPar* par = i == 0 ? Doc->ParAt(0) : Doc->AppendPar(stMain, DefaultParFormat);
      if (i == 0) par->DeleteStream(0, par->Stream.Size());
      par->AppendRecord(csFont, PlainFont);
      par->AppendText(pars[i]);
      par->AppendRecord(rcSpecialChar, ccParMark);
    }
  }

  TFakeFontSystem Fonts;
  std::unique_ptr<TDoc> Doc;
  int32_t PlainFont = 0;
};

// The items of a stream in a readable form: text as itself, records as "<code:value>", the
// piece end as "|".
inline std::string DescribeStream(const TMemory& stream, bool withAttrs = false) {
  std::string out;
  TStreamWalker walker(stream.Data(), stream.Size(), 0, TStreamWalker::wmStoredContent);
  TStreamItem item;
  while (walker.Next(item)) {
    switch (item.Kind) {
      case TStreamItemKind::Text: out.append(reinterpret_cast<const char*>(stream.Data()) + item.Offset, item.Length); break;
      case TStreamItemKind::Record:
        if (withAttrs || !IsAttrCode(item.Code)) out += "<" + std::to_string(item.Code) + ":" + std::to_string(item.Value) + ">";
        break;
      case TStreamItemKind::PieceEnd: out += "|"; break;
      case TStreamItemKind::ParFormat: out += "#"; break;
    }
  }
  EXPECT_FALSE(walker.Damaged());
  return out;
}

}  // namespace typingtest
