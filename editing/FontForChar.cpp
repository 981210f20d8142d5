#include "editing/FontForChar.h"

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/FontManager.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/Par.h"

namespace {

// The fallback faces, in the order they are tried.
const char* const kFallbackFonts[] = {"Arial", "Times New Roman", "Arial Unicode MS", "Symbol"};

std::string FoldedName(const std::string& name) {
  std::string folded = name;
  std::transform(folded.begin(), folded.end(), folded.begin(),
                 [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
  return folded;
}

// Tries each name once.
class TFontSearch {
public:
  TFontSearch(char16_t ch, int32_t charset) : FChar(ch), FCharset(charset) {}

  // True (and the name in result) when the entry covers the character and no entry of its
  // face was tried before.
  bool TryIndex(int32_t font, AnsiString& result) {
    if (font < 0 || font >= FontManager->FontCount()) return false;
    if (!FTriedFaces.insert(FontManager->Font(font).FontNumber).second) return false;
    if (!FontCoversChar(font, FChar)) return false;
    result = FontManager->FontName(font);
    return true;
  }
  bool TryName(const std::string& name, AnsiString& result) {
    if (name.empty() || !FTriedNames.insert(FoldedName(name)).second) return false;
    return TryIndex(FontManager->GetFontIndex(name, FCharset, false), result);
  }

private:
  char16_t FChar;
  int32_t FCharset;
  std::set<int32_t> FTriedFaces;
  std::set<std::string> FTriedNames;
};

}  // namespace

bool FontCoversChar(int32_t font, char16_t ch) {
  if (!FontManager || font < 0 || font >= FontManager->FontCount()) return true;
  TRegFont& entry = FontManager->Font(font);
  if (!entry.CoveredChars) {
    TFontFormat format;
    format.Font = font;
    format.Height = -16;
    auto list = std::make_unique<std::vector<char16_t>>();
    bool found = false;
    GetFontCoveredChars(FontManager->SelectFont(format, format.Height).Font(), *list, found);
    std::sort(list->begin(), list->end());
    entry.CoveredChars = std::move(list);
  }
  return std::binary_search(entry.CoveredChars->begin(), entry.CoveredChars->end(), ch);
}

AnsiString FindFontForChar(TDoc& doc, char16_t ch, const TCharFormat& attrs, int32_t charset) {
  AnsiString result;
  if (!FontManager) return result;
  const int32_t current = attrs[csFont];
  if (charset == kUndefined && current >= 0 && current < FontManager->FontCount())
    charset = FontManager->CharsetOf(current);
  TFontSearch search(ch, charset);
  // 1. The current font.
  if (search.TryIndex(current, result)) return result;
  // 2. The fonts of the document, from the last paragraph to the first.
  for (int32_t p = doc.ParCount() - 1; p >= 0; --p) {
    const TPar* par = doc.ParAt(p);
    TStreamWalker walker(par->Stream);
    TStreamItem item;
    while (walker.Next(item))
      if (item.Kind == TStreamItemKind::Record && item.Code == csFont && search.TryIndex(item.Value, result))
        return result;
  }
  // 3. The fallback faces.
  for (const char* name : kFallbackFonts)
    if (search.TryName(name, result)) return result;
  // 4. Every installed font (favourites first, whatever the font lists show), then every family.
  TStringList names;
  FontManager->GetFontNames(names, false);
  for (int32_t i = 0; i < names.Count(); ++i)
    if (search.TryName(names[i], result)) return result;
  for (int32_t i = 0; i < FontManager->FamilyCount(); ++i)
    if (search.TryName(FontManager->Family(i).Name, result)) return result;
  return result;
}
