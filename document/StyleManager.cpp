#include "document/StyleManager.h"

#include <string_view>

#include "core/BuiltinNames.h"
#include "core/FontManager.h"
#include "core/GlobalObjects.h"
#include "document/StyleImport.h"
#include "document/StyleList.h"

TStyleManager* StyleManager = nullptr;

namespace {

bool SameAsciiCaseless(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    // Only a to z are folded, so the match does not depend on the locale, unlike the name searches
    // of the list.
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
    if (x != y) return false;
  }
  return true;
}

// The display names are the same texts as the stored built-in names; both lookups of the
// identification therefore meet in one table.
int32_t BuiltinIdOfName(std::string_view name) {
  for (size_t id = 0; id < BuiltinStyleNames.size(); ++id) {
    if (SameAsciiCaseless(BuiltinStyleNames[id], name)) return static_cast<int32_t>(id);
  }
  return -1;
}

// Leaves BuiltinId at -1; builtinId only picks the name here, and must lie inside the name table.
TStyle& AddStyle(TStyleList& list, int32_t builtinId, int32_t basedOn, int32_t next) {
  TStyle& style = *list.AddNew();
  style.Name = AnsiString(BuiltinStyleNames[static_cast<size_t>(builtinId)]);
  style.DisplayName = style.Name;
  style.BasedOn = basedOn;
  style.NextStyle = next;
  return style;
}

// The order of calls fixes the indexes that the links use: Normal is 0, the headings 1 to 9,
// header 10, footer 11, the contents title 12, its levels 13 to 21, footnote 22 and endnote 23.
// Inserting a style would shift the targets of the literal links after it.
void BuildDefaultStyleSheet(TStyleList& list, int32_t defaultFont) {
  TStyle& normal = AddStyle(list, bsNormal, -1, 0);
  normal.CharFormat[csFont] = defaultFont;
  normal.CharFormat[csSize] = 20;
  for (int32_t n = 1; n <= 9; ++n) {
    TStyle& heading = AddStyle(list, bsHeading1 + n - 1, 0, 0);
    heading.ParFormat[psOutlineLevel] = n - 1;
    heading.ParFormat[psListLevel] = n - 1;
  }
  AddStyle(list, bsHeader, 0, 10);
  AddStyle(list, bsFooter, 0, 11);
  TStyle& tocTitle = AddStyle(list, bsTocTitle, -1, -1);
  tocTitle.CharFormat[csSize] = 24;
  tocTitle.CharFormat[csBold] = 1;
  tocTitle.ParFormat[psAlignment] = paCentre;
  tocTitle.ParFormat[psKeepNext] = 1;
  tocTitle.ParFormat[psSpaceBefore] = 120;
  for (int32_t n = 1; n <= 9; ++n) {
    TStyle& toc = AddStyle(list, bsToc1 + n - 1, -1, -1);
    toc.ParFormat[psLeftIndent] = (n - 1) * 240;
  }
  AddStyle(list, bsFootnoteText, 0, 22).CharFormat[csSize] = 20;
  AddStyle(list, bsEndnoteText, 0, 23).CharFormat[csSize] = 20;
}

int32_t ManagerFont() {
  return FontManager && FontManager->DefaultFont() >= 0 ? FontManager->DefaultFont() : kUndefined;
}

std::unique_ptr<TStyleManager> gStandIn;
int32_t gStandInFont = kUndefined;

const TStyleManager& StandInManager() {
  // Rebuilt when the font manager came or went since, so the stand-in names the font it has.
  if (!gStandIn || gStandInFont != ManagerFont()) {
    gStandInFont = ManagerFont();
    gStandIn = std::make_unique<TStyleManager>(gStandInFont);
  }
  return *gStandIn;
}

void CreateStyleManager() { StyleManager = new TStyleManager(ManagerFont()); }
void FreeStyleManager() {
  delete StyleManager;
  StyleManager = nullptr;
}

struct TStepRegistrar {
  TStepRegistrar() { RegisterStyleManagerStep(); }
} gRegistrar;

}  // namespace

TStyleManager::TStyleManager(int32_t defaultFont) : FDefaultStyles(std::make_unique<TStyleList>()) {
  BuildDefaultStyleSheet(*FDefaultStyles, defaultFont);
  IdentifyStdStyles(*FDefaultStyles);
}

TStyleManager::~TStyleManager() = default;

void TStyleManager::IdentifyStdStyles(TStyleList& list) const {
  if (Suspended) return;
  for (int32_t i = 0; i < list.Count(); ++i) {
    TStyle& style = *list[i];
    // The id is worked out afresh from the name, so a style renamed away from a built-in name
    // loses its old id.
    style.BuiltinId = BuiltinIdOfName(style.Name);
    if (style.BuiltinId < 0) {
      style.DisplayName = style.Name;
      continue;
    }
    style.Name = AnsiString(BuiltinStyleNames[static_cast<size_t>(style.BuiltinId)]);
    style.DisplayName = style.Name;
    // Heading 3 has id 3 and gets outline level 2, overwriting whatever the style held.
    if (style.IsHeading()) style.ParFormat[psOutlineLevel] = style.BuiltinId - 1;
  }
}

void TStyleManager::AddDefaultStyles(TStyleList& list) const {
  TImportStylesInfo info(*FDefaultStyles);
  // Source index 0 is Normal, which has no base and names itself as next style, so it brings
  // nothing else along.
  info.Requested.push_back(0);
  list.ImportStyles(info, true);
}

const TStyleList& DefaultStyleSheet() { return CurrentStyleManager().DefaultStyles(); }

const TStyleManager& CurrentStyleManager() { return StyleManager ? *StyleManager : StandInManager(); }

void RegisterStyleManagerStep() { RegisterGlobalObjectStep("StyleManager", CreateStyleManager, FreeStyleManager); }
