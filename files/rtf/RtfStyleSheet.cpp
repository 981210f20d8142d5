// The style sheet of the RTF reader: paragraph styles into the document's style list with their
// hot keys, based-on and next-style links; character styles into the reader's own list (for
// hyperlink attributes of tables of contents and note references). Links come from the file, so
// every walk along them stops at a style already met.
#include <algorithm>
#include <cstdio>

#include "core/Types.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/Par.h"
#include "document/StyleList.h"
#include "document/StyleManager.h"
#include "files/LoadState.h"
#include "files/rtf/RtfLexer.h"
#include "files/rtf/RtfReaderState.h"

namespace {

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

bool SameTextNoCase(const AnsiString& a, const char* b) {
  const size_t length = std::char_traits<char>::length(b);
  if (a.size() != length) return false;
  for (size_t i = 0; i < length; ++i)
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  return true;
}

// The toggles that a value of 129 inverts: bold, italic, strike, double strike, small caps,
// capitals, shadow, outline, emboss, engrave.
constexpr int kToggleSlots[] = {2, 3, 4, 5, 9, 10, 11, 12, 13, 14};


}  // namespace

int32_t FindStyleByFileNumber(const TStyleList& list, int32_t number) {
  for (int32_t i = list.Count() - 1; i >= 0; --i)
    if (list[i]->SourceNumber == number) return i;
  return 0;
}

void ResolveStyleLinks(TStyleList& list, const TCharFormat& defaults) {
  const int32_t count = list.Count();
  for (int32_t i = 0; i < count; ++i)
    if (list[i]->BasedOn == i || !list.IsValidIndex(list[i]->BasedOn)) list[i]->BasedOn = -1;
  // The first style is the root of every chain: it has no base, so no loop runs through it.
  if (count > 0) list[0]->BasedOn = -1;
  // A style whose base lies on its own chain closes a loop: it is based on the first style.
  for (int32_t i = 0; i < count; ++i) {
    std::vector<int32_t> chain;
    list.GetBasedOnChain(i, chain);
    if (std::find(chain.begin(), chain.end(), i) != chain.end()) list[i]->BasedOn = 0;
  }
  // Toggles of 129 invert what the style inherits.
  std::vector<bool> done(static_cast<size_t>(count), false);
  auto complete = [&](int32_t index) {
    std::vector<int32_t> chain;
    list.GetBasedOnChain(index, chain);
    for (const int slot : kToggleSlots) {
      int32_t& value = list[index]->CharFormat[slot];
      if (value != 129) continue;
      int32_t inherited = defaults[slot];
      for (const int32_t up : chain) {
        if (list[up]->CharFormat[slot] != kUndefined) {
          inherited = list[up]->CharFormat[slot];
          break;
        }
      }
      value = ((inherited == kUndefined ? 0 : inherited) & 0x7F) ^ 1;
    }
    done[static_cast<size_t>(index)] = true;
  };
  for (int32_t i = count - 1; i >= 0; --i) {
    std::vector<int32_t> chain;
    list.GetBasedOnChain(i, chain);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
      if (!done[static_cast<size_t>(*it)]) complete(*it);
    if (!done[static_cast<size_t>(i)]) complete(i);
  }
}

int32_t TRtfReader::StyleIndexOfNumber(int32_t number) const {
  return FindStyleByFileNumber(Doc->Styles(), number);
}

bool TRtfReader::SuppressedByHyperlinkStyle(int slot, int32_t value) const {
  const int32_t charStyle = Builder.Char()[csCharStyle];
  if (!(Flags & rfTocResult) || charStyle == -1 || charStyle == kUndefined) return false;
  for (const TRtfCharStyle& style : CharStyles) {
    if (style.Number != charStyle) continue;
    return style.Char[slot] == value && SameTextNoCase(style.Name, "Hyperlink");
  }
  return false;
}

void TRtfReader::ReadStyleSheet() {
  if (Flags & rfStyleSheet) {
    SkipRest();
    return;
  }
  Flags |= rfStyleSheet;
  State.StyleOverrides = false;
  // Whatever the sheet holds as text is no document text.
  PushState();
  Builder.OpenStory(Builder.Par().Format);
  TTabTable paragraphTabs = Tabs;
  Tabs.Stops.clear();

  TStyleList list(Doc);
  list.Add(std::make_unique<TStyle>(&list, *DefaultStyleSheet()[0]));
  list[0]->SourceNumber = 0;
  std::vector<TRtfStyleLinks> links(1);
  int32_t nameless = 0;
  TDepthCounter depth(*this);
  while (InGroup()) {
    const uint8_t c = At();
    if (c != '{') {
      Advance(c == '\\' ? 2 : 1);
      continue;
    }
    if (depth.TooDeep()) {
      SkipGroup();
      continue;
    }
    Advance(IsIgnorableGroupStart(Here()) ? 3 : 1);
    ReadStyleEntry(list, links);
  }

  // Styles without a name get one that no style of the list has.
  for (int32_t i = 0; i < list.Count(); ++i) {
    if (!list[i]->Name.empty()) continue;
    AnsiString candidate;
    do {
      char text[32];
      std::snprintf(text, sizeof text, "Style %d", ++nameless);
      candidate = text;
    } while (list.IndexOfName(candidate) >= 0);
    list[i]->Name = candidate;
    list[i]->DisplayName = candidate;
  }

  // Next styles, then the numbers become indexes; then the based-on links.
  for (int32_t i = 0; i < list.Count(); ++i) {
    const int32_t next = links[static_cast<size_t>(i)].Next;
    list[i]->NextStyle = next == kUndefined ? -1 : FindStyleByFileNumber(list, next);
  }
  for (int32_t i = 0; i < list.Count(); ++i) {
    const int32_t basedOn = links[static_cast<size_t>(i)].BasedOn;
    list[i]->BasedOn = basedOn == kUndefined || basedOn == 222 ? -1 : FindStyleByFileNumber(list, basedOn);
  }
  ResolveStyleLinks(list, State.DefaultChar);
  Doc->Styles().Swap(list);

  Tabs = paragraphTabs;
  Builder.CloseStory(TDocBuilder::kDropStory);
  PopStateQuietly();
  StyleChar = nullptr;
  StylePar = nullptr;
  Flags &= static_cast<uint16_t>(~rfStyleSheet);
}

void TRtfReader::ReadStyleEntry(TStyleList& list, std::vector<TRtfStyleLinks>& links) {
  auto style = std::make_unique<TStyle>(&list);
  TRtfStyleLinks link;
  int32_t charStyle = kUndefined;
  bool sectionStyle = false;
  AnsiString name;
  StyleChar = &style->CharFormat;
  StylePar = &style->ParFormat;
  Tabs.Stops.clear();
  PendingTabKind = 0;
  PendingTabLeader = 0;
  TDepthCounter depth(*this);
  while (InGroup()) {
    const uint8_t c = At();
    if (c == 10 || c == 13 || c == ' ') {
      Advance(1);
    } else if (c == '{') {
      std::string_view word;
      if (IsIgnorableGroupStart(Here()) && At(3) == '\\' && IsAsciiLetter(At(4))) {
        ScanControlWord(Here() + 4, Word);
        word = std::string_view(Word.Text, static_cast<size_t>(Word.WordLength));
      }
      if (depth.TooDeep()) {
        SkipGroup();
      } else if (word == "keycode") {
        EnterDestination(true);
        ReadStyleHotKey(*style);
      } else if (word == "pn") {
        EnterDestination(true);
        ReadOldNumbering();
      } else if (word == "stloverrides") {
        EnterDestination(true);
        State.StyleOverrides = true;
        const int32_t number = style->ParFormat[psStyle];
        ClearParaFormat(style->ParFormat);
        style->ParFormat[psStyle] = number;
        ClearCharFormat(style->CharFormat);
        ParseBody();
      } else {
        SkipGroup();
      }
    } else if (c == '\\' && IsAsciiLetter(At(1))) {
      Advance(1);
      const int index = ScanWord();
      if (index == rw_cs) charStyle = Param();
      else if (index == rw_ds) sectionStyle = true;
      else if (index == rw_sbasedon) link.BasedOn = Param();
      else if (index == rw_snext) link.Next = Param();
      else ApplyControlWord(index, StyleChar, StylePar);
    } else if (c == '\\' && At(1) != '\'') {
      Advance(2);
    } else {
      // The name runs to the end of the entry.
      ReadGroupText(name);
      if (More() && At() == '}') Advance(1);
      break;
    }
  }
  StyleChar = nullptr;
  StylePar = nullptr;
  if (!name.empty() && name.back() == ';') name.pop_back();
  while (!name.empty() && static_cast<uint8_t>(name.back()) <= ' ') name.pop_back();
  if (name.size() > 255) name.resize(255);
  if (sectionStyle) return;
  if (charStyle != kUndefined) {
    CharStyles.push_back(TRtfCharStyle{charStyle, name, style->CharFormat});
    return;
  }
  const int32_t number = style->ParFormat[psStyle];
  RegisterTabs(style->ParFormat);
  if (name == "Normal") {
    // The first style is redefined, keeping its place; it is based on nothing.
    TStyle& first = *list[0];
    const int32_t index = first.ParFormat[psStyle];
    first.CharFormat = style->CharFormat;
    first.ParFormat = style->ParFormat;
    first.ParFormat[psStyle] = index;
    first.HotKey = style->HotKey;
    first.SourceNumber = number == kUndefined ? 0 : number;
    links[0] = TRtfStyleLinks{kUndefined, link.Next};
    return;
  }
  if (number == kUndefined || (!name.empty() && list.IndexOfName(name) >= 0)) return;
  style->Name = name;
  style->DisplayName = name;
  style->SourceNumber = number;
  list.Add(std::move(style));
  links.push_back(link);
}

void TRtfReader::ReadStyleHotKey(TStyle& style) {
  uint32_t modifiers = 0;
  uint8_t key = 0;
  while (InGroup()) {
    const uint8_t c = At();
    if (c == 10 || c == 13) {
      Advance(1);
    } else if (c == '{') {
      SkipGroup();
    } else if (c == '\\' && IsAsciiLetter(At(1))) {
      Advance(1);
      const int index = ScanWord();
      if (index == rw_shift) modifiers |= kRtfHotKeyShift;
      else if (index == rw_alt) modifiers |= kRtfHotKeyAlt;
      else if (index == rw_ctrl) modifiers |= kRtfHotKeyCtrl;
      else if (index == rw_fn) key = static_cast<uint8_t>(std::clamp(Param(), 1, 24) + 111);
    } else {
      key = c == '\\' ? At(1) : c;
      // Letters are keys by their capitals, as virtual-key codes name them (F11's code is a
      // lower-case letter's: only a typed character is turned).
      if (key >= 'a' && key <= 'z') key = static_cast<uint8_t>(key - 32);
      Advance(c == '\\' ? 2 : 1);
    }
  }
  style.HotKey = key == 0 ? 0 : modifiers | uint32_t(key) << 8;
}

void TRtfReader::FixStyles() {
  // The note-reference character styles give the formats of note marks.
  for (const TRtfCharStyle& style : CharStyles) {
    if (SameTextNoCase(style.Name, "Footnote Reference")) {
      Doc->NoteRefFormats[0] = style.Char;
      State.NoteReferenceStyles[0] = style.Number;
    } else if (SameTextNoCase(style.Name, "Endnote Reference")) {
      Doc->NoteRefFormats[1] = style.Char;
      State.NoteReferenceStyles[1] = style.Number;
    }
  }
  TStyleList& list = Doc->Styles();
  CurrentStyleManager().IdentifyStdStyles(list);
  if (!State.StyleOverrides) {
    // Another program's sheet restates inherited values in every style: each style keeps only
    // what differs from its base (the defaults for a style without one).
    std::vector<TCharFormat> chars(static_cast<size_t>(list.Count()));
    std::vector<TParFormat> pars(static_cast<size_t>(list.Count()));
    for (int32_t i = 0; i < list.Count(); ++i)
      list[i]->GetFormats(&chars[static_cast<size_t>(i)], &pars[static_cast<size_t>(i)], sfFromUndefined);
    for (int32_t i = 0; i < list.Count(); ++i) {
      TStyle& style = *list[i];
      const int32_t base = style.BasedOn;
      TCharFormat charBase = list.IsValidIndex(base) ? chars[static_cast<size_t>(base)] : State.DefaultChar;
      TParFormat parBase = list.IsValidIndex(base) ? pars[static_cast<size_t>(base)] : State.DefaultPar;
      parBase[psStyle] = kUndefined;
      parBase[psList] = kUndefined;
      ClearUnchangedCharAttrs(style.CharFormat, charBase);
      const int32_t index = style.ParFormat[psStyle];
      ClearUnchangedParFormat(style.ParFormat, parBase);
      style.ParFormat[psStyle] = index;
    }
  }
  for (int32_t i = 0; i < list.Count(); ++i) {
    TStyle& style = *list[i];
    style.CharFormat[csLanguage] = kUndefined;
    if (style.IsHeading()) style.ParFormat[psOutlineLevel] = style.BuiltinId - 1;
    // The list number the sheet named becomes the document list that carries it; a style
    // without one holds 0, which is no list even when an override is numbered 0.
    int32_t& listSlot = style.ParFormat[psList];
    if (listSlot == kUndefined || listSlot == 0) {
      listSlot = 0;
    } else if (State.ListTablePresent) {
      TAutoList* docList = Builder.ListOfNumber(listSlot);
      listSlot = docList != nullptr ? static_cast<int32_t>(docList->Handle) : 0;
    }
    int32_t& level = style.ParFormat[psListLevel];
    if (listSlot != 0 && (level == kUndefined || level < 0 || level > 8)) level = 0;
  }
  for (int32_t i = 0; i < Doc->ParCount(); ++i) {
    TPar& par = *Doc->ParAt(i);
    const bool outOfList = par.Format[psList] == kRtfNoList;
    if (outOfList) par.Format.Set(psList, 0);
    const TStyle* style = list.At(par.Format[psStyle]);
    if (style == nullptr) continue;
    if (!outOfList && style->ParFormat[psList] != 0 && (par.Format[psList] == 0 || par.Format[psList] == kUndefined)) {
      par.Format.Set(psList, style->ParFormat[psList]);
      par.Format.Set(psListLevel, style->ParFormat[psListLevel]);
    }
    if (style->IsHeading()) par.Format.Set(psOutlineLevel, style->ParFormat[psOutlineLevel]);
  }
}
