// The DOCX reader's numbering and styles parts: list definitions with their levels, document
// defaults, the style sheet (paragraph styles in the model, character and numbering styles kept
// by the reader), based-on chains and the lists that numbering styles link.
#include <algorithm>
#include <memory>

#include "core/LangCase.h"
#include "document/AutoList.h"
#include "document/Doc.h"
#include "document/DocObject.h"
#include "document/StyleList.h"
#include "document/StyleManager.h"
#include "files/LoadState.h"
#include "files/rtf/RtfReaderState.h"
#include "formats/docx/DocxReader.h"
#include "formats/docx/DocxXml.h"

using namespace docx;

namespace {

// The level text: "%1" to "%9" become the characters 0 to 8 (never above the level's own
// index); everything else is copied.
WideString LevelTextOf(const WideString& text, int32_t level) {
  WideString result;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'%' && i + 1 < text.size() && text[i + 1] >= u'1' && text[i + 1] <= u'9') {
      result += static_cast<char16_t>(std::min<int32_t>(text[i + 1] - u'1', level));
      ++i;
    } else {
      result += c;
    }
  }
  return result;
}

}  // namespace

void TDocxReader::ReadNumbering() {
  const TXML& numbering = OpenPartByType({}, docx_type::Numbering);
  CurrentPart = &numbering;
  for (const auto& child : numbering.Children()) {
    const TXML& element = *child;
    if (element.Name != "w:abstractNum") continue;
    auto list = std::make_unique<TAutoList>();
    TDocxList entry;
    entry.Id = WInt(element, "abstractNumId", 0);
    entry.List = list.get();
    if (Val(element.FindChild("w:multiLevelType")) == "singleLevel") list->Type = ltSingleLevel;
    for (const auto& item : element.Children()) {
      const int index = ElementOf(*item);
      if (index == deLvl) ReadListLevel(*list, *item);
      else if (index == deNumStyleLink) entry.Link = Val(*item);
    }
    AbstractIds.push_back(entry);
    AbstractLists.push_back(std::move(list));
  }
  for (const auto& child : numbering.Children()) {
    const TXML& element = *child;
    if (element.Name != "w:num") continue;
    TDocxList entry;
    entry.List = Doc.NewList();
    const int32_t abstractId = DocxToInt(Val(element.FindChild("w:abstractNumId")), 0);
    for (auto it = AbstractIds.rbegin(); it != AbstractIds.rend(); ++it) {
      if (it->Id != abstractId) continue;
      entry.List->Assign(*it->List);
      entry.Link = it->Link;
      break;
    }
    entry.Id = WInt(element, "numId", 0);
    for (const auto& item : element.Children()) {
      if (item->Name != "w:lvlOverride") continue;
      ReadListLevel(*entry.List, item->FindChild("w:lvl"));
      // A list that shares its abstract numbering with others often only starts elsewhere: the
      // level's own start value overrides the abstract numbering's and a level it redefines.
      const TXML& start = item->FindChild("w:startOverride");
      if (!start.IsNull()) {
        const int32_t level = std::clamp(WInt(*item, "ilvl", 0), 0, kListLevels - 1);
        entry.List->Levels[level].StartValue = std::clamp(DocxToInt(Val(start), 0), 0, 32767);
      }
    }
    Lists.push_back(entry);
  }
  State.ListTablePresent = true;
  CurrentPart = MainPart;
}

void TDocxReader::ReadListLevel(TAutoList& list, const TXML& lvl) {
  if (lvl.IsNull()) return;
  const int32_t index = std::clamp(WInt(lvl, "ilvl", 0), 0, kListLevels - 1);
  TListLevel& level = list.Levels[index];
  for (const auto& child : lvl.Children()) {
    const TXML& element = *child;
    switch (ElementOf(element)) {
      case deIsLgl: level.Legal = static_cast<uint8_t>(ReadOnOff(element) != 0); break;
      case deLvlJc: {
        const int value = DocxValueIndex(Val(element));
        level.Alignment = value == dvCenter ? 1 : value == dvRight ? 2 : 0;
        break;
      }
      case deLvlPicBulletId: {
        const int32_t id = DocxToInt(Val(element), 0);
        for (int i = CurrentPart->Count() - 1; i >= 0; --i) {
          const TXML& bullet = CurrentPart->Child(i);
          if (bullet.Name != "w:numPicBullet" || WInt(bullet, "numPicBulletId", -1) != id) continue;
          if (TDocPicture* picture = ReadVmlPicture(bullet.FindChild("w:pict"))) level.BulletPicture = picture;
          break;
        }
        break;
      }
      case deLvlRestart: level.NoRestart = static_cast<uint8_t>(Val(element) == "0"); break;
      case deLvlText: level.LevelText = LevelTextOf(element.Attr("w:val"), index); break;
      case deNumFmt:
        level.NumberFormat = DocxCodeOfName(DocxNumFormats, kDocxNumFormatCount, Val(element), level.NumberFormat);
        break;
      case dePPr: ReadParaProps(level.ParFormat, element, false); break;
      case deRPr: ReadRunProps(level.CharFormat, element); break;
      case deStart: level.StartValue = DocxToInt(Val(element), 0); break;
      case deSuff: {
        const int value = DocxValueIndex(Val(element));
        level.Follow = static_cast<uint8_t>(value == dvSpace ? 1 : value == dvNothing ? 2 : 0);
        break;
      }
      default: break;
    }
  }
}

// The note-reference character styles give the formats of note marks; their runs keep their
// place in the list of character styles as their style number.
void TDocxReader::NoteReferenceStyle(const TDocxSideStyle& style, int32_t index) {
  const AnsiString name = LangLowerCase(style.Name);
  const int kind = name == "footnote reference" ? 0 : name == "endnote reference" ? 1 : -1;
  if (kind < 0) return;
  Doc.NoteRefFormats[kind] = style.Char;
  Doc.NoteRefFormats[kind][csCharStyle] = kUndefined;
  State.NoteReferenceStyles[kind] = index;
}

void TDocxReader::ReadStyles() {
  StylesRoot = &OpenPartByType({}, docx_type::Styles);
  TStyleList list(&Doc);
  for (const auto& child : StylesRoot->Children()) {
    const TXML& element = *child;
    const int index = ElementOf(element);
    if (index == deDocDefaults) {
      ReadParaProps(State.DefaultPar, element.FindChild("w:pPrDefault").FindChild("w:pPr"), false);
      ReadRunProps(State.DefaultChar, element.FindChild("w:rPrDefault").FindChild("w:rPr"));
      // The document's own default language, which this program writes beside the defaults.
      const int32_t language = DocxToInt(AnsiText(element.FindChild(docx_private::DefLang).Text), 0);
      if (language > 0) Doc.DefaultAttrs[csLanguage] = language;
      continue;
    }
    if (index != deStyle) continue;
    std::string type;
    const bool typed = GetWAttr(element, "type", type);
    const AnsiString id = WAttr(element, "styleId");
    TCharFormat charFormat;
    ClearCharFormat(charFormat);
    TParFormat parFormat;
    ClearParaFormat(parFormat);
    ReadParaProps(parFormat, element.FindChild("w:pPr"), false);
    InStyleRunProps = true;
    ReadRunProps(charFormat, element.FindChild("w:rPr"));
    InStyleRunProps = false;
    if (type == "character" || type == "numbering") {
      TDocxSideStyle side{id, Val(element.FindChild("w:name")), charFormat, parFormat};
      if (type == "character") NoteReferenceStyle(side, static_cast<int32_t>(CharStyles.size()));
      (type == "character" ? CharStyles : NumberingStyles).push_back(side);
      continue;
    }
    if (typed && type != "paragraph") continue;
    auto style = std::make_unique<TStyle>(&list);
    style->Name = Val(element.FindChild("w:name"));
    style->DisplayName = style->Name;
    style->CharFormat = charFormat;
    style->ParFormat = parFormat;
    style->HotKey = static_cast<uint32_t>(DocxToInt(AnsiText(element.FindChild(docx_private::HotKey).Text), 0));
    list.Add(std::move(style));
    StyleIds.push_back(id);
    StyleBasedOn.push_back(Val(element.FindChild("w:basedOn")));
    StyleNext.push_back(Val(element.FindChild("w:next")));
  }
  const int32_t count = list.Count();
  for (int32_t i = count - 1; i >= 0; --i) {
    TStyle& style = *list[i];
    style.BasedOn = FindStyleById(StyleBasedOn[static_cast<size_t>(i)]);
    const int32_t next = FindStyleById(StyleNext[static_cast<size_t>(i)]);
    style.NextStyle = next >= 0 ? next : i;
  }
  ResolveStyleLinks(list, State.DefaultChar);
  CurrentStyleManager().IdentifyStdStyles(list);
  if (list.Count() == 0) {
    CurrentStyleManager().AddDefaultStyles(list);
    for (int32_t i = 0; i < list.Count(); ++i) {
      list[i]->ResolvedCharFormat = State.DefaultChar;
      list[i]->ResolvedParFormat = State.DefaultPar;
      list[i]->ResolvedParFormat[psStyle] = i;
    }
    StyleIds.assign(static_cast<size_t>(list.Count()), AnsiString());
  } else {
    for (int32_t i = 0; i < list.Count(); ++i) {
      TStyle& style = *list[i];
      style.ResolvedCharFormat = style.CharFormat;
      style.ResolvedParFormat = style.ParFormat;
      std::vector<int32_t> chain;
      list.GetBasedOnChain(i, chain);
      for (const int32_t up : chain) {
        FillUndefinedCharSlots(style.ResolvedCharFormat, list[up]->CharFormat);
        MergeParaFormat(style.ResolvedParFormat, list[up]->ParFormat);
      }
    }
    // A package's style adds stops to (or clears stops of) its base's; a style of ours holds
    // the whole table it gives a paragraph, so it takes its effective stops (the cleared ones go
    // when the reading ends).
    for (int32_t i = 0; i < list.Count(); ++i) list[i]->ParFormat[psTabs] = list[i]->ResolvedParFormat[psTabs];
  }
  Doc.Styles().Swap(list);

  // A list that links a numbering style takes the list that style names; links of links are
  // followed until a list without a link, or one met before.
  for (auto it = Lists.rbegin(); it != Lists.rend(); ++it) {
    std::vector<const TDocxList*> visited{&*it};
    const TDocxList* target = &*it;
    while (!target->Link.empty()) {
      const int32_t style = FindSideStyle(NumberingStyles, target->Link);
      if (style < 0) break;
      const int32_t handle = NumberingStyles[static_cast<size_t>(style)].Par[psList];
      const auto found = std::find_if(Lists.begin(), Lists.end(), [handle](const TDocxList& list) {
        return handle != kUndefined && handle != 0 && list.List->Handle == static_cast<uint32_t>(handle);
      });
      if (found == Lists.end() || std::find(visited.begin(), visited.end(), &*found) != visited.end()) break;
      visited.push_back(&*found);
      target = &*found;
    }
    if (target != &*it) it->List->Assign(*target->List);
  }
}
