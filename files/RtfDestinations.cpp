// The destination dispatch of the RTF reader and the destinations that build the document's
// tables and information: font and colour tables.
#include <algorithm>

#include "core/CodePages.h"
#include "document/Par.h"
#include "files/LoadState.h"
#include "files/RtfLexer.h"
#include "files/RtfReader.h"

namespace {

bool IsLetter(uint8_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Cuts the characters 0 to 13, blanks and ";" from the end of a name.
void TrimName(AnsiString& name) {
  while (!name.empty()) {
    // Read as unsigned, because a signed char would make bytes from 128 up negative, and the test
    // below would then cut accented letters from the name.
    const auto c = static_cast<uint8_t>(name.back());
    if (c > 13 && c != ' ' && c != ';') break;
    name.pop_back();
  }
}

}  // namespace

// Skips the whole group when the word is unknown, the nesting is too deep or no handler takes it.
// HandleDestination must not move the position before it returns false, as the skipping starts
// from there.
void TRtfReader::DispatchDestination(int index, bool ignorable) {
  TDepthCounter depth(*this);
  if (index < 0 || depth.TooDeep() || !HandleDestination(index, ignorable)) SkipGroup();
}

// Steps over the opening of the group. With a Word.Length of 7, "{\fonttbl" takes 1 + 1 + 7 = 9
// bytes and the ignorable form "{\*\fonttbl" takes 3 + 1 + 7 = 11.
void TRtfReader::EnterDestination(bool ignorable) { Advance((ignorable ? 3 : 1) + 1 + Word.Length); }

// ---- font table

void TRtfReader::ReadFontTable() {
  // Entries are gathered first and resolved only after the table's closing brace.
  std::vector<TDocFontInfo> read;
  while (More()) {
    const uint8_t c = At();
    if (c == '}') {
      Advance(1);
      break;
    }
    if (c == '{') {
      if (IsIgnorableGroupStart(Here())) {
        SkipGroup();
      } else {
        Advance(1);
        read.push_back(ReadFontEntry(true));
      }
    } else if (c < 32 || c == ' ') {
      Advance(1);
    } else {
      // An entry may also stand directly in the table without braces of its own.
      read.push_back(ReadFontEntry(false));
    }
  }
  const int32_t defaultCharset = AnsiCodePage != 0 ? CodePageToCharset(AnsiCodePage) : kUndefined;
  bool first = true;
  for (TDocFontInfo& info : read) {
    TrimName(info.Name);
    // An entry whose name is empty after trimming never reaches Fonts.
    if (info.Name.empty()) continue;
    const int32_t charset = info.Charset != kUndefined ? info.Charset : defaultCharset;
    info.FontIndex = FontIndexOf(info.Name, charset);
    Fonts.push_back(info);
    if (first) {
      first = false;
      // The first font of the file becomes the current font: a symbol font as it is, any other
      // face in the Western charset.
      int32_t font = info.FontIndex;
      if (FontCharsetOf(font) != 2) font = FontVariantOf(font, 0);
      SetCharAttr(&Char, csFont, font, false);
    }
  }
  // The stable sort keeps entries that share a number in the order of the file.
  std::stable_sort(Fonts.begin(), Fonts.end(),
                   [](const TDocFontInfo& a, const TDocFontInfo& b) { return a.Number < b.Number; });
  FontsSorted = true;
}

// Collects one entry from control words, escapes, nested groups and plain runs until ";" or "}".
// An entry without a number keeps 0.
TDocFontInfo TRtfReader::ReadFontEntry(bool grouped) {
  TDocFontInfo info;
  info.Number = 0;
  while (More()) {
    const uint8_t c = At();
    if (c == '}') {
      // Without a group of its own the entry leaves the brace unread, because it closes the table
      // and ReadFontTable has to see it.
      if (grouped) Advance(1);
      return info;
    }
    if (c == ';') {
      Advance(1);
      if (grouped) SkipGroup();  // the rest of the entry's group
      return info;
    }
    if (c == '\\') {
      if (IsLetter(At(1))) {
        Advance(1);
        const int index = ScanWord();
        if (index == rw_f) info.Number = Param();
        else if (index == rw_fcharset) info.Charset = Param() == 77 ? 0 : Param();
        // Other control words have been scanned by now and are passed over.
        continue;
      }
      // An escape: the rest of the name up to ";".
      ReadGroupText(info.Name, ';');
      // A closing ";" marks the end of the entry and is cut off later by TrimName. Otherwise the
      // loop goes on, as more of the entry may follow.
      if (!info.Name.empty() && info.Name.back() == ';') {
        if (grouped) SkipGroup();
        return info;
      }
      continue;
    }
    if (c == '{') {
      if (IsIgnorableGroupStart(Here())) {
        SkipGroup();
      } else {
        Advance(1);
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
    // The current byte has passed all tests above, so the run holds at least one byte and the loop
    // always moves on.
    int32_t count = 1;
    while (S.Pos + count < S.Limit) {
      const uint8_t b = S.Buffer[S.Pos + count];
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
  while (More()) {
    const uint8_t c = At();
    if (c == '}') {
      Advance(1);
      break;
    }
    if (c == ';') {
      Advance(1);
      // Red goes into the lowest byte: 255, 128, 0 gives 255 + 128 * 256 = 33023. An entry with no
      // control word before its ";" is the automatic colour.
      Colors.push_back(real ? components[0] | components[1] << 8 | components[2] << 16
                            : static_cast<int32_t>(kAutoColor));
      components[0] = components[1] = components[2] = 0;
      real = false;
    } else if (c == '{') {
      SkipGroup();
    } else if (c == '\\' && IsLetter(At(1))) {
      Advance(1);
      const int index = ScanWord();
      const int32_t value = std::clamp(Param(), 0, 255);
      if (index == rw_red) components[0] = value;
      else if (index == rw_green) components[1] = value;
      else if (index == rw_blue) components[2] = value;
      // Set by any control word, not just the three components, so an entry with other words alone
      // becomes black instead of automatic.
      real = true;
    } else {
      Advance(c == '\\' ? 2 : 1);
    }
  }
}

// ---- dispatch

bool TRtfReader::HandleDestination(int index, bool ignorable) {
  switch (index) {
    case rw_fonttbl:
      EnterDestination(ignorable);
      ReadFontTable();
      return true;
    case rw_colortbl:
      EnterDestination(ignorable);
      ReadColorTable();
      return true;
    case rw_info:
    case rw_listoverridetable:
    case rw_shppict:
      EnterDestination(ignorable);
      // No state is pushed for these groups, unlike for the field result below, whose formatting
      // must not last beyond its group.
      ParseBody();
      return true;
    case rw_fldrslt:
      EnterDestination(ignorable);
      PushState();
      ParseBody();
      PopState();
      return true;
    default:
      // Nothing has been read at this point, so DispatchDestination can still skip the group.
      return false;
  }
}
