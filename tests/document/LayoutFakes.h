#pragma once
// A document as line formatting sees it, for the layout tests: view, zoom, hyphenation options,
// objects and the manual hyphenation state are plain fields; paragraphs are formatted with the
// process-wide line formatter and measured through the font manager on a fixed-advance font
// system (tests/support/FixedAdvanceFonts.h).
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DocumentFakes.h"
#include "core/CharClasses.h"
#include "core/FontManager.h"
#include "core/GlobalObjects.h"
#include "core/TabTables.h"
#include "document/FormatDefaults.h"
#include "document/FormatTable.h"
#include "document/LayoutHost.h"
#include "document/Line.h"
#include "document/Par.h"
#include "document/ParOwner.h"
#include "document/Services.h"
#include "document/layout/LineFormatter.h"
#include "platform/ServiceBitmap.h"
#include "support/FixedAdvanceFonts.h"
#include "support/ScriptedHyphenation.h"

namespace layoutfakes {

class LayoutDoc : public TParOwner, public TLayoutHost {
public:
  int32_t View = 0;
  int32_t Zoom = 100;
  int32_t Scale = 100;
  int32_t TabWidth = 720;
  THyphenationOptions Hyphenation;
  std::map<uint32_t, TLayoutObject> Objects;
  std::map<uint32_t, int32_t> StoredFitScales;
  int32_t FitHeightTwips = 12960;
  int32_t ManualPar = -1, ManualLine = -1;
  std::vector<TManualHyphenationWord> ManualWords;
  std::vector<TPar*> Pars;
  TFormatTable Formats;
  // The window's column-block range in view x (none when Block is false), and the paragraph and
  // character of a selected object (none when SelectedPar is -1).
  bool Block = false;
  int32_t BlockLeft = 0, BlockRight = 0;
  int32_t SelectedPar = -1, SelectedChar = -1;

  // TParOwner
  int32_t ViewMode() const override { return View; }
  int32_t TwipsToLayoutUnits(int32_t twips) const override { return TwipsToDev(twips >= 0 ? twips * 8 : twips * 8 - 7); }
  TPar* ParAt(int32_t index) const override {
    return index >= 0 && index < static_cast<int32_t>(Pars.size()) ? Pars[static_cast<size_t>(index)] : nullptr;
  }
  TSection* SectionOfPar(int32_t) const override { return nullptr; }
  bool SetNoteNumber(TField&, TSection*, int32_t) override { return false; }
  bool IsNumberedListLevel(uint32_t, int32_t) const override { return false; }
  int32_t ListLevelFollow(uint32_t, int32_t) const override { return 0; }
  TLayoutHost* LayoutHost() override { return this; }

  // TLayoutHost
  TFormatTable& FormatTable() override { return Formats; }
  int32_t ZoomPercent() const override { return Zoom; }
  int32_t DeviceScalePercent() const override { return Scale; }
  int32_t DefaultTabWidth() const override { return TabWidth; }
  THyphenationOptions HyphenationOptions() const override { return Hyphenation; }
  bool ManualHyphenationLine(const TPar& par, int32_t line) const override {
    return par.Index == ManualPar && line == ManualLine;
  }
  void RecordManualHyphenation(const TManualHyphenationWord& word) override { ManualWords.push_back(word); }
  bool GetLayoutObject(uint8_t, uint32_t handle, TLayoutObject& object) const override {
    auto it = Objects.find(handle);
    if (it == Objects.end()) return false;
    object = it->second;
    return true;
  }
  void StoreFitScale(uint8_t, uint32_t handle, int32_t scale) override {
    StoredFitScales[handle] = scale;
    Objects[handle].FitScale = scale;
  }
  int32_t FitHeight(const TPar&) const override { return FitHeightTwips; }
  bool SelectedObject(int32_t& par, int32_t& ch) const override {
    par = SelectedPar;
    ch = SelectedChar;
    return SelectedPar >= 0;
  }
  bool ColumnBlockRange(int32_t& left, int32_t& right) const override {
    left = BlockLeft;
    right = BlockRight;
    return Block;
  }
};

// Fonts on the fixed-advance system, the global managers, the character classes and the line
// formatter, for one test. Font "Fixed": every character 500/1000 em (64 layout units, 8 pixels
// at 12 points).
class LayoutTest : public ::testing::Test {
protected:
  void SetUp() override {
    Fonts.AddFace("Fixed");
    SetUpFonts();
    SetProcessFontSystem(&Fonts);
    TServiceBitmap::SetLargestScreenSize(64, 64);
    CreateGlobalManagers();
    BuildCharClasses(false);
    InitDocumentModel(0x0409);
    RegisterLineFormatter(&TextLineFormatter());
    RegisterHyphenation(&Hyph);
    FixedFont = FontManager->GetFontIndex("Fixed", static_cast<int32_t>(kUndefined), false);
    ASSERT_EQ(FixedFont, 0);  // the first family gets the first entry
  }
  void TearDown() override {
    Pars.clear();
    RegisterHyphenation(nullptr);
    RegisterLineFormatter(nullptr);
    DoneDocumentModel();
    FreeGlobalManagers();
    SetProcessFontSystem(nullptr);
    TServiceBitmap::SetLargestScreenSize(1920, 1080);
  }
  // Faces to add before the managers are made.
  virtual void SetUpFonts() {}

  // A paragraph of the document in the default paragraph format, whose stream starts with the
  // fixed font.
  TPar& MakePar(const docfakes::Stream& body) {
    auto par = std::make_unique<TPar>(&Doc);
    par->Format = DefaultParFormat;
    par->Index = static_cast<int32_t>(Doc.Pars.size());
    docfakes::Stream stream;
    if (FixedFont != 0) stream.Rec(0, FixedFont);  // font 0 is the default and needs no record
    stream.Raw(body.Bytes());
    EXPECT_TRUE(par->AssignStream(stream.Data(), stream.Size()));
    Doc.Pars.push_back(par.get());
    Pars.push_back(std::move(par));
    return *Pars.back();
  }
  // Width in twips of a number of 8-pixel characters.
  static int32_t CharsWide(int32_t chars) { return chars * 120; }

  testsupport::TFixedAdvanceFontSystem Fonts;
  testsupport::TScriptedHyphenation Hyph;
  LayoutDoc Doc;
  int32_t FixedFont = 0;
  std::vector<std::unique_ptr<TPar>> Pars;
};

// The characters of a line as text: plain bytes as themselves, the record characters as marks.
inline std::string LineText(const TLine& line) {
  std::string text;
  for (int32_t i = 0; i < line.CharCount; ++i) {
    const uint8_t c = line.CodeAt(i);
    switch (c) {
      case ccParMark: text += "¶"; break;
      case ccLineBreak: text += "↵"; break;
      case ccPageBreak: text += "<page>"; break;
      case ccColumnBreak: text += "<column>"; break;
      case ccTab: text += "→"; break;
      case ccOptionalHyphen: text += "<->"; break;
      case ccObject: case ccPicture: text += "<obj>"; break;
      default: text += c >= 32 ? std::string(1, static_cast<char>(c)) : "<" + std::to_string(c) + ">"; break;
    }
  }
  return text;
}

inline std::vector<std::string> LineTexts(const TPar& par) {
  std::vector<std::string> lines;
  for (int32_t i = 0; i < par.LineCount(); ++i) lines.push_back(LineText(*par.Lines[static_cast<size_t>(i)]));
  return lines;
}

inline const TLine& LineOf(const TPar& par, int32_t i) { return *par.Lines[static_cast<size_t>(i)]; }

}  // namespace layoutfakes
