/*
 * Writes a document, or the range of it being saved, as one RTF group: the tables and document
 * settings first, then the paragraphs. Property words come out as differences: LastPar and
 * LastChar hold the formats the output has reached, and each group that changes them saves them
 * before its brace and restores them after it. PendingDelimiter records that the last thing
 * written was a control word, so that a blank goes before plain text only where the word would
 * otherwise run into it. The font, colour and list tables come from what the save context
 * collected, so the context must be filled before writing starts.
 */
#include "files/rtf/RtfWriter.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include "core/CodePages.h"
#include "core/DateTime.h"
#include "core/FontManager.h"
#include "core/GlobalObjects.h"
#include "document/AutoList.h"
#include "document/Doc.h"
#include "document/DocObject.h"
#include "document/Field.h"
#include "document/FormatDefaults.h"
#include "document/Par.h"
#include "document/Section.h"
#include "document/Services.h"
#include "document/StyleList.h"
#include "files/rtf/RtfLexer.h"
#include "files/rtf/RtfWords.h"
#include "files/SaveContext.h"
#include "files/SaveOutput.h"

// The paragraph format in force after \pard, used as the base that list levels and the body are
// compared with.
const TParFormat kRtfParDefaults = MakeDefaultParFormat();

namespace {
constexpr std::string_view kGenerator = "{\\*\\generator Quillora Word Processor 2.0.1.0;}";
}

// Gives 0 on success and 2 when a standard exception ends the writing. What was put out before the
// exception is not taken back here.
uint8_t WriteRtf(TSaveContext& context) {
  try {
    TRtfWriter writer(context);
    writer.Write();
    return 0;
  } catch (const std::exception&) {
    return 2;
  }
}

TRtfWriter::TRtfWriter(TSaveContext& context) : Context(context), Out(context.Out), Doc(context.Doc) {
  const bool safeCopy = Context.Situation(ssSafeCopy);
  const bool compactSetting = Context.Services.Settings.SuperCompactSave || Context.Options.Format == 4 || safeCopy;
  // High bytes go out unescaped when raw settings are asked for, or when a compact save goes to a
  // file and no double-byte font is used. In the other cases Text writes them as hex escapes, four
  // bytes for one.
  Raw8Bit = Context.Situation(ssRawSettings) || (!Context.ToMemory() && compactSetting && !Context.DoubleByteFontUsed);
  CompactPictures = compactSetting || Context.Situation(ssRawSettings);
  LastPar = kRtfParDefaults;
  LastChar = DefaultCharAttrs;
}

// --- Output primitives -----------------------------------------------------------------------

void TRtfWriter::Word(int id) {
  Out.PutByte('\\');
  Out.Put(RtfWordText(id));
  // The blank after a control word is put off: a backslash or brace ends the word by itself, so
  // only following plain text has to pay for one.
  PendingDelimiter = true;
}

void TRtfWriter::WordN(int id, int32_t value) {
  Out.PutByte('\\');
  Out.Put(RtfWordText(id));
  Number(value);
  PendingDelimiter = true;
}

// A toggle is switched off by the parameter 0, so bold would be \b when on and \b0 when off.
void TRtfWriter::Toggle(int id, bool on) {
  if (on)
    Word(id);
  else
    WordN(id, 0);
}

// The text is taken to end any open control word. Pass text that ends in a control word to RawWord
// instead, or the next letters would join that word.
void TRtfWriter::Raw(std::string_view text) {
  Out.Put(text);
  PendingDelimiter = false;
}

void TRtfWriter::RawWord(std::string_view text) {
  Out.Put(text);
  PendingDelimiter = true;
}

void TRtfWriter::Number(int32_t value) {
  char digits[16];
  const int n = std::snprintf(digits, sizeof digits, "%d", value);
  Out.PutBytes(digits, n);
  PendingDelimiter = true;
}

// Walks the bytes in runs of one class, so plain stretches go out in a single call. With
// inParagraph false no delimiter is added even when one is pending, so the caller must write the
// blank itself, as InfoString and Destination do. In a paragraph, "abc" after \b becomes "\b abc";
// a reader swallows that one blank, and a blank belonging to the text survives.
void TRtfWriter::Text(const char* data, int32_t count, bool inParagraph) {
  int32_t i = 0;
  while (i < count) {
    const auto byte = static_cast<uint8_t>(data[i]);
    const uint8_t kind = RtfByteClass[byte];
    if (kind == 1) {
      const int32_t run = CountPlainAsciiBytes(data + i, count - i);
      if (PendingDelimiter && inParagraph) Out.PutByte(' ');
      Out.PutBytes(data + i, run);
      PendingDelimiter = false;
      i += run;
    } else if (kind == 2) {
      // The backslash of the escape already ends a preceding control word, so no blank is needed
      // here.
      const char escaped[2] = {'\\', static_cast<char>(byte)};
      Out.PutBytes(escaped, 2);
      PendingDelimiter = false;
      ++i;
    } else {
      // Only class 3 bytes are gathered into a run; a byte of another class is handled alone.
      const int32_t run = kind == 3 ? CountHighBytes(data + i, count - i) : 1;
      if (Raw8Bit) {
        if (PendingDelimiter && inParagraph) Out.PutByte(' ');
        Out.PutBytes(data + i, run);
      } else {
        char escape[4];
        for (int32_t k = 0; k < run; ++k) {
          WriteHexEscapes(reinterpret_cast<const uint8_t*>(data + i + k), escape, 1);
          Out.PutBytes(escape, 4);
        }
      }
      PendingDelimiter = false;
      i += run;
    }
  }
}

void TRtfWriter::TextW(const WideString& text) {
  for (char16_t unit : text) {
    if (unit < 0x80) {
      const char byte = static_cast<char>(unit);
      Text(&byte, 1, false);
      continue;
    }
    // RTF numbers are signed 16-bit: the upper half of the range is written below zero.
    Raw("\\u");
    Number(static_cast<int16_t>(unit));
    Raw("?");
  }
}

void TRtfWriter::InfoString(int id, const WideString& text) {
  if (text.empty()) return;
  // Below 0x80 every unit fits one byte unchanged, so the plain group loses nothing and the double
  // form is not needed.
  const bool ascii = std::all_of(text.begin(), text.end(), [](char16_t c) { return c < 0x80; });
  if (ascii) {
    const AnsiString bytes(text.begin(), text.end());
    Raw("{");
    Word(id);
    Raw(" ");
    Text(bytes, false);
    Raw("}");
    return;
  }
  // Readers that know only 8-bit text take the first group, in the user's code page; the
  // Unicode group carries every character.
  AnsiString ansi;
  WideToAnsiCP(text, UserAnsiCodePage, ansi);
  Raw("{");
  Word(rw_upr);
  Raw("{");
  Word(id);
  Raw(" ");
  Text(ansi, false);
  Raw("}{\\*");
  Word(rw_ud);
  Raw("{");
  Word(id);
  Raw(" ");
  TextW(text);
  Raw("}}}");
}

// The \* lets a reader that does not know the word skip the whole group instead of showing its
// text. Empty text writes no group.
void TRtfWriter::Destination(int id, std::string_view text) {
  if (text.empty()) return;
  Raw("{\\*");
  Word(id);
  Raw(" ");
  Text(text, false);
  Raw("}");
}

void TRtfWriter::Hex(const uint8_t* data, size_t count) {
  char pair[2];
  for (size_t i = 0; i < count; ++i) {
    BytesToHex(data + i, pair, 1);
    Out.PutBytes(pair, 2);
  }
  PendingDelimiter = false;
}

// --- The frame -------------------------------------------------------------------------------

void TRtfWriter::Write() {
  // Memory targets are not pre-sized: TMemory grows by doubling, which gives the same output.
  Raw("{\\rtf1\\ansi");
  // The document's default language (Format > Default Language), else the program's.
  const int32_t language = Doc.DefaultAttrs[csLanguage];
  // Zero, negative and undefined all count as no language set in the document.
  WordN(rw_deflang, language > 0 && language != kUndefined ? language : DefaultCharAttrs[csLanguage]);
  if (Doc.LanguageCoding != 0) WordN(rw_deflangcoding, Doc.LanguageCoding);
  FontTable();
  ColorTable();
  StyleSheet();
  ListTables();
  InfoGroup();
  DocFormatting();
  Body();
  Raw("}");
  Out.Flush();
}

void TRtfWriter::FontTable() {
  const bool raw = Raw8Bit;
  // Font names are always hex escaped above ASCII, whatever the body does; the former setting
  // comes back at the end for the parts that follow.
  Raw8Bit = false;
  Raw("{");
  Word(rw_fonttbl);
  for (int32_t font : Context.UsedFonts) {
    if (FontManager == nullptr) break;
    const TRegFont& entry = FontManager->Font(font);
    int32_t charset = entry.Charset;
    // A charset of 1 on a bound font gives way to that of its family, if the family index is in
    // range. A charset still undefined after that is asked of the font manager.
    if (charset == 1 && entry.Bound && entry.FamilyIndex >= 0 && entry.FamilyIndex < FontManager->FamilyCount())
      charset = FontManager->Family(entry.FamilyIndex).Charset;
    if (charset == kUndefined) charset = FontManager->CharsetOf(font);
    Raw("{");
    WordN(rw_f, font);
    WordN(rw_fcharset, charset);
    Raw(" ");
    Text(entry.Name, false);
    Raw(";}");
  }
  Raw("}");
  Raw8Bit = raw;
}

void TRtfWriter::ColorTable() {
  Raw("{");
  Word(rw_colortbl);
  // The lone semicolon is entry 0, a colour without components. The loop therefore starts at 1,
  // which keeps the indexes of Context.Colors equal to the positions in the table.
  Raw(";");
  for (size_t i = 1; i < Context.Colors.size(); ++i) {
    // Red is in the lowest byte: 0x00FF8000 gives red 0, green 128 and blue 255.
    const auto color = static_cast<uint32_t>(Context.Colors[i]);
    WordN(rw_red, static_cast<int32_t>(color & 0xFF));
    WordN(rw_green, static_cast<int32_t>((color >> 8) & 0xFF));
    WordN(rw_blue, static_cast<int32_t>((color >> 16) & 0xFF));
    Raw(";");
  }
  Raw("}");
}

void TRtfWriter::StyleSheet() {
  const TStyleList& styles = Doc.Styles();
  StyleCount = styles.Count();
  // A document without styles (one read from a file without a style sheet) writes none: any
  // sheet read back would bring the default style. The note-reference formats then have
  // nothing to keep either.
  const auto noteFormatSet = [&](int kind) {
    // A slot counts only if it is defined and differs from the base of the style sheet, the same
    // test that decides below which properties of the note styles are written.
    for (int slot = 0; slot < kCharSlotCount; ++slot)
      if (Doc.NoteRefFormats[kind][slot] != kUndefined && Doc.NoteRefFormats[kind][slot] != StyleCharBase[slot])
        return true;
    return false;
  };
  if (StyleCount == 0 && !noteFormatSet(0) && !noteFormatSet(1)) return;
  InStyleSheet = true;
  Raw("{");
  Word(rw_stylesheet);
  TParFormat unset;
  ClearParaFormat(unset);
  for (int32_t i = 0; i < StyleCount; ++i) {
    const TStyle& style = *styles[i];
    Raw("{");
    // The first style goes without a number. When it is named Normal, ReadStyleEntry gives such an
    // entry the number 0, which is also the index that \sbasedon and \snext use for it here.
    if (i > 0) WordN(rw_s, i);
    if (style.HotKey != 0) {
      Raw("{\\*");
      Word(rw_keycode);
      if (style.HotKey & kRtfHotKeyShift) Word(rw_shift);
      if (style.HotKey & kRtfHotKeyCtrl) Word(rw_ctrl);
      if (style.HotKey & kRtfHotKeyAlt) Word(rw_alt);
      Raw(" ");
      // The low bits of the hot key hold the modifiers and bits 8 to 15 the key. Codes 0x70 to
      // 0x87 become \fn1 to \fn24, as 112 - 111 = 1 and 135 - 111 = 24; ReadStyleHotKey adds the
      // 111 again.
      const uint32_t key = (style.HotKey >> 8) & 0xFF;
      if (key >= 0x70 && key <= 0x87) {
        WordN(rw_fn, static_cast<int32_t>(key) - 111);
      } else {
        Out.PutByte(static_cast<uint8_t>(key));
        PendingDelimiter = false;
      }
      Raw("}");
    }
    if (style.BasedOn != -1) WordN(rw_sbasedon, style.BasedOn);
    // A style without a next style names itself, so its number always follows \snext.
    WordN(rw_snext, style.NextStyle >= 0 ? style.NextStyle : i);
    TCharFormat charFormat;
    TParFormat parFormat;
    // Each entry states its formats twice. This first set is resolved by GetFormats and reduced to
    // what differs from the style sheet's base. The \stloverrides group after it holds only what
    // the style itself defines, and ReadStyleEntry clears the first set when it meets that group.
    style.GetFormats(&charFormat, &parFormat, 0);
    ClearUnchangedCharAttrs(charFormat, StyleCharBase);
    ClearUnchangedParFormat(parFormat, StyleParBase);
    // The level of a heading need not be stored: FixStyles derives it from the built-in style when
    // the file is read.
    if (parFormat[psOutlineLevel] == 9 || style.IsHeading()) parFormat[psOutlineLevel] = kUndefined;
    parFormat[psStyle] = kUndefined;
    for (int slot = 0; slot < kCharSlotCount; ++slot)
      if (charFormat[slot] != kUndefined) CharProp(slot, charFormat[slot]);
    ParProps(parFormat, unset);
    Raw("{\\*");
    Word(rw_stloverrides);
    for (int slot = 0; slot < kCharSlotCount; ++slot)
      if (style.CharFormat[slot] != kUndefined) CharProp(slot, style.CharFormat[slot]);
    TParFormat own = style.ParFormat;
    own[psStyle] = kUndefined;
    ParProps(own, unset);
    Raw("} ");
    AnsiString name = style.Name;
    if (style.IsLowerCaseStdName())
      for (char& c : name)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    Text(name, false);
    Raw(";}");
  }
  char text[96];
  // Character styles are numbered on from the paragraph styles so that the numbers do not collide.
  // With three styles, 0 to 2, the default character style is \cs3 and the two note references are
  // \cs4 and \cs5, based on \cs3.
  std::snprintf(text, sizeof text, "{\\*\\cs%d\\additive Default Paragraph Font;}", StyleCount);
  Raw(text);
  // FixStyles finds the note formats by these names, ignoring case, so a changed spelling would
  // lose them on reading.
  const char* names[2] = {"Footnote Reference", "Endnote Reference"};
  for (int kind = 0; kind < 2; ++kind) {
    std::snprintf(text, sizeof text, "{\\*\\cs%d\\additive\\sbasedon%d", StyleCount + 1 + kind, StyleCount);
    // The text ends in a control word, so the delimiter must be marked as pending.
    RawWord(text);
    const TCharFormat& format = Doc.NoteRefFormats[kind];
    for (int slot = 0; slot < kCharSlotCount; ++slot)
      if (format[slot] != kUndefined && format[slot] != StyleCharBase[slot]) CharProp(slot, format[slot]);
    Raw(" ");
    Text(names[kind], false);
    Raw(";}");
  }
  Raw("}");
  InStyleSheet = false;
}

void TRtfWriter::ListTables() {
  if (Context.UsedLists.empty()) return;
  InListTable = true;
  ListPictures.clear();
  // The order of this list is what ListLevel refers to, so it has to be complete before the first
  // level is written. A picture used by two levels is listed twice, and both levels refer to its
  // first place.
  for (TAutoList* list : Context.UsedLists)
    for (int32_t level = 0; level < list->CountedLevels(); ++level)
      if (list->Levels[level].BulletPicture != nullptr) ListPictures.push_back(list->Levels[level].BulletPicture);
  Raw("{\\*");
  Word(rw_listtable);
  if (!ListPictures.empty()) {
    // Bullet pictures are written compactly whatever the setting of the save; the old value is put
    // back for pictures in the body.
    const bool compact = CompactPictures;
    CompactPictures = true;
    Raw("{\\*");
    Word(rw_listpicture);
    for (TDocPicture* picture : ListPictures) {
      Raw("{\\*");
      Word(rw_shppict);
      Picture(*picture);
      Raw("}");
    }
    Raw("}");
    CompactPictures = compact;
  }
  for (TAutoList* list : Context.UsedLists) {
    Raw("{");
    Word(rw_list);
    if (list->IsSingleLevel()) Word(rw_listsimple);
    for (int32_t level = 0; level < list->CountedLevels(); ++level) ListLevel(list->Levels[level]);
    // The id must be the same here and in the override table below, since it is the only link
    // between the two. List 3 has \listid65538 in both, and its override carries \ls3.
    WordN(rw_listid, list->ListNumber + 65535);
    Raw("}");
  }
  Raw("}{\\*");
  Word(rw_listoverridetable);
  for (TAutoList* list : Context.UsedLists) {
    Raw("{");
    Word(rw_listoverride);
    WordN(rw_listid, list->ListNumber + 65535);
    WordN(rw_listoverridecount, 0);
    WordN(rw_ls, list->ListNumber);
    Raw("}");
  }
  Raw("}");
  InListTable = false;
}

void TRtfWriter::ListLevel(const TListLevel& level) {
  Raw("{");
  Word(rw_listlevel);
  WordN(rw_levelstartat, level.StartValue);
  WordN(rw_levelnfc, level.NumberFormat);
  if (level.BulletPicture != nullptr) {
    const auto it = std::find(ListPictures.begin(), ListPictures.end(), level.BulletPicture);
    // The index counts from 0 in ListPictures, which ListTables has filled with the pictures of
    // every counted level.
    WordN(rw_levelpicture, static_cast<int32_t>(it - ListPictures.begin()));
  }
  WordN(rw_leveljc, level.Alignment);
  const bool raw = Raw8Bit;
  Raw8Bit = false;
  Raw("{");
  Word(rw_leveltext);
  Raw(" ");
  char escape[4];
  // The level text starts with its length as one escaped byte, hence the limit of 255; units
  // beyond that are not written. A text of unit 0 and a full stop becomes \'02\'00. and then the
  // closing semicolon.
  const auto length = static_cast<uint8_t>(std::min<size_t>(level.LevelText.size(), 255));
  WriteHexEscapes(&length, escape, 1);
  Out.PutBytes(escape, 4);
  for (size_t i = 0; i < length; ++i) {
    const char16_t unit = level.LevelText[i];
    // Low units must stay exact byte values, because they stand for level numbers within the text.
    // They are escaped so that no reader takes them for line ends or other control bytes.
    if (unit < 32) {
      const auto byte = static_cast<uint8_t>(unit);
      WriteHexEscapes(&byte, escape, 1);
      Out.PutBytes(escape, 4);
    } else if (unit < 128) {
      if (unit == '\\' || unit == '{' || unit == '}') Out.PutByte('\\');
      Out.PutByte(static_cast<uint8_t>(unit));
    } else {
      Raw("\\u");
      Number(static_cast<int16_t>(unit));
      // The blank ends the number, and the question mark is the substitute character for the unit.
      Raw(" ?");
    }
  }
  Raw(";}");
  const WideString positions = GetLevelNumberPositions(level.LevelText);
  Raw("{");
  Word(rw_levelnumbers);
  Raw(" ");
  for (char16_t position : positions) {
    const auto byte = static_cast<uint8_t>(position);
    WriteHexEscapes(&byte, escape, 1);
    Out.PutBytes(escape, 4);
  }
  Raw(";}");
  Raw8Bit = raw;
  WordN(rw_levelfollow, level.Follow);
  if (level.NoRestart) Word(rw_levelnorestart);
  if (level.Legal) Word(rw_levellegal);
  for (int slot = 0; slot < kCharSlotCount; ++slot)
    if (level.CharFormat[slot] != kUndefined) CharProp(slot, level.CharFormat[slot]);
  TParFormat par = level.ParFormat;
  // Slots the level leaves undefined take the very defaults that ParProps gets as its base, so
  // they cannot appear as differences.
  FillUndefinedParSlots(par, kRtfParDefaults);
  ParProps(par, kRtfParDefaults);
  Raw("}");
}

void TRtfWriter::InfoGroup() {
  Raw(kGenerator);
  Raw("{");
  Word(rw_info);
  const TDocProperties& props = Doc.Properties;
  if (Context.Situation(ssSafeCopy)) {
    Destination(rw_autosavedorigname, Context.Options.OrigFileName.string());
    Destination(rw_autosavedorigfmt, DocFormatShortName(Doc.FormatId));
  }
  // The operator is left out when it equals the author, and the revision time below when it equals
  // the creation time.
  if (props.LastSavedBy != props.Author) InfoString(rw_operator, props.LastSavedBy);
  const auto time = [&](int id, TDateTime value) {
    // Zero means that the event has no recorded time, and no group is written for it.
    if (value == 0) return;
    int year, month, day, hour, minute, second, ms;
    DecodeDate(value, year, month, day);
    DecodeTime(value, hour, minute, second, ms);
    Raw("{");
    Word(id);
    WordN(rw_yr, year);
    WordN(rw_mo, month);
    WordN(rw_dy, day);
    WordN(rw_hr, hour);
    WordN(rw_min, minute);
    WordN(rw_sec, second);
    Raw("}");
  };
  time(rw_creatim, props.Created);
  if (props.Revised != props.Created) time(rw_revtim, props.Revised);
  time(rw_printim, props.Printed);
  InfoString(rw_title, props.Title);
  InfoString(rw_subject, props.Subject);
  InfoString(rw_author, props.Author);
  InfoString(rw_keywords, props.Keywords);
  InfoString(rw_doccomm, props.Comments);
  const bool vavuroOwnFile = Context.Situation(ssVavuroRuze) && !Context.ToMemory() &&
                             Context.Services.Host != nullptr && Context.Options.FileName.empty() &&
                             Context.Services.Host->IsVavuroRuzeFile(Doc.FileName);
  if (Context.Situation(ssSafeCopy) && Context.Situation(ssVavuroRuze)) Word(rw_vavuroruze);
  if (Context.Situation(ssSafeCopy) || vavuroOwnFile ||
      (Context.Services.Settings.SaveCaretPos && !Context.Flag(sfCopy))) {
    // While a header or footer is being edited, the live caret is inside it, so the position saved
    // from the main text is written. Paragraph and character 0 are left out.
    const TDocPos& caret = Doc.IsEditingHeaderFooter() ? Doc.Edit.HeaderFooterSavedCaret : Doc.Edit.Caret;
    if (caret.Par > 0) WordN(rw_dskparnr, caret.Par);
    if (caret.Char > 0) WordN(rw_dskcharnr, caret.Char);
  }
  if (Context.Situation(ssClipboardCopy))
    WordN(rw_tblseltype, Context.Services.Host != nullptr ? Context.Services.Host->TableSelectionType() : 255);
  Raw("}");
}

namespace {

// Gives -1 for a number format without a word of its own; callers test for it and write nothing.
// SectionNoteNumberingWord follows the same scheme with the section-level words.
int NoteNumberingWord(int32_t format, bool endnote) {
  switch (format) {
    case 0: return endnote ? rw_aftnnar : rw_ftnnar;
    case 1: return endnote ? rw_aftnnruc : rw_ftnnruc;
    case 2: return endnote ? rw_aftnnrlc : rw_ftnnrlc;
    case 3: return endnote ? rw_aftnnauc : rw_ftnnauc;
    case 4: return endnote ? rw_aftnnalc : rw_ftnnalc;
    case 9: return endnote ? rw_aftnnchi : rw_ftnnchi;
    default: return -1;
  }
}

int SectionNoteNumberingWord(int32_t format, bool endnote) {
  switch (format) {
    case 0: return endnote ? rw_saftnnar : rw_sftnnar;
    case 1: return endnote ? rw_saftnnruc : rw_sftnnruc;
    case 2: return endnote ? rw_saftnnrlc : rw_sftnnrlc;
    case 3: return endnote ? rw_saftnnauc : rw_sftnnauc;
    case 4: return endnote ? rw_saftnnalc : rw_sftnnalc;
    case 9: return endnote ? rw_saftnnchi : rw_sftnnchi;
    default: return -1;
  }
}

}  // namespace

void TRtfWriter::DocFormatting() {
  const int32_t zoom = Doc.SavedView.Scale;
  const int32_t mode = Doc.SavedView.Fit;
  // Settings equal to the value tested here are left out, as with the tab width of 720 and the
  // hyphenation zone of 360 below.
  if (zoom != 100) WordN(rw_viewscale, zoom);
  if (mode == 1) WordN(rw_viewzk, 2);
  if (mode == 2) WordN(rw_viewzk, 3);
  if (mode == 3 || mode == 4) WordN(rw_viewzk, 1);
  if (Doc.DefaultTabWidth != 720) WordN(rw_deftab, Doc.DefaultTabWidth);
  Word(rw_htmautsp);
  Word(rw_useltbaln);
  Word(rw_alntblind);
  if (Doc.SectionCount() > 0) {
    // The document-level note settings are those of the first section. SectionProps states the
    // settings of each section it writes again, with the section words.
    const TNoteOptions& foot = Doc.SectionAt(0)->Footnotes;
    if (foot.Position == 1) Word(rw_ftnbj);
    if (foot.Position == 2) Word(rw_ftntj);
    if (const int word = NoteNumberingWord(foot.NumberFormat, false); word >= 0) Word(word);
    if (foot.FirstNumber != 1) WordN(rw_ftnstart, foot.FirstNumber);
    if (foot.Restart == 1) Word(rw_ftnrestart);
    if (foot.Restart == 2) Word(rw_ftnrstpg);
  }
  if (Doc.AutoHyphenation) WordN(rw_hyphauto, 1);
  if (!Doc.HyphenateCaps) WordN(rw_hyphcaps, 0);
  if (Doc.HyphenationZone != 360) WordN(rw_hyphhotz, Doc.HyphenationZone);
  if (Doc.ConsecutiveHyphens != 0) WordN(rw_hyphconsec, Doc.ConsecutiveHyphens);
  if (Doc.SectionCount() > 0) {
    const TNoteOptions& end = Doc.SectionAt(0)->Endnotes;
    if (end.Position == 0) Word(rw_aendnotes);
    if (end.Position == 3) Word(rw_aenddoc);
    if (const int word = NoteNumberingWord(end.NumberFormat, true); word >= 0) Word(word);
    if (end.FirstNumber != 1) WordN(rw_aftnstart, end.FirstNumber);
    if (end.Restart == 1) Word(rw_aftnrestart);
  }
}

// Brings the output and the remembered formats to the same known point. Font and size are stated
// because LastChar is set to the program's defaults, which need not be what a reader assumes after
// \plain. Changing one side without the other would make later differences wrong.
void TRtfWriter::FormatReset() {
  Word(rw_pard);
  Word(rw_plain);
  WordN(rw_f, DefaultCharAttrs[csFont]);
  WordN(rw_fs, DefaultCharAttrs[csSize]);
  LastPar = kRtfParDefaults;
  LastPar[psWidowControl] = Doc.WidowControl;
  LastChar = DefaultCharAttrs;
}

// Goes with an opening brace, as PopFormats goes with the closing one: RTF restores the formats at
// the end of a group, and the remembered formats have to follow. Both stacks grow and shrink
// together.
void TRtfWriter::PushFormats() {
  SavedChars.push_back(LastChar);
  SavedPars.push_back(LastPar);
}

void TRtfWriter::PopFormats() {
  if (!SavedChars.empty()) {
    LastChar = SavedChars.back();
    SavedChars.pop_back();
  }
  if (!SavedPars.empty()) {
    LastPar = SavedPars.back();
    SavedPars.pop_back();
  }
}

void TRtfWriter::Body() {
  const TDocRange& range = Context.Options.Range;
  // Section bounds are refreshed first, since the section lookups that follow depend on them.
  Doc.UpdateSectionBounds();
  const bool inMain = Doc.StoryOfPar(range.Start.Par) == stMain;
  if (inMain && !Context.Situation(ssSavingSelectionOrClip)) {
    const TSection* section = Doc.SectionOfPar(range.Start.Par);
    // Section properties come before the text only if the end of the section is inside the range;
    // a range that stops earlier does not carry them.
    if (section != nullptr && section->EndInRange(range)) SectionProps(*section, true);
  }
  WordN(rw_fet, Context.EndnotesInRange ? 1 : 0);
  if (Context.FootnotesInRange || Context.EndnotesInRange) {
    const int words[4][2] = {{rw_ftnsep, rw_chftnsep}, {rw_ftnsepc, rw_chftnsepc},
                             {rw_aftnsep, rw_chftnsep}, {rw_aftnsepc, rw_chftnsepc}};
    for (const auto& pair : words) {
      Raw("{\\*");
      Word(pair[0]);
      Word(rw_pard);
      Word(rw_plain);
      Word(pair[1]);
      // A backslash before a carriage return means the same as \par and is shorter.
      Raw(Raw8Bit ? "\\\r" : "\\par");
      Raw("}");
    }
  }
  FormatReset();
  for (int32_t p = range.Start.Par; p <= range.End.Par; ++p) {
    const int32_t count = Doc.ParAt(p)->CharCount();
    // Positions are clamped to the paragraph. In one of 10 characters a start of 14 becomes 10,
    // and the end is clamped from that start upwards, so a range within one paragraph never has a
    // negative length.
    const int32_t from = p == range.Start.Par ? std::clamp(range.Start.Char, 0, count) : 0;
    const int32_t to = p == range.End.Par ? std::clamp(range.End.Char, from, count) : count;
    Paragraph(p, from, to);
    Context.ReportProgress();
  }
  // Fields that end beyond the range are still open here and must be closed before the closing
  // brace of the document.
  CloseFieldsAbove(0);
  const int32_t lastCount = Doc.ParAt(range.End.Par)->CharCount();
  // A file that stops in the middle of its last paragraph gets a paragraph end; memory targets do
  // not, so the fragment stays open there.
  if (!Context.ToMemory() && range.End.Char < lastCount) Word(rw_par);
}

void TRtfWriter::SectionProps(const TSection& section, bool first) {
  // The first section has no reference and writes its nonzero page values with the document-wide
  // words. Later sections are measured against section 0 and write only what differs, with the
  // section words: a width of 12240 in both is not repeated, while a changed one gives \pgwsxn.
  const TSection* reference = first || Doc.SectionCount() == 0 ? nullptr : Doc.SectionAt(0);
  const auto value = [&](int32_t own, int32_t TPageParams::*field) {
    return reference == nullptr ? own != 0 : own != reference->Page.*field;
  };
  const TPageParams& page = section.Page;
  if (value(page.Width, &TPageParams::Width)) WordN(first ? rw_paperw : rw_pgwsxn, page.Width);
  if (value(page.Height, &TPageParams::Height)) WordN(first ? rw_paperh : rw_pghsxn, page.Height);
  if (value(page.Left, &TPageParams::Left)) WordN(first ? rw_margl : rw_marglsxn, page.Left);
  if (value(page.Right, &TPageParams::Right)) WordN(first ? rw_margr : rw_margrsxn, page.Right);
  if (value(page.Top, &TPageParams::Top)) WordN(first ? rw_margt : rw_margtsxn, page.Top);
  if (value(page.Bottom, &TPageParams::Bottom)) WordN(first ? rw_margb : rw_margbsxn, page.Bottom);
  if (page.Landscape) Word(rw_lndscpsxn);
  if (first && page.MirrorMargins) Word(rw_margmirror);
  if (page.HeaderDistance != 720) WordN(rw_headery, page.HeaderDistance);
  if (page.FooterDistance != 720) WordN(rw_footery, page.FooterDistance);
  if (first && page.DiffOddEven) Word(rw_facingp);
  if (page.DiffFirstPage) Word(rw_titlepg);
  if (!page.SuppressEndnotes) Word(rw_endnhere);
  switch (section.PageNumberFormat) {
    case pnDecimal: Word(rw_pgndec); break;
    case pnUpperLetters: Word(rw_pgnucltr); break;
    case pnLowerRoman: Word(rw_pgnlcrm); break;
    case pnUpperRoman: Word(rw_pgnucrm); break;
    default: Word(rw_pgnlcltr); break;
  }
  // A restart value of -1 means that page numbering continues from the section before.
  if (section.PageNumberRestart == -1) {
    Word(rw_pgncont);
  } else {
    Word(rw_pgnrestart);
    WordN(rw_pgnstarts, section.PageNumberRestart);
  }
  const TSectFormat& format = section.Format;
  const int32_t columns = ColumnCountOf(format);
  if (columns > 1) {
    WordN(rw_cols, columns);
    if (format.Spacing != 720) WordN(rw_colsx, format.Spacing);
    // Single widths are needed only for unequal columns. Columns are numbered from 1, and the last
    // one has no gap after it: three columns give three widths and two gaps.
    if (!format.EqualWidths) {
      for (int32_t i = 0; i < columns; ++i) {
        WordN(rw_colno, i + 1);
        WordN(rw_colw, format.Columns[i].Width);
        if (i + 1 < columns) WordN(rw_colsr, format.Columns[i].SpaceAfter);
      }
    }
    if (format.LineBetween) Word(rw_linebetcol);
  }
  HeadersFooters(section, first);
  const TNoteOptions& foot = section.Footnotes;
  if (foot.Position == 1) Word(rw_sftnbj);
  if (foot.Position == 2) Word(rw_sftntj);
  WordN(rw_sftnstart, foot.FirstNumber);
  Word(foot.Restart == 0 ? rw_sftnrstcont : foot.Restart == 1 ? rw_sftnrestart : rw_sftnrstpg);
  if (const int word = SectionNoteNumberingWord(foot.NumberFormat, false); word >= 0) Word(word);
  const TNoteOptions& end = section.Endnotes;
  WordN(rw_saftnstart, end.FirstNumber);
  // Endnotes know only two cases here, continuing or restarting, while footnotes above have three.
  Word(end.Restart == 0 ? rw_saftnrstcont : rw_saftnrestart);
  if (const int word = SectionNoteNumberingWord(end.NumberFormat, true); word >= 0) Word(word);
  if (section.EndInRange(Context.Options.Range)) Word(rw_sectfullsaved);
}

namespace {

// An empty container: its range lies in one paragraph whose text is a single character.
bool FieldFillsParagraph(TDoc& doc, const TSaveContext& context, const TField& field) {
  // A container without a range also counts as empty, so callers have one test for both. Text
  // spread over two or more paragraphs is never taken as empty.
  TDocRange range;
  if (!context.RangeOf(field, range)) return true;
  if (range.Start.Par != range.End.Par || range.Start.Par < 0 || range.Start.Par >= doc.ParCount()) return false;
  return doc.ParAt(range.Start.Par)->CharCount() <= 1;
}

}  // namespace

void TRtfWriter::HeadersFooters(const TSection& section, bool first) {
  const auto usable = [&](TField* container) {
    if (container == nullptr) return false;
    if (!section.EndInRange(Context.Options.Range)) return false;
    if (Context.Situation(ssSelectionSave) && Doc.IsEditingHeaderFooter()) return false;
    // Empty containers are dropped only for the first section. In RTF a section without a header
    // takes over the one before it, so a later section still writes its empty one to replace that.
    if (first && FieldFillsParagraph(Doc, Context, *container)) return false;
    return true;
  };
  const auto pair = [&](int evenSlot, int oddSlot, int firstSlot, int plain, int right, int left, int firstWord) {
    TField* even = section.HeaderFooter[evenSlot];
    TField* odd = section.HeaderFooter[oddSlot];
    // Without an even-page text the odd one goes out under the plain word for all pages; otherwise
    // the two are written as right and left. Only the first section treats an even text that is
    // empty as absent.
    const bool noLeft = even == nullptr || (first && FieldFillsParagraph(Doc, Context, *even));
    if (noLeft) {
      if (usable(odd)) Container(plain, *odd);
    } else {
      if (usable(odd)) Container(right, *odd);
      if (usable(even)) Container(left, *even);
    }
    if (usable(section.HeaderFooter[firstSlot])) Container(firstWord, *section.HeaderFooter[firstSlot]);
  };
  pair(hfEvenHeader, hfOddHeader, hfFirstHeader, rw_header, rw_headerr, rw_headerl, rw_headerf);
  pair(hfEvenFooter, hfOddFooter, hfFirstFooter, rw_footer, rw_footerr, rw_footerl, rw_footerf);
}

// The order matters: formats are saved before the group opens, and fields opened inside are closed
// before its brace. Only the fields above the count taken at the start are closed, so those of the
// surrounding text stay open.
void TRtfWriter::Container(int id, TField& container) {
  PushFormats();
  Raw("{");
  Word(id);
  FormatReset();
  const size_t openFields = OpenFields.size();
  RangeParagraphs(container, false);
  CloseFieldsAbove(openFields);
  Raw("}");
  PopFormats();
}

// The loop ends only if FieldEnd takes the field it closes off OpenFields. Fields are closed from
// the newest back, which keeps the nesting right.
void TRtfWriter::CloseFieldsAbove(size_t count) {
  // A field whose end mark lies outside a group is closed inside it, so braces always balance.
  while (OpenFields.size() > count) FieldEnd(*OpenFields.back());
}

// Writes nothing for a field without a range or with one outside the document. With dropFinalMark,
// a last character of code 2 is left off, but only where the range reaches the end of its last
// paragraph.
void TRtfWriter::RangeParagraphs(const TField& field, bool dropFinalMark) {
  TDocRange range;
  if (!Context.RangeOf(field, range)) return;
  if (range.Start.Par < 0 || range.End.Par >= Doc.ParCount() || range.Start.Par > range.End.Par) return;
  for (int32_t p = range.Start.Par; p <= range.End.Par; ++p) {
    TPar& par = *Doc.ParAt(p);
    const int32_t count = par.CharCount();
    const int32_t from = p == range.Start.Par ? std::clamp(range.Start.Char, 0, count) : 0;
    int32_t to = p == range.End.Par ? std::clamp(range.End.Char, from, count) : count;
    if (p == range.End.Par && to == count) {
      // The container's text runs to the end of its last paragraph.
      if (dropFinalMark && to > from && par.CharCodes().Data()[to - 1] == 2) --to;
    }
    Paragraph(p, from, to);
  }
}

void TRtfWriter::Note(TField& reference) {
  TField* text = reference.NoteText;
  // Cleared before anything is written, so that a reference without text is settled too and
  // paragraphs written for the note do not find it still waiting.
  PendingNote = nullptr;
  if (text == nullptr) return;
  const TCharFormat outer = LastChar;
  PushFormats();
  Raw("{");
  Word(rw_footnote);
  if (text->Endnote) Word(rw_ftnalt);
  FormatReset();
  const size_t openFields = OpenFields.size();
  RangeParagraphs(*text, true);
  CloseFieldsAbove(openFields);
  // Brings the character format back to that of the surrounding text while the group is still
  // open; PopFormats then restores the remembered formats to match.
  CharDiffs(outer);
  Raw("}");
  PopFormats();
}
