// The DOCX writer's formats: paragraph properties, tab stops and run properties (elements in the
// order of the schema, which other programs insist on), style ids and list links, the numbering
// part and the styles part.
#include <algorithm>
#include <cctype>
#include <set>

#include "core/BuiltinNames.h"
#include "core/FontManager.h"
#include "core/LangTags.h"
#include "core/TabTables.h"
#include "core/WordCodes.h"
#include "document/AutoList.h"
#include "document/Doc.h"
#include "document/DocObject.h"
#include "document/FormatDefaults.h"
#include "document/Par.h"
#include "editing/DocumentSettingsCommands.h"
#include "files/SaveContext.h"
#include "formats/docx/DocxVocabulary.h"
#include "formats/docx/DocxWriter.h"
#include "formats/docx/DocxWriterXml.h"

using namespace docxw;

namespace {

// Each table is indexed by the code held in the format slot, so the order of its names is part of
// the meaning. List levels pass a count of 3 for alignment, which leaves "both" out of reach
// there.
constexpr std::string_view kAlignNames[] = {"left", "center", "right", "both"};
constexpr std::string_view kTabKindNames[] = {"left", "center", "right", "decimal", "bar"};
constexpr std::string_view kLeaderNames[] = {"none", "dot", "hyphen", "underscore"};
constexpr std::string_view kFollowNames[] = {"tab", "space", "nothing"};

// A code outside the table gives the first name, so entry 0 must be a value that is fit to stand
// in for an unknown one: "left", "none", "tab" or "baseline".
std::string_view Pick(const std::string_view* names, int count, int32_t code) {
  return names[code >= 0 && code < count ? code : 0];
}

// An undefined slot and a missing tab manager both give null, which callers take as having no
// stops.
const TTabTable* TabTableOf(int32_t index) {
  return TabManager != nullptr && IsDefined(index) ? TabManager->GetTable(index) : nullptr;
}

// Letters and digits of a style name: its id when free.
std::string IdOfName(const AnsiString& name) {
  // Everything but ASCII letters and digits is dropped, so "Heading 1" and "Heading-1" both give
  // "Heading1", and a name with none of these characters gives an empty string.
  // PrepareStylesAndLists settles both cases.
  std::string id;
  for (const char c : name)
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) id += c;
  return id;
}

std::string LowerAscii(std::string text) {
  // The cast to unsigned char is needed because tolower is undefined for negative values, which a
  // plain char may hold.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The two ranges rely on the order of the slot constants. A slot added between their ends would
// count as a toggle too, and WriteStyles would leave it out when it repeats its base.
bool IsWrittenToggleSlot(int slot) { return (slot >= csBold && slot <= csDoubleStrike) || (slot >= csSmallCaps && slot <= csEngrave); }

}  // namespace

// ---- paragraph properties

bool TDocxWriter::WriteParaProps(const TParFormat& f, TXmlStreamWriter& out, int32_t styleIndex, bool leaveOpen) {
  // Nothing is opened in this case, not even with leaveOpen set. A caller that wants to add
  // children must look at the result and start its own "pPr" on false.
  if (std::none_of(std::begin(f.Slots), std::end(f.Slots), IsDefined)) return false;
  out.WStart("pPr");
  // Style 0 is written as the default paragraph style, so a paragraph in it names none. Inside the
  // styles part the link to another style is said by "basedOn" instead.
  if (IsDefined(f[psStyle]) && f[psStyle] != 0 && !WritingStyles) WVal(out, "pStyle", StyleId(f[psStyle]));
  if (IsDefined(f[psKeepNext])) WOnOff(out, "keepNext", f[psKeepNext]);
  if (IsDefined(f[psKeepTogether])) WOnOff(out, "keepLines", f[psKeepTogether]);
  if (IsDefined(f[psPageBreakBefore])) WOnOff(out, "pageBreakBefore", f[psPageBreakBefore]);
  if (IsDefined(f[psWidowControl])) WOnOff(out, "widowControl", f[psWidowControl]);
  if (IsDefined(f[psList]) || IsDefined(f[psListLevel])) {
    out.WStart("numPr");
    if (IsDefined(f[psListLevel])) WVal(out, "ilvl", f[psListLevel]);
    // A handle of 0, or one no list answers to, is written as number 0, which takes away the
    // numbering a style would give. Otherwise the number is the ListNumber under which
    // WriteNumbering writes the list.
    if (IsDefined(f[psList])) {
      const TAutoList* list = f[psList] != 0 ? Doc.ListOfHandle(static_cast<uint32_t>(f[psList])) : nullptr;
      WVal(out, "numId", list != nullptr ? list->ListNumber : 0);
    }
    out.End();
  }
  // Schema order: the border and the shading come before the tabs.
  const TParDecoration decoration = ParDecoration(f);
  // Either slot brings out all four sides, since one decoration describes the whole border.
  if (IsDefined(f[psBorder]) || IsDefined(f[psBorderColor])) {
    out.WStart("pBdr");
    constexpr std::pair<std::string_view, uint32_t> kSides[] = {
        {"top", pbTop}, {"left", pbLeft}, {"bottom", pbBottom}, {"right", pbRight}};
    for (const auto& [name, side] : kSides) {
      out.WStart(name);
      // A side that is off is written as "nil" and not left out, or the side of an underlying
      // style would show through.
      if ((decoration.Sides & side) == 0) {
        out.WAttr("val", "nil");
        out.End();
        continue;
      }
      const std::string_view style = DocxNameOfCode(DocxBorderTypes, kDocxBorderTypeCount, decoration.Style);
      out.WAttr("val", style.empty() ? std::string_view("single") : style);
      // In eighths of a point to the nearest, which the reader's twips give back.
      out.WAttr("sz", (decoration.Width * 8 + 10) / 20);
      out.WAttr("space", 0);
      out.WAttr("color", DocxFormatColor(decoration.Color));
      out.End();
    }
    out.End();
  }
  // A defined slot without shading still writes the element, with "nil", so that it overrides
  // shading from the style.
  if (IsDefined(f[psShading])) {
    out.WStart("shd");
    out.WAttr("val", decoration.Shaded ? "clear" : "nil");
    if (decoration.Shaded) {
      out.WAttr("color", "auto");
      out.WAttr("fill", DocxFormatColor(decoration.Shading));
    }
    out.End();
  }
  if (IsDefined(f[psTabs])) {
    out.WStart("tabs");
    WriteTabs(out, f, styleIndex);
    out.End();
  }
  if (IsDefined(f[psNoHyphenation])) WOnOff(out, "suppressAutoHyphens", f[psNoHyphenation]);
  if (IsDefined(f[psSpaceBefore]) || IsDefined(f[psSpaceAfter]) || IsDefined(f[psLineSpacing]) ||
      IsDefined(f[psLineMultiple])) {
    out.WStart("spacing");
    // A space of -20 means automatic: it is written as 280 with the auto attribute at 1. Any other
    // value, say 120, goes out as it is with the attribute at 0, which switches off automatic
    // spacing that a style turned on.
    const auto space = [&](int slot, std::string_view name, std::string_view autoName) {
      if (!IsDefined(f[slot])) return;
      out.WAttr(name, f[slot] == -20 ? 280 : f[slot]);
      out.WAttr(autoName, f[slot] == -20 ? "1" : "0");
    };
    space(psSpaceBefore, "before", "beforeAutospacing");
    space(psSpaceAfter, "after", "afterAutospacing");
    if (IsDefined(f[psLineSpacing])) {
      const int32_t line = f[psLineSpacing];
      if (f[psLineMultiple] != 0) {
        out.WAttr("line", line);
        out.WAttr("lineRule", "auto");
      } else {
        out.WAttr("line", line < 0 ? -line : line);
        out.WAttr("lineRule", line < 0 ? "exact" : "atLeast");
      }
    } else if (IsDefined(f[psLineMultiple])) {
      // The rule alone (a style that says its lines are multiples without saying how many).
      out.WAttr("lineRule", f[psLineMultiple] != 0 ? "auto" : "atLeast");
    }
    out.End();
  }
  if (IsDefined(f[psFirstIndent]) || IsDefined(f[psLeftIndent]) || IsDefined(f[psRightIndent])) {
    out.WStart("ind");
    if (IsDefined(f[psLeftIndent])) out.WAttr("left", f[psLeftIndent]);
    // A negative first indent becomes a positive "hanging": -360 gives hanging 360. The value is
    // widened before it is negated because the smallest 32-bit number has no positive counterpart.
    if (IsDefined(f[psFirstIndent])) {
      if (f[psFirstIndent] < 0)
        out.WAttr("hanging", -static_cast<int64_t>(f[psFirstIndent]));
      else
        out.WAttr("firstLine", f[psFirstIndent]);
    }
    if (IsDefined(f[psRightIndent])) out.WAttr("right", f[psRightIndent]);
    out.End();
  }
  if (IsDefined(f[psNoSpaceSameStyle])) WOnOff(out, "contextualSpacing", f[psNoSpaceSameStyle]);
  if (IsDefined(f[psAlignment])) WVal(out, "jc", Pick(kAlignNames, 4, f[psAlignment]));
  if (IsDefined(f[psOutlineLevel])) WVal(out, "outlineLvl", f[psOutlineLevel]);
  // The paragraph mark's run properties and the section properties come after these elements in
  // the schema, so a caller that has them keeps "pPr" open and must end it itself.
  if (!leaveOpen) out.End();
  return true;
}

void TDocxWriter::WriteTabs(TXmlStreamWriter& out, const TParFormat& format, int32_t styleIndex) {
  // A format's tab slot names a complete set of stops, while the file format adds a paragraph's
  // stops to those of its style. The difference is written: with style stops at 720 and 1440 and
  // own stops at 1440 and 2880, 720 is cleared, 2880 is added and 1440 is passed over if it is the
  // same stop.
  const TTabTable* own = TabTableOf(format[psTabs]);
  const TTabTable* inherited = nullptr;
  std::vector<int32_t> cleared;
  // Several styles of a chain may hold the same position; it is cleared once.
  const auto clear = [&](int32_t position) {
    if (std::find(cleared.begin(), cleared.end(), position) != cleared.end()) return;
    cleared.push_back(position);
  };
  // For a style the stops of the whole based-on chain are gathered, and inherited stays null, so
  // all its own stops are written. Outside the styles part, a styleIndex of -1, as list levels
  // pass, clears nothing.
  if (WritingStyles) {
    std::vector<int32_t> chain;
    if (Styles.IsValidIndex(WritingStyle)) Styles.GetBasedOnChain(WritingStyle, chain);
    // A position the style sets again needs no clearing: its own stop takes the place (and a
    // style of many stops cleared and set again would pass the most stops a table holds).
    for (const int32_t up : chain)
      if (const TTabTable* table = TabTableOf(Styles[up]->ParFormat[psTabs]))
        for (const TTabStop stop : table->Stops)
          if (own == nullptr || !own->HasTabAt(TabPosition(stop))) clear(TabPosition(stop));
  } else if (Styles.IsValidIndex(styleIndex)) {
    // The base is already resolved along the chain and through the style's list level, so one
    // table holds all that the paragraph would inherit.
    inherited = TabTableOf(StyleParBase(styleIndex)[psTabs]);
    if (inherited != nullptr)
      for (const TTabStop stop : inherited->Stops)
        if (own == nullptr || !own->HasTabAt(TabPosition(stop))) clear(TabPosition(stop));
  }
  for (const int32_t position : cleared) {
    out.WStart("tab");
    out.WAttr("val", "clear");
    out.WAttr("pos", position);
    out.End();
  }
  // Without a table of its own the format ends here, after every inherited position has been
  // cleared.
  if (own == nullptr) return;
  for (const TTabStop stop : own->Stops) {
    // Stops are compared whole. One at an inherited position but of another kind or leader is
    // written again and replaces the inherited stop.
    if (inherited != nullptr &&
        std::find(inherited->Stops.begin(), inherited->Stops.end(), stop) != inherited->Stops.end())
      continue;
    out.WStart("tab");
    const int kind = TabKind(stop);
    out.WAttr("val", kind >= 0 && kind <= 4 ? kTabKindNames[kind] : std::string_view("num"));
    out.WAttr("pos", TabPosition(stop));
    out.WAttr("leader", Pick(kLeaderNames, 4, TabLeader(stop)));
    out.End();
  }
}

// ---- run properties

bool TDocxWriter::WriteRunProps(const TCharFormat& f, TXmlStreamWriter& out) {
  // On false no "rPr" has been opened. On true it is closed, except while WritingRun is set, when
  // the caller has to end it.
  if (std::none_of(std::begin(f.Slots), std::end(f.Slots), IsDefined)) return false;
  out.WStart("rPr");
  if (IsDefined(f[csCharStyle]) && f[csCharStyle] != -1 && Styles.IsValidIndex(f[csCharStyle]))
    WVal(out, "rStyle", StyleId(f[csCharStyle]));
  // A font named where no text decides its charset says a charset other than its face's in the
  // font table, last (a run's properties wait for its text to decide).
  bool ownCharset = false;
  // A font index outside the font manager's range writes no face, and the run falls back on what
  // it inherits.
  if (IsDefined(f[csFont]) && FontManager != nullptr && f[csFont] >= 0 && f[csFont] < FontManager->FontCount()) {
    const TRegFont& font = FontManager->Font(f[csFont]);
    // The call also records the face for the font table, and the first use decides the charset
    // there, so the order in which styles, list levels and marks are written matters.
    if (!WritingRun) ownCharset = NotePlainFont(f[csFont], true);
    const WideString face = WideOfAnsi(font.Name);
    out.WStart("rFonts");
    out.AttrWide("w:ascii", face);
    out.AttrWide("w:hAnsi", face);
    out.AttrWide("w:eastAsia", face);
    out.End();
  }
  // A defined 0 is written as well, since it has to switch off what a style switches on.
  const auto toggle = [&](int slot, std::string_view name) {
    if (IsDefined(f[slot])) WOnOff(out, name, f[slot]);
  };
  toggle(csBold, "b");
  toggle(csItalic, "i");
  toggle(csAllCaps, "caps");
  toggle(csSmallCaps, "smallCaps");
  toggle(csStrike, "strike");
  toggle(csDoubleStrike, "dstrike");
  toggle(csOutline, "outline");
  toggle(csShadow, "shadow");
  toggle(csEmboss, "emboss");
  toggle(csEngrave, "imprint");
  // The value 1024 in the language slot stands for text without proofing. It goes out as "noProof"
  // here and is kept out of "lang" below.
  if (f[csLanguage] == 1024) WVal(out, "noProof", "1");
  if (IsDefined(f[csColor])) WVal(out, "color", DocxFormatColor(static_cast<uint32_t>(f[csColor])));
  if (IsDefined(f[csSpacing])) WVal(out, "spacing", f[csSpacing]);
  if (IsDefined(f[csScale])) WVal(out, "w", f[csScale]);
  if (IsDefined(f[csKerning])) WVal(out, "kerning", f[csKerning]);
  // The slot counts whole points and the attribute half points: a raise of 3 is written as 6. Size
  // needs no such step, because its slot already holds half points, 20 being 10 points.
  if (IsDefined(f[csRaise])) WVal(out, "position", static_cast<int64_t>(f[csRaise]) * 2);
  if (IsDefined(f[csSize])) WVal(out, "sz", f[csSize]);
  // Highlighting in the file format knows only a fixed set of named colours. The nearest one is
  // written for other programs, and a colour that differs from it is kept exactly in a private
  // element.
  if (IsDefined(f[csHighlight])) {
    const auto color = static_cast<uint32_t>(f[csHighlight]);
    const uint32_t chosen = WordColorIndexTable[NearestColorIndex(color, 0xFFFFFF)];
    WVal(out, "highlight", DocxNameOfCode(DocxHiliteColors, kDocxHiliteColorCount, static_cast<int32_t>(chosen)));
    if (chosen != color) Private(out, docx_private::Hilite, Num(f[csHighlight]));
  }
  // An underline colour may be set without a kind. The element then carries the colour alone and
  // leaves the kind to be inherited.
  if (IsDefined(f[csUnderline]) || IsDefined(f[csUnderlineColor])) {
    out.WStart("u");
    const std::string_view name =
        IsDefined(f[csUnderline]) ? DocxNameOfCode(DocxUnderlineTypes, kDocxUnderlineTypeCount, f[csUnderline]) : "";
    if (!name.empty()) out.WAttr("val", name);
    if (IsDefined(f[csUnderlineColor])) out.WAttr("color", DocxFormatColor(static_cast<uint32_t>(f[csUnderlineColor])));
    out.End();
  }
  if (IsDefined(f[csVertPos])) {
    constexpr std::string_view names[] = {"baseline", "superscript", "subscript"};
    WVal(out, "vertAlign", Pick(names, 3, f[csVertPos]));
  }
  // A language for which no tag is found is left out, since an empty tag would say nothing usable.
  if (IsDefined(f[csLanguage]) && f[csLanguage] > 0 && f[csLanguage] != 1024) {
    const AnsiString tag = LcidToLangTag(static_cast<uint32_t>(f[csLanguage]));
    if (!tag.empty()) WVal(out, "lang", tag);
  }
  // ownCharset can be true only after the font checks above have passed, so the manager and the
  // index are good here.
  if (ownCharset) Private(out, docx_private::Charset, Num(FontManager->Font(f[csFont]).Charset));
  // A run's properties stay open for the charset its text may leave to say.
  if (!WritingRun) out.End();
  return true;
}

// ---- styles and lists

const AnsiString& TDocxWriter::StyleId(int32_t style) const {
  // The empty string is static because a reference to it is returned. Ids exist only once
  // PrepareStylesAndLists has run; before that every style gets the empty one.
  static const AnsiString none;
  return style >= 0 && style < static_cast<int32_t>(StyleIds.size()) ? StyleIds[static_cast<size_t>(style)] : none;
}

const TCharFormat& TDocxWriter::StyleRunBase(int32_t style) {
  // An invalid style falls back to style 0, and to the plain defaults when there are no styles at
  // all.
  if (!Styles.IsValidIndex(style)) style = 0;
  if (!Styles.IsValidIndex(style)) return DefaultRunFormat;
  const auto at = static_cast<size_t>(style);
  // Both bases of a style are made together, once, and kept. DefaultRunFormat must therefore be
  // final before the first call, which is why WriteStyles sets it ahead of its loop over the
  // styles.
  if (!BasesMade[at]) {
    TCharFormat& run = RunBases[at];
    run = Styles[style]->CharFormat;
    TParFormat& par = ParBases[at];
    par = Styles[style]->ParFormat;
    std::vector<int32_t> chain;
    Styles.GetBasedOnChain(style, chain);
    // A slot that is already filled is not filled again, so the order decides: the style's own
    // values, then the chain, then the defaults.
    for (const int32_t up : chain) {
      FillUndefinedCharSlots(run, Styles[up]->CharFormat);
      DocxMergeParaFormat(par, Styles[up]->ParFormat);
    }
    FillUndefinedCharSlots(run, DefaultRunFormat);
    // Only a list and level the style names itself bring in the level's paragraph format. This is
    // merged before the defaults, which would otherwise take up the slots first.
    const TParFormat& own = Styles[style]->ParFormat;
    if (IsDefined(own[psList]) && own[psList] != 0 && IsDefined(own[psListLevel]) && own[psListLevel] >= 0 &&
        own[psListLevel] < kListLevels)
      if (const TAutoList* list = Doc.ListOfHandle(static_cast<uint32_t>(own[psList])))
        DocxMergeParaFormat(par, list->Levels[own[psListLevel]].ParFormat);
    DocxMergeParaFormat(par, DefaultParFormat);
    par[psStyle] = style;
    BasesMade[at] = 1;
  }
  return RunBases[at];
}

const TParFormat& TDocxWriter::StyleParBase(int32_t style) {
  // Called for its effect: it fills ParBases as well as RunBases. The index checks are then
  // repeated to arrive at the same entry.
  StyleRunBase(style);
  if (!Styles.IsValidIndex(style)) style = 0;
  if (!Styles.IsValidIndex(style)) return DefaultParFormat;
  return ParBases[static_cast<size_t>(style)];
}

void TDocxWriter::PrepareStylesAndLists() {
  Styles.Assign(Doc.Styles());
  // Taken before the note styles are added. WriteStyles treats every index from this count on as a
  // character style.
  DocumentStyleCount = Styles.Count();
  // Entries are made for the lists in use only. The loop below finds none for other lists and so
  // links no style to them.
  for (TAutoList* list : Context.UsedLists) LinkedStyles[list].assign(kListLevels, -1);
  const auto addNoteStyle = [&](int32_t builtinId, const TCharFormat& format) {
    TStyle* style = Styles.AddNew();
    style->BuiltinId = builtinId;
    style->Name = std::string(BuiltinStyleNames[static_cast<size_t>(builtinId)]);
    style->DisplayName = style->Name;
    // A style that follows itself gets no "next" element in WriteStyles.
    style->NextStyle = style->Index();
    style->CharFormat = format;
    // The reference format may name a character style of its own, which a style definition must
    // not carry along.
    style->CharFormat[csCharStyle] = kUndefined;
    return style->Index();
  };
  if (Context.FootnotesInRange) FootnoteRefStyle = addNoteStyle(38, Doc.NoteRefFormats[0]);
  if (Context.EndnotesInRange) EndnoteRefStyle = addNoteStyle(42, Doc.NoteRefFormats[1]);

  // Counted after the note styles have been added, so that the ids and bases cover them too.
  const int32_t count = Styles.Count();
  StyleIds.assign(static_cast<size_t>(count), AnsiString());
  RunBases.assign(static_cast<size_t>(count), TCharFormat{});
  ParBases.assign(static_cast<size_t>(count), TParFormat{});
  BasesMade.assign(static_cast<size_t>(count), 0);
  std::set<std::string> taken;  // ids given so far, in lower case
  int32_t counter = 0;
  // Going backwards decides who wins. Of two styles whose names give the same id, the later one
  // keeps it: with "My Style" at 1 and "MyStyle" at 4, style 4 gets "MyStyle" and style 1 a
  // generated id. For a list level the link is overwritten on the way, so the style with the
  // lowest index stays linked.
  for (int32_t i = count - 1; i >= 0; --i) {
    const TStyle& style = *Styles[i];
    std::string id = IdOfName(style.Name);
    if (id.empty() || taken.count(LowerAscii(id)) != 0) {
      // A generated id may be a name another style has already taken: skip those.
      do id = "Style" + Num(counter++);
      while (taken.count(LowerAscii(id)) != 0);
    }
    // Ids are compared in lower case, so two that differ only in case never both appear.
    taken.insert(LowerAscii(id));
    StyleIds[static_cast<size_t>(i)] = id;
    const int32_t handle = style.ParFormat[psList];
    const int32_t level = style.ParFormat[psListLevel];
    if (IsDefined(handle) && handle != 0 && IsDefined(level) && level >= 0 && level < kListLevels) {
      const auto linked = LinkedStyles.find(Doc.ListOfHandle(static_cast<uint32_t>(handle)));
      if (linked != LinkedStyles.end()) linked->second[static_cast<size_t>(level)] = i;
    }
  }
}

void TDocxWriter::WriteNumbering() {
  // Without lists there is no part, and so no content type or relationship may point to one.
  if (Context.UsedLists.empty()) return;
  AddOverride("/word/numbering.xml", std::string(kDocxTypePrefix) + std::string(docx_type::Numbering));
  AddRelationship(*DocumentPart, docx_relationship::Numbering, "numbering.xml", false);
  TDocxPart& part = AddPart("word/numbering.xml");
  TXmlStreamWriter out;
  StartPart(out, "w:numbering");
  AddPartNamespaces(out);
  // Set while bullet pictures are written, so that they belong to this part, and reset to null
  // before the part is finished.
  RelOwner = &part;
  const std::vector<TAutoList*>& lists = Context.UsedLists;

  // The schema wants all bullet pictures ahead of the list definitions, hence a pass of their own.
  // A picture shared by several levels is written once and keeps its first number.
  int32_t bullets = 0;
  for (auto it = lists.rbegin(); it != lists.rend(); ++it)
    for (int32_t level = 0; level < (*it)->CountedLevels(); ++level) {
      TDocPicture* picture = (*it)->Levels[level].BulletPicture;
      if (picture == nullptr || BulletNumbers.count(picture) != 0) continue;
      BulletNumbers[picture] = bullets;
      out.WStart("numPicBullet");
      out.WAttr("numPicBulletId", bullets++);
      WriteVmlPicture(*picture, out);
      out.End();
    }

  for (auto it = lists.rbegin(); it != lists.rend(); ++it) {
    const TAutoList& list = **it;
    out.WStart("abstractNum");
    out.WAttr("abstractNumId", list.ListNumber);
    WVal(out, "multiLevelType", list.IsSingleLevel() ? "singleLevel" : "multilevel");
    // The lookup makes an empty entry for a list that has none, which is why the size is checked
    // before a level's style is read.
    const std::vector<int32_t>& linked = LinkedStyles[&list];
    for (int32_t index = 0; index < list.CountedLevels(); ++index) {
      const TListLevel& level = list.Levels[index];
      out.WStart("lvl");
      out.WAttr("ilvl", index);
      WVal(out, "start", level.StartValue);
      const std::string_view format = DocxNameOfCode(DocxNumFormats, kDocxNumFormatCount, level.NumberFormat);
      if (!format.empty()) WVal(out, "numFmt", format);
      // A restart value of 0 means that the number never starts again after a higher level.
      if (level.NoRestart) WVal(out, "lvlRestart", "0");
      const int32_t style = static_cast<size_t>(index) < linked.size() ? linked[static_cast<size_t>(index)] : -1;
      if (style >= 0) WVal(out, "pStyle", StyleId(style));
      if (level.Legal) WEmpty(out, "isLgl");
      WVal(out, "suff", Pick(kFollowNames, 3, level.Follow));
      WideString text;
      // Characters 0 to 8 in the level text stand for the numbers of levels 1 to 9. The sequence
      // 0, ".", 1 becomes "%1.%2"; other characters are copied.
      for (const char16_t c : level.LevelText) {
        if (c <= 8) {
          text += u'%';
          text += static_cast<char16_t>(u'1' + c);
        } else {
          text += c;
        }
      }
      out.WStart("lvlText");
      out.AttrWide("w:val", text);
      out.End();
      if (level.BulletPicture != nullptr) {
        const auto found = BulletNumbers.find(level.BulletPicture);
        if (found != BulletNumbers.end()) WVal(out, "lvlPicBulletId", found->second);
      }
      WVal(out, "lvlJc", Pick(kAlignNames, 3, level.Alignment));
      // The -1 says that no style lies beneath the level, so its tab stops are written in full
      // with nothing cleared.
      WriteParaProps(level.ParFormat, out, -1);
      WriteRunProps(level.CharFormat, out);
      out.End();
    }
    out.End();
  }
  // Each list gets one instance with the same number as its definition. Paragraphs refer to the
  // instance, and the schema puts all instances after the definitions.
  for (auto it = lists.rbegin(); it != lists.rend(); ++it) {
    out.WStart("num");
    out.WAttr("numId", (*it)->ListNumber);
    WVal(out, "abstractNumId", (*it)->ListNumber);
    out.End();
  }
  RelOwner = nullptr;
  FinishPart(part, out);
}

void TDocxWriter::WriteStyles() {
  AddOverride("/word/styles.xml", std::string(kDocxTypePrefix) + std::string(docx_type::Styles));
  AddRelationship(*DocumentPart, docx_relationship::Styles, "styles.xml", false);
  TDocxPart& part = AddPart("word/styles.xml");
  TXmlStreamWriter out;
  StartPart(out, "w:styles");
  out.Attr("xmlns:r", docx_namespace::Relationships);
  out.Attr("xmlns:w", docx_namespace::Main);
  // While this is set, WriteParaProps leaves out "pStyle" and WriteTabs works from the chain of
  // WritingStyle. It has to be cleared again before paragraphs are written.
  WritingStyles = true;

  DefaultRunFormat = DefaultCharAttrs;
  DefaultRunFormat[csSize] = 20;
  const int32_t first = Doc.StoryStart(stMain);
  // The default language is that of the first character of the main text. Without a first
  // paragraph the language of DefaultCharAttrs stays.
  if (const TPar* par = Doc.ParAt(first)) {
    TCharFormat attrs;
    par->CharAttrsAt(0, attrs);
    DefaultRunFormat[csLanguage] = attrs[csLanguage];
  }

  out.WStart("docDefaults");
  TCharFormat runDefaults;
  // All slots are cleared first so that only font, size and language are stated as defaults.
  ClearCharFormat(runDefaults);
  runDefaults[csFont] = DefaultRunFormat[csFont];
  runDefaults[csSize] = 20;
  runDefaults[csLanguage] = DefaultRunFormat[csLanguage];
  out.WStart("rPrDefault");
  WriteRunProps(runDefaults, out);
  out.End();
  TParFormat parDefaults;
  ClearParaFormat(parDefaults);
  parDefaults[psLineSpacing] = DefaultParFormat[psLineSpacing];
  parDefaults[psLineMultiple] = DefaultParFormat[psLineMultiple];
  out.WStart("pPrDefault");
  WriteParaProps(parDefaults, out, -1);
  out.End();
  if (const int32_t language = DocumentDefaultLanguage(Doc); language != 0)
    Private(out, docx_private::DefLang, Num(language));
  out.End();

  for (int32_t i = 0; i < Styles.Count(); ++i) {
    const TStyle& style = *Styles[i];
    // WriteTabs reads this to find the styles whose stops must be cleared.
    WritingStyle = i;
    const bool character = i >= DocumentStyleCount;
    out.WStart("style");
    out.WAttr("type", character ? "character" : "paragraph");
    if (i == 0 && !character) out.WAttr("default", "1");
    out.WAttr("styleId", StyleId(i));
    out.WStart("name");
    out.AttrWide("w:val", WideOfAnsi(style.Name));
    out.End();
    // A style based on itself or on an invalid index counts as based on nothing.
    const bool based = Styles.IsValidIndex(style.BasedOn) && style.BasedOn != i;
    if (based) WVal(out, "basedOn", StyleId(style.BasedOn));
    if (Styles.IsValidIndex(style.NextStyle) && style.NextStyle != i) WVal(out, "next", StyleId(style.NextStyle));
    if (!character) {
      TParFormat declared = style.ParFormat;
      // The slot is cleared so that a style with nothing else set writes no "pPr" at all.
      declared[psStyle] = kUndefined;
      // "No list" is worth saying only against a base that has one. There the 0 stays and is
      // written as number 0, which ends the inherited numbering; elsewhere it is dropped.
      if (declared[psList] == 0 && (!based || StyleParBase(style.BasedOn)[psList] == 0)) declared[psList] = kUndefined;
      WriteParaProps(declared, out, i);
    }
    TCharFormat declared = style.CharFormat;
    // A toggle that is on in both the style and its resolved base is left to be inherited. Bold 1
    // over bold 1 is dropped, while bold 0 over bold 1 stays because it turns the base's bold off.
    if (based) {
      TCharFormat base;
      Styles[style.BasedOn]->GetFormats(&base, nullptr, sfFromUndefined | sfListIndents);
      for (int slot = 0; slot < kCharSlotCount; ++slot)
        if (IsWrittenToggleSlot(slot) && declared[slot] == 1 && base[slot] == 1) declared[slot] = kUndefined;
    }
    WriteRunProps(declared, out);
    if (style.HotKey != 0) Private(out, docx_private::HotKey, Num(style.HotKey));
    out.End();
  }
  WritingStyle = -1;
  WritingStyles = false;
  FinishPart(part, out);
}
