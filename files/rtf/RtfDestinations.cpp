// The destination dispatch of the RTF reader and the destinations that build the document's
// tables and information: font and colour tables.
#include <algorithm>

#include "core/CodePages.h"
#include "core/FontManager.h"
#include "core/GlobalObjects.h"
#include "document/Doc.h"
#include "document/Par.h"
#include "files/LoadState.h"
#include "files/rtf/RtfLexer.h"
#include "files/rtf/RtfReaderState.h"

namespace {

// Cuts the characters 0 to 13, blanks and ";" from the end of a name.
void TrimName(AnsiString& name) {
  // "Arial ;" becomes "Arial". A name made up of such characters alone ends empty, and
  // ReadFontTable then drops the entry.
  while (!name.empty()) {
    // Without the cast a byte above 127 could be negative, count as below 14 and be cut from a
    // name in another script.
    const auto c = static_cast<uint8_t>(name.back());
    if (c > 13 && c != ' ' && c != ';') break;
    name.pop_back();
  }
}

// The kind of face a family word of a font entry gives (\froman, \fswiss ...), and its pitch
// (\fprq: 1 fixed, 2 variable), in the bits of a pitch-and-family byte.
void NoteFaceKind(int index, int32_t param, uint8_t& pitchAndFamily) {
  uint8_t kind = 0;
  switch (index) {
    case rw_froman: kind = kFamilyRoman; break;
    case rw_fswiss: kind = kFamilySwiss; break;
    case rw_fmodern: kind = kFamilyModern; break;
    case rw_fscript: kind = kFamilyScript; break;
    case rw_fdecor: kind = kFamilyDecorative; break;
    case rw_fprq:
      // The family sits in the high four bits and stays; a pitch other than 1 or 2 changes
      // nothing.
      if (param == kFixedPitch || param == kVariablePitch)
        pitchAndFamily = static_cast<uint8_t>((pitchAndFamily & 0xF0) | param);
      return;
    default: return;
  }
  // Only the two pitch bits survive, so a family word replaces an earlier family, and family and
  // pitch may come in either order.
  pitchAndFamily = static_cast<uint8_t>((pitchAndFamily & 3) | kind);
}

}  // namespace

// A group whose word is unknown, that is nested too deeply, or that HandleDestination turns down
// is skipped whole. The depth is tested before the handler runs, because handlers come back here
// for the groups inside their own.
void TRtfReader::DispatchDestination(int index, bool ignorable) {
  TDepthCounter depth(*this);
  if (index < 0 || depth.TooDeep() || !HandleDestination(index, ignorable)) SkipGroup();
}

void TRtfReader::EnterDestination(bool ignorable) { Advance((ignorable ? 3 : 1) + 1 + Word.Length); }

// ---- font table

void TRtfReader::ReadFontTable() {
  // Entries are gathered first and registered after the whole table has been read.
  std::vector<TDocFontInfo> read;
  while (InGroup()) {
    const uint8_t c = At();
    if (c == '{') {
      if (IsIgnorableGroupStart(Here())) {
        SkipGroup();
      } else {
        Advance(1);
        // Entries come as groups of their own, {\f0 Arial;}, or bare in the table, \f0 Arial;. The
        // flag tells ReadFontEntry whether the closing brace belongs to the entry or to the table.
        read.push_back(ReadFontEntry(true));
      }
    } else if (c < 32 || c == ' ') {
      Advance(1);
    } else {
      read.push_back(ReadFontEntry(false));
    }
  }
  // A font without \fcharset takes the charset of the file's ANSI code page, and stays undefined
  // when the file named none.
  const int32_t defaultCharset = AnsiCodePage != 0 ? CodePageToCharset(AnsiCodePage) : kUndefined;
  bool first = true;
  for (TDocFontInfo& info : read) {
    TrimName(info.Name);
    if (info.Name.empty()) continue;
    const int32_t charset = info.Charset != kUndefined ? info.Charset : defaultCharset;
    info.FontIndex = FontIndexOf(info.Name, charset);
    if (FontManager != nullptr) FontManager->NoteFaceKind(info.FontIndex, info.PitchAndFamily);
    Fonts.push_back(info);
    if (first) {
      first = false;
      // The first font of the file becomes the current font: a symbol font as it is, any other
      // face in the Western charset.
      int32_t font = info.FontIndex;
      if (FontCharsetOf(font) != 2) font = FontVariantOf(font, 0);
      SetCharAttr(&Builder.Char(), csFont, font, false);
    }
  }
  // \f looks fonts up by the file's number, and entries with the same number keep the order of the
  // file. Text holds FontIndex and not a position in this list, so sorting does not disturb the
  // font set above.
  std::stable_sort(Fonts.begin(), Fonts.end(),
                   [](const TDocFontInfo& a, const TDocFontInfo& b) { return a.Number < b.Number; });
  FontsSorted = true;
}

// Reads up to ";", a closing brace or the end of the input, and returns what it has by then. A
// grouped entry takes its own brace; a bare one leaves it, because that brace ends the table and
// the caller's loop must see it.
TDocFontInfo TRtfReader::ReadFontEntry(bool grouped) {
  TDocFontInfo info;
  info.Number = 0;
  while (More()) {
    const uint8_t c = At();
    if (c == '}') {
      if (grouped) Advance(1);
      return info;
    }
    if (c == ';') {
      Advance(1);
      if (grouped) SkipRest();  // the rest of the entry's group
      return info;
    }
    if (c == '\\') {
      if (IsAsciiLetter(At(1))) {
        Advance(1);
        const int index = ScanWord();
        // Charset 77 is stored as 0, any other as written. Every word except \f and \fcharset goes
        // to NoteFaceKind, which ignores those it does not know.
        if (index == rw_f) info.Number = Param();
        else if (index == rw_fcharset) info.Charset = Param() == 77 ? 0 : Param();
        else NoteFaceKind(index, Param(), info.PitchAndFamily);
        continue;
      }
      // An escape: the rest of the name up to ";".
      ReadGroupText(info.Name, ';');
      // A ";" at the end of the name shows that the text stopped at the entry's end and not at a
      // brace. It stays on the name until TrimName cuts it.
      if (!info.Name.empty() && info.Name.back() == ';') {
        if (grouped) SkipRest();
        return info;
      }
      continue;
    }
    if (c == '{') {
      if (IsIgnorableGroupStart(Here())) {
        SkipGroup();
      } else {
        Advance(1);
        // Text in an inner group is part of the name; the pushed state keeps format words inside
        // that group from reaching what follows.
        PushState();
        ReadGroupText(info.Name);
        if (More() && At() == '}') Advance(1);
        PopState();
      }
      continue;
    }
    if (c < 32) {
      Advance(1);
      continue;
    }
    // The byte at hand is already known to be ordinary, so the run starts at one and the loop
    // always moves on. Blanks belong to the run: "Times New Roman" is added in one piece.
    int32_t count = 1;
    while (State.Pos + count < State.Limit) {
      const uint8_t b = State.Buffer[State.Pos + count];
      if (b < 32 || b == ';' || b == '\\' || b == '{' || b == '}') break;
      ++count;
    }
    info.Name.append(Here(), static_cast<size_t>(count));
    Advance(count);
  }
  return info;
}

// ---- colour table

void TRtfReader::ReadColorTable() {
  int32_t components[3] = {0, 0, 0};
  bool real = false;
  while (InGroup()) {
    const uint8_t c = At();
    if (c == ';') {
      Advance(1);
      // Red is the low byte: \red255\green128\blue0; gives 255 + 128 * 256 = 33023. An entry
      // without any word, such as the lone ";" that often opens the table, becomes the automatic
      // colour but still takes up an index.
      Colors.push_back(real ? components[0] | components[1] << 8 | components[2] << 16
                            : static_cast<int32_t>(kAutoColor));
      components[0] = components[1] = components[2] = 0;
      real = false;
    } else if (c == '{') {
      SkipGroup();
    } else if (c == '\\' && IsAsciiLetter(At(1))) {
      Advance(1);
      const int index = ScanWord();
      // Clamping keeps a component inside its own byte; 300 becomes 255 instead of running into
      // the next colour.
      const int32_t value = std::clamp(Param(), 0, 255);
      if (index == rw_red) components[0] = value;
      else if (index == rw_green) components[1] = value;
      else if (index == rw_blue) components[2] = value;
      // Any control word makes the entry a real colour, so \red0\green0\blue0; is black and not
      // automatic.
      real = true;
    } else {
      // An escape is passed as two characters, so that an escaped brace is not taken for a group.
      Advance(c == '\\' ? 2 : 1);
    }
  }
}

// ---- document information

void TRtfReader::ReadInfoText(int index) {
  WideString value;
  ReadGroupTextW(value);
  // The text reader stops in front of the closing brace, so it is taken here. A word that comes
  // twice overwrites the earlier value.
  if (More() && At() == '}') Advance(1);
  TDocProperties& properties = Doc->Properties;
  switch (index) {
    case rw_title: properties.Title = std::move(value); break;
    case rw_subject: properties.Subject = std::move(value); break;
    case rw_author: properties.Author = std::move(value); break;
    case rw_operator: properties.LastSavedBy = std::move(value); break;
    case rw_keywords: properties.Keywords = std::move(value); break;
    case rw_doccomm: properties.Comments = std::move(value); break;
    default: break;
  }
}

TDateTime TRtfReader::ReadDateGroup() {
  // \yr, \mo, \dy, \hr, \min and \sec reach DateParts through ApplyDocumentWord while ParseBody
  // runs. Clearing first keeps parts of an earlier date out of a group that leaves some away.
  std::fill(std::begin(DateParts), std::end(DateParts), 0);
  ParseBody();
  TDateTime date = 0;
  TDateTime time = 0;
  // The sum is whole days plus a fraction of a day: 12:00 adds 0.5. Missing hours and minutes stay
  // 0, midnight, while a group without a valid date gives the current time.
  if (TryEncodeDate(DateParts[0], DateParts[1], DateParts[2], date) &&
      TryEncodeTime(DateParts[3], DateParts[4], DateParts[5], 0, time))
    return date + time;
  return Now();
}

void TRtfReader::ReadUnicodePair() {
  // The first group is the 8-bit version of what the second says in Unicode.
  while (More() && At() != '{' && At() != '}') Advance(1);
  if (More() && At() == '{') SkipGroup();
  while (More() && (At() <= ' ')) Advance(1);
  if (More() && At() == '{') {
    bool ignorable = false;
    const int destination = FindDestination(ignorable);
    DispatchDestination(destination, ignorable);
  }
  // Whatever else the group holds.
  SkipRest();
}

void TRtfReader::ReadUnicodeDestination() {
  TDepthCounter depth(*this);
  PushState();
  while (InGroup()) {
    const uint8_t c = At();
    if (c == '{') {
      bool ignorable = false;
      const int destination = FindDestination(ignorable);
      if (destination >= 0 && !depth.TooDeep()) DispatchDestination(destination, ignorable);
      else SkipGroup();
    } else if (c == '\\' && IsAsciiLetter(At(1))) {
      Advance(1);
      ApplyWord(ScanWord());
    } else if (c == '\\' && At(1) == '\'') {
      // \'hh is four characters; the smaller of the two keeps an escape cut off by the end of the
      // input within the limit.
      Advance(std::min(4, State.Limit - State.Pos));
    } else {
      Advance(c == '\\' ? 2 : 1);
    }
  }
  PopState();
}

// ---- dispatch

bool TRtfReader::HandleDestination(int index, bool ignorable) {
  // Each known destination first steps over its head and then reads its content, so true means
  // that the group has been used up. The default case returns false without moving, which
  // DispatchDestination needs to skip the group from its brace.
  switch (index) {
    case rw_fonttbl:
      EnterDestination(ignorable);
      ReadFontTable();
      return true;
    case rw_colortbl:
      EnterDestination(ignorable);
      ReadColorTable();
      return true;
    case rw_listoverridetable: EnterDestination(ignorable); ParseListGroup(); return true;
    case rw_info:
    case rw_shppict:
      // These groups are only wrappers: their content is parsed like the body, and inner groups
      // such as \title or \pict come back here by themselves.
      EnterDestination(ignorable);
      ParseBody();
      return true;
    case rw_fldrslt:
      EnterDestination(ignorable);
      // Format changes inside a field's result must not carry on into the text after the field.
      PushState();
      ParseBody();
      PopState();
      return true;
    case rw_title: case rw_subject: case rw_author: case rw_operator: case rw_keywords: case rw_doccomm:
      EnterDestination(ignorable);
      ReadInfoText(index);
      return true;
    case rw_creatim: case rw_revtim: case rw_printim: {
      EnterDestination(ignorable);
      const TDateTime value = ReadDateGroup();
      if (index == rw_creatim) Doc->Properties.Created = value;
      else if (index == rw_revtim) Doc->Properties.Revised = value;
      else Doc->Properties.Printed = value;
      return true;
    }
    case rw_upr:
      EnterDestination(ignorable);
      ReadUnicodePair();
      return true;
    case rw_ud:
      EnterDestination(ignorable);
      ReadUnicodeDestination();
      return true;
    case rw_autosavedorigname:
      EnterDestination(ignorable);
      State.ProtectedName = ReadDestinationText();
      return true;
    case rw_autosavedorigfmt: {
      EnterDestination(ignorable);
      static constexpr const char* kFormats[] = {"RTF", "DOC", "DOCX", "ODT", "COD", "WRI", "TXT"};
      const AnsiString name = ReadDestinationText();
      // The place in the list is the format's number, and the 7 has to match the count of names. A
      // name not in the list leaves ProtectedFormat as it was.
      for (int32_t format = 0; format < 7; ++format)
        if (name == kFormats[format]) State.ProtectedFormat = format;
      return true;
    }
    case rw_stylesheet: EnterDestination(ignorable); ReadStyleSheet(); return true;
    case rw_listtable: EnterDestination(ignorable); ReadListTable(); return true;
    case rw_list: EnterDestination(ignorable); ReadList(); return true;
    case rw_listlevel: EnterDestination(ignorable); ReadListLevel(); return true;
    case rw_leveltext: EnterDestination(ignorable); ReadLevelText(); return true;
    case rw_listoverride: EnterDestination(ignorable); ReadListOverride(); return true;
    case rw_lfolevel: EnterDestination(ignorable); ReadOverrideLevel(); return true;
    case rw_listpicture: EnterDestination(ignorable); ReadListPictures(); return true;
    case rw_pn: EnterDestination(ignorable); ReadOldNumbering(); return true;
    case rw_pntxtb: EnterDestination(ignorable); PnTextBefore = ReadDestinationText(); return true;
    case rw_pntxta: EnterDestination(ignorable); PnTextAfter = ReadDestinationText(); return true;
    case rw_field: EnterDestination(ignorable); ReadField(); return true;
    case rw_fldinst: EnterDestination(ignorable); ReadFieldInstruction(); return true;
    case rw_bkmkstart: EnterDestination(ignorable); ReadBookmarkStart(); return true;
    case rw_bkmkend: EnterDestination(ignorable); ReadBookmarkEnd(); return true;
    case rw_footnote: EnterDestination(ignorable); ReadNote(); return true;
    // The argument picks the story: 0 and 2 are the header and footer of left pages, 1 and 3 those
    // of right pages, 4 and 5 those of the first page. \header and \footer without a side share
    // the slots of the right pages.
    case rw_headerl: EnterDestination(ignorable); ReadHeaderFooter(0); return true;
    case rw_header: case rw_headerr: EnterDestination(ignorable); ReadHeaderFooter(1); return true;
    case rw_footerl: EnterDestination(ignorable); ReadHeaderFooter(2); return true;
    case rw_footer: case rw_footerr: EnterDestination(ignorable); ReadHeaderFooter(3); return true;
    case rw_headerf: EnterDestination(ignorable); ReadHeaderFooter(4); return true;
    case rw_footerf: EnterDestination(ignorable); ReadHeaderFooter(5); return true;
    case rw_shpinst: EnterDestination(ignorable); ReadShapeInstance(); return true;
    case rw_picprop: EnterDestination(ignorable); ReadPictureProps(PropsTarget); return true;
    case rw_pict: EnterDestination(ignorable); ReadPictureGroup(); return true;
    case rw_object: EnterDestination(ignorable); ReadObject(); return true;
    default:
      // objdata, objclass, objname, result and jpegdata belong to the object and picture
      // readers, which take them from inside their own groups; anywhere else they are skipped.
      return false;
  }
}
