/*
 * Turns RTF input into document content in a single forward pass. ReadRtfDocument creates a
 * TRtfReader and calls Read, which parses the outer group and then runs the closing steps.
 * ParseGroup and ParseBody call each other to follow the nesting, sending words to ApplyWord,
 * destinations to DispatchDestination and text to the Builder. The methods share the read position
 * in State, the last scanned word with its parameter, the flags, and a stack of formats saved at
 * group starts. More must be called before looking at a byte, since it refills the window.
 */
#include "files/rtf/RtfReader.h"
#include "files/rtf/RtfReaderState.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/CharClasses.h"
#include "core/CodePages.h"
#include "core/FontManager.h"
#include "core/GlobalObjects.h"
#include "core/Messages.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/DocObject.h"
#include "document/Field.h"
#include "document/Section.h"
#include "document/FormatDefaults.h"
#include "document/Par.h"
#include "document/Services.h"
#include "files/LoadFixups.h"
#include "files/LoadMessages.h"
#include "files/LoadState.h"
#include "files/rtf/RtfLexer.h"
#include "platform/CodePage.h"

namespace {

// Plain text of the reader: bytes 32 to 255 but the three RTF delimiters and the three bytes
// that stand for special characters.
bool IsReaderPlainByte(uint8_t c) {
  return c >= 32 && c != '\\' && c != '{' && c != '}' && c != 150 && c != 151 && c != 160;
}

// Length of the plain run at the start of data, zero when the first byte is not plain. For
// "ab\par" it is 2.
int32_t CountPlainChars(const uint8_t* data, int32_t maximum) {
  int32_t count = 0;
  while (count < maximum && IsReaderPlainByte(data[count])) ++count;
  return count;
}

}  // namespace

// Prepares the state that holds before the first byte: the default row definition, language and
// font.
TRtfReader::TRtfReader(TLoadState& state)
    : State(state), Doc(&state.Doc.Document()), Builder(*Doc, state.DefaultChar) {
  Stack.reserve(25);
  SecondaryStory = state.Options.SecondaryStory;
  StartRowDefinition();
  DefaultLanguage = State.DefaultChar[csLanguage];
  // The built-in first entry: the default font, numbered so that no file entry sorts after it.
  TDocFontInfo first;
  first.Number = 0x7FFFFFFF;
  first.FontIndex = State.DefaultChar[csFont];
  first.Name = "Times New Roman";
  first.Charset = 0;
  // FindFontEntry answers 0 for an unknown number, so the table must not be empty even if the file
  // defines no fonts.
  Fonts.push_back(first);
}

TRtfReader::~TRtfReader() = default;

// ---- the end of the read

void TRtfReader::FinishRead() {
  // The order matters at the end: stories, lists and styles are settled and page setups made to
  // fit before Finish gives its verdict on the result.
  Builder.PlaceStories();
  MergeOldStyleLists();
  FixStyles();
  // Page sizes and margins as the file gave them, each in range: what remains is made to fit.
  for (int32_t i = 0; i < Doc->SectionCount(); ++i) ValidatePageParams(Doc->SectionAt(i)->Page);
  // ReadRtfDocument catches this and reports the load as failed.
  if (!Builder.Finish()) throw std::runtime_error("the RTF reader built a damaged paragraph");
}

// ---- the read window

bool TRtfReader::More() {
  // A refill changes the window, so pointers into the buffer are fetched again after each call, as
  // ReadHexData does at the top of its loop.
  State.Refill();
  return State.Pos < State.Limit;
}

// Loop condition for reading one group. It consumes the closing brace itself, so a loop that ends
// through it stands just behind the group; false also covers the end of the input.
bool TRtfReader::InGroup() {
  if (!More()) return false;
  if (At() != '}') return true;
  Advance(1);
  return false;
}

// Looks at a byte without moving; callers make sure of the current one with More.
uint8_t TRtfReader::At(int32_t offset) const { return State.Buffer[State.Pos + offset]; }

char* TRtfReader::Here() const { return reinterpret_cast<char*>(State.Buffer + State.Pos); }

// Stops at the window's limit and ignores negative counts, so Advance(2) on a backslash that ends
// the input is harmless to the position.
void TRtfReader::Advance(int32_t count) { State.Pos = std::min(State.Pos + std::max(count, 0), State.Limit); }

// Passes over \bin data, copying it to BinTarget if one is set. The target is emptied first, so a
// second \bin in the same picture replaces the first.
void TRtfReader::SkipBytes(int64_t count) {
  std::vector<uint8_t>* target = BinTarget;
  if (target != nullptr) target->clear();
  while (count > 0 && More()) {
    // Data longer than the window is taken in pieces: 10000 bytes with 4000 in the window take
    // 4000 now and the rest after refills.
    const int32_t step = static_cast<int32_t>(std::min<int64_t>(count, State.Limit - State.Pos));
    if (target != nullptr) {
      if (static_cast<int64_t>(target->size()) + step <= PictureMemory().Limit) {
        target->insert(target->end(), State.Buffer + State.Pos, State.Buffer + State.Pos + step);
      } else {
        // Beyond the budget the copy is dropped altogether, but the loop goes on, as the bytes
        // must still be passed for parsing to resume at the right place.
        target->clear();
        target->shrink_to_fit();
        target = nullptr;
      }
    }
    Advance(step);
    count -= step;
  }
}

// ---- reading

void TRtfReader::Read() {
  TRtfGroupState first;
  first.Char = State.DefaultChar;
  first.Par = State.DefaultPar;
  // The bottom entry holds the document defaults and belongs to the outermost group.
  Stack.push_back(first);
  Builder.Par().Format = State.DefaultPar;
  // Endnotes stand at the end of the document unless a section says otherwise.
  // A section's setup is complete only when the file says so ("\sectfullsaved").
  if (TSection* first = FirstSection()) {
    first->Page.SuppressEndnotes = 1;
    first->Page.FullSetup = 0;
  }
  // False because the state for this group was pushed just above. One group is parsed, so anything
  // after its closing brace is left unread.
  ParseGroup(false);
  // The last paragraph keeps the stops it collected, with or without a final "\par".
  RegisterTabs(Builder.PendingParFormat());
  Builder.EndOpenFields();
  FinishRead();
}

// Handles one group from its opening brace. A destination goes to its own reader; any other group
// is parsed as text, with the formats saved and restored around it when push is set.
void TRtfReader::ParseGroup(bool push) {
  TDepthCounter depth(*this);
  if (!More()) return;
  if (depth.TooDeep()) {
    // Too deeply nested groups are passed over by SkipRest, which counts levels instead of
    // recursing.
    SkipGroup();
    return;
  }
  bool pushed = false;
  if (At() == '{') {
    bool ignorable = false;
    const int destination = FindDestination(ignorable);
    if (destination >= 0 || ignorable) {
      // This path saves no state here, since it returns before PushState and PopState.
      DispatchDestination(destination, ignorable);
      return;
    }
    Advance(1);
    // Saved before the first word is applied, so that in "{\b x}y" the bold ends with the group
    // and y is unaffected.
    if (push) PushState();
    pushed = push;
    if (At() == '\\' && IsAsciiLetter(At(1))) {
      Advance(1);
      ApplyWord(ScanWord());
    }
  }
  ParseBody();
  if (pushed) PopState();
  State.StepProgress();
}

// Reads text, words and inner groups up to and including the closing brace of the current group.
// Under rfSkipText the same bytes are consumed and words still applied, but no characters are
// added.
void TRtfReader::ParseBody() {
  while (More()) {
    const uint8_t c = At();
    if (c == '}') {
      Advance(1);
      return;
    }
    switch (c) {
      case 9: case 10: case 13: case 150: case 151: case 160:
        // Line breaks reach this call too, and AppendSpecialChar ignores them, as they have no
        // meaning in RTF text.
        if (!(Flags & rfSkipText)) AppendSpecialChar(c);
        Advance(1);
        continue;
      case '{':
        if (IsIgnorableGroupStart(Here())) {
          bool ignorable = false;
          // Dispatched even if the word is unknown and the index is -1, so that its contents are
          // not parsed as document text here.
          DispatchDestination(FindDestination(ignorable), true);
        } else {
          ParseGroup(true);
        }
        continue;
      case '\\': {
        const uint8_t next = At(1);
        if (IsAsciiLetter(next)) {
          Advance(1);
          ApplyWord(ScanWord());
        } else if (next == 10 || next == 13) {
          // A backslash before a line break ends the paragraph like \par. With CR LF the LF is
          // left over and is ignored on the next round.
          Advance(2);
          EndParagraph(TRtfParEnd::Par);
        } else if (next == '\'') {
          ReadEscapeRun();
        } else {
          if (!(Flags & rfSkipText)) {
            switch (next) {
              case '-': Builder.AppendSpecial(ccOptionalHyphen); break;
              case '_': Builder.AppendSpecial(ccNonBreakingHyphen); break;
              case '~': Builder.AppendSpecial(ccNonBreakingSpace); break;
              case '\\': case '{': case '}': AppendPlainText(reinterpret_cast<const char*>(&next), 1); break;
              default: break;
            }
          }
          Advance(2);
        }
        continue;
      }
      default: {
        const int32_t count = CountPlainChars(State.Buffer + State.Pos, State.Limit - State.Pos);
        if (count == 0) {
          Advance(1);  // a control byte
        } else {
          if (!(Flags & rfSkipText)) AppendPlainText(Here(), count);
          Advance(count);
        }
      }
    }
  }
}

// Works with the position on the opening brace or just behind it.
void TRtfReader::SkipGroup() {
  if (More() && At() == '{') Advance(1);
  SkipRest();
}

void TRtfReader::SkipRest() {
  // Starts at 1 for the group whose brace has already been passed: "a{b}c}" takes it through 2, 1
  // and 0. Escaped braces are stepped over in pairs and do not count.
  int level = 1;
  while (More()) {
    const uint8_t c = At();
    if (c == '{') {
      ++level;
      Advance(1);
    } else if (c == '}') {
      Advance(1);
      if (--level == 0) return;
    } else if (c == '\\') {
      if (IsAsciiLetter(At(1))) {
        Advance(1);
        ScanWord();  // steps over \bin data
      } else {
        Advance(2);
      }
    } else {
      // Takes the whole run up to the next delimiter at once; it starts at 1 because the current
      // byte is known not to be one.
      int32_t count = 1;
      while (State.Pos + count < State.Limit) {
        const uint8_t b = State.Buffer[State.Pos + count];
        if (b == '{' || b == '}' || b == '\\') break;
        ++count;
      }
      Advance(count);
    }
  }
}

// Looks at the word after an opening brace without moving the position, so the caller can still
// enter, dispatch or skip the group. It gives the destination's index or -1, and does overwrite
// Word and its parameter.
int TRtfReader::FindDestination(bool& ignorable) {
  ignorable = false;
  if (At() != '{') return -1;
  int32_t wordStart;
  if (At(1) == '\\' && At(2) == '*') {
    ignorable = true;
    // A "\*" with no word after it is ignorable but has no index.
    if (At(3) != '\\' || !IsAsciiLetter(At(4))) return -1;
    // The word starts behind the four bytes "{\*\", or behind the two bytes "{\" in the plain
    // case.
    wordStart = 4;
  } else if (At(1) == '\\' && IsAsciiLetter(At(2))) {
    wordStart = 2;
  } else {
    return -1;
  }
  ScanControlWord(Here() + wordStart, Word);
  WordParamLength = ParamLength(Word);
  WordParam = ParamValue(Word);
  const int index = FindControlWord(Word);
  WordParam = LimitRtfParam(index, WordParam);
  // The plain text a writer adds for readers without nested tables: the nested table's own text
  // is read into its cell, so the copy would stand twice.
  if (index < 0 && std::string_view(Word.Text, static_cast<size_t>(Word.WordLength)) == "nonesttables")
    ignorable = true;
  return IsRtfDestination(index) ? index : -1;
}

void TRtfReader::PushState() {
  // Stops collected so far belong to the paragraph format about to be saved; left in Tabs, they
  // would mix with those of the inner group. In the style sheet the words change StylePar, so the
  // builder's paragraph must not receive them.
  if (!(Flags & rfStyleSheet) && Tabs.Count() > 0)
    RegisterTabs(Builder.PendingParFormat());
  TRtfGroupState state;
  state.Char = Builder.Char();
  state.Par = Builder.Par().Format;
  state.UnicodeSkip = UnicodeSkip;
  // Of the flags, just this one is scoped to a group; changes to the others outlast the closing
  // brace.
  state.SkipText = Flags & rfSkipText;
  Stack.push_back(state);
}

// Undoes what the group changed in formats, Unicode skip count and text skipping. The character
// format goes back through the builder's RestoreChar; an empty stack is left alone.
void TRtfReader::PopState() {
  if (Stack.empty()) return;
  const TRtfGroupState state = Stack.back();
  Stack.pop_back();
  Builder.RestoreChar(state.Char);
  Builder.Par().Format = state.Par;
  UnicodeSkip = state.UnicodeSkip;
  Flags = static_cast<uint16_t>((Flags & ~rfSkipText) | state.SkipText);
}

// Differs from PopState in one step: the character format is assigned directly, without going
// through RestoreChar.
void TRtfReader::PopStateQuietly() {
  if (Stack.empty()) return;
  const TRtfGroupState state = Stack.back();
  Stack.pop_back();
  Builder.Char() = state.Char;
  Builder.Par().Format = state.Par;
  UnicodeSkip = state.UnicodeSkip;
  Flags = static_cast<uint16_t>((Flags & ~rfSkipText) | state.SkipText);
}

// ---- words

int TRtfReader::ScanWord() {
  ScanControlWord(Here(), Word);
  WordParamLength = ParamLength(Word);
  WordParam = ParamValue(Word);
  const std::string_view text(Word.Text, static_cast<size_t>(Word.WordLength));
  Advance(Word.Length);
  const int index = FindControlWord(Word);
  WordParam = LimitRtfParam(index, WordParam);
  if (index < 0) {
    // Words the table does not hold but the reader must not misread.
    if (text == "bin") {
      // The word itself has been passed, so the position is on the first data byte. Skipping here
      // protects each caller, as raw data may contain braces and backslashes.
      if (WordParamLength > 0 && WordParam > 0) SkipBytes(WordParam);
    } else if (text == "ansicpg") {
      if (WordParamLength > 0 && IsValidCodePage(WordParam)) AnsiCodePage = WordParam;
    } else if (text == "nestcell") {
      // An index of its own, which lets ApplyWord receive the word like one from the table.
      return kRtfWordNestCell;
    }
  }
  return index;
}

void TRtfReader::ApplyWord(int index) {
  // Inside the style sheet words describe a style and leave the builder's current formats alone.
  if (Flags & rfStyleSheet) ApplyControlWord(index, StyleChar, StylePar);
  // A paragraph's control words change one copy, stored when something reads the paragraph.
  else ApplyControlWord(index, &Builder.Char(), &Builder.PendingParFormat());
}

int32_t TRtfReader::Param() const { return WordParam; }

// For words whose missing parameter means "on" or "one"; a written 0 is still 0.
int32_t TRtfReader::ParamOrOne() const { return WordParamLength > 0 ? WordParam : 1; }

bool TRtfReader::HasParam() const { return WordParamLength > 0; }

// ---- text

bool TRtfReader::AppendSpecialChar(uint8_t byte) {
  uint8_t kind;
  switch (byte) {
    case 9: kind = ccTab; break;
    case 150: kind = ccEnDash; break;
    case 151: kind = ccEmDash; break;
    case 160: kind = ccNonBreakingSpace; break;
    default: return false;
  }
  Builder.AppendSpecial(kind);
  return true;
}

void TRtfReader::AppendPlainText(const char* text, int32_t count) {
  if (count <= 0) return;
  // Text in a double-byte font keeps its bytes together, since a character may span two of them.
  // This test comes before the Mac one, but DoubleByteCodePage answers 0 for Mac files.
  if (const int32_t codePage = DoubleByteCodePage()) {
    Builder.AppendMultiByteText(codePage, std::string_view(text, static_cast<size_t>(count)));
    return;
  }
  if (Flags & rfMacCharset) {
    std::string translated(static_cast<size_t>(count), '\0');
    MacToAnsi(text, translated.data(), count);
    // Bytes the translation turns into control bytes are dropped.
    translated.erase(std::remove_if(translated.begin(), translated.end(),
                                    [](char c) { return static_cast<uint8_t>(c) < 32; }),
                     translated.end());
    Builder.AppendText(translated);
    return;
  }
  Builder.AppendText(std::string_view(text, static_cast<size_t>(count)));
}

// The code page for multi-byte text in the current font, or 0 where text is handled byte by byte,
// as in the style sheet, Mac files and UTF-8.
int32_t TRtfReader::DoubleByteCodePage() const {
  if (Flags & (rfStyleSheet | rfMacCharset)) return 0;
  const int32_t codePage = CharsetCodePage(FontCharsetOf(Builder.Char()[csFont]));
  return codePage != kCodePageUtf8 && IsMultiByteCodePage(codePage) ? codePage : 0;
}

void TRtfReader::ReadEscapeRun() {
  // An escape such as "\'e9" takes four bytes, so the budget is rounded down to whole escapes: 10
  // bytes in the window allow 8.
  const int32_t budget = (State.Limit - State.Pos) / 4 * 4;
  // The decoder works in place and returns the bytes it did not use. With a budget of 8 and 4
  // returned, one character has been decoded, and it now stands at Here().
  const int32_t decoded = (budget - DecodeHexEscapes(Here(), budget)) / 4;
  if (decoded == 0) {
    Advance(2);  // "\'" without two hexadecimal digits
    return;
  }
  if (!(Flags & rfSkipText) && DoubleByteCodePage() != 0) {
    // The run is passed in one piece because lead and trail byte often come as two separate
    // escapes.
    AppendPlainText(Here(), decoded);
  } else if (!(Flags & rfSkipText)) {
    const char* bytes = Here();
    int32_t i = 0;
    while (i < decoded) {
      int32_t run = 0;
      // Escaped delimiters are text like any other byte.
      while (i + run < decoded) {
        const uint8_t b = static_cast<uint8_t>(bytes[i + run]);
        if (b < 32 || b == 150 || b == 151 || b == 160) break;
        ++run;
      }
      if (run > 0) {
        AppendPlainText(bytes + i, run);
        i += run;
      } else {
        // "\'09" becomes a tab this way, while other control bytes are dropped.
        AppendSpecialChar(static_cast<uint8_t>(bytes[i]));
        ++i;
      }
    }
  }
  // Counted in source bytes, four to an escape, and not in the shorter decoded text.
  Advance(decoded * 4);
}

char16_t TRtfReader::ReadUnicodeChar(uint8_t& fallback, int& codePage) {
  // Values above 32767 are written as negative numbers: -3913 wraps to 61623, which is U+F0B7.
  // Param must be read before the loop below, because ScanWord replaces it.
  const auto ch = static_cast<char16_t>(static_cast<uint16_t>(Param()));
  codePage = CodePageForChar(ch, 0);
  fallback = '?';
  if (codePage != 0) {
    bool usedDefault = false;
    const std::string bytes = WideToCodePage(codePage, std::u16string(1, ch), '?', &usedDefault);
    if (bytes.size() == 1) fallback = static_cast<uint8_t>(bytes[0]);
  }
  // The fallback characters the writer put after the character.
  int32_t count = UnicodeSkip;
  while (count > 0 && More()) {
    const uint8_t c = At();
    // A group that closes early ends the fallback, and the brace is left for the caller.
    if (c == '}') break;
    if (c == '{') {
      // A group or control word within the fallback is passed without being counted.
      SkipGroup();
    } else if (c == '\\') {
      const uint8_t next = At(1);
      if (next == '\'') {
        Advance(4);
        --count;
      } else if (IsAsciiLetter(next)) {
        Advance(1);
        ScanWord();
      } else {
        Advance(2);
        if (next == '\\' || next == '{' || next == '}') --count;
      }
    } else {
      Advance(1);
      // Line breaks inside the fallback do not count as characters.
      if (c > 31) --count;
    }
  }
  return ch;
}

void TRtfReader::StoreUnicodeChar() {
  uint8_t fallback;
  int codePage;
  // Read even when text is skipped, or the fallback characters would later be taken for text.
  const char16_t ch = ReadUnicodeChar(fallback, codePage);
  if (Flags & rfSkipText) return;
  if (codePage == 0) {
    Builder.AppendWide(ch);
    return;
  }
  const int32_t font = Builder.Char()[csFont];
  int32_t variant = font;
  // The byte has its meaning in another code page than the font's, so a variant of the font with
  // the matching charset is looked up.
  if (!(Flags & rfStyleSheet) && FontCodePageOf(font) != codePage) variant = FontVariantOf(font, CodePageToCharset(codePage));
  if (variant != font) Builder.AppendRecord(csFont, variant);
  if (!AppendSpecialChar(fallback) && fallback > 31) {
    const char byte = static_cast<char>(fallback);
    Builder.AppendText(std::string_view(&byte, 1));
  }
  // Returns to the original font, so that the variant covers this one character.
  if (variant != font) Builder.AppendRecord(csFont, font);
}

// Where ReadGroupText puts what it reads: 8-bit text as it stands, or UTF-16 text.
struct TRtfTextSink {
  // Exactly one of Narrow and Wide is set by the two callers that build a sink; Wide is used
  // without a test whenever Narrow is null.
  AnsiString* Narrow = nullptr;
  WideString* Wide = nullptr;
  int CodePage = 1252;

  void Bytes(const char* data, int32_t count) {
    if (count <= 0) return;
    if (Narrow) {
      Narrow->append(data, static_cast<size_t>(count));
    } else {
      WideString part;
      AnsiToWideCP(AnsiString(data, static_cast<size_t>(count)), CodePage, part);
      Wide->append(part);
    }
  }
  // A negative terminator means there is none.
  bool EndsWith(int terminator) const {
    if (terminator < 0) return false;
    if (Narrow) return !Narrow->empty() && static_cast<uint8_t>(Narrow->back()) == terminator;
    return !Wide->empty() && Wide->back() == static_cast<char16_t>(terminator);
  }
};

// Leaves the group's closing brace unread, unlike ReadDestinationText.
void TRtfReader::ReadGroupText(AnsiString& text, int terminator) {
  TRtfTextSink sink;
  sink.Narrow = &text;
  CollectText(sink, terminator);
}

void TRtfReader::ReadGroupTextW(WideString& text) {
  TRtfTextSink sink;
  sink.Wide = &text;
  // The code page named by the file comes first, then the user's, then 1252.
  sink.CodePage = AnsiCodePage != 0 ? AnsiCodePage : UserAnsiCodePage != 0 ? UserAnsiCodePage : 1252;
  CollectText(sink, -1);
}

// Gathers the text of a group and its inner groups into the sink. It stops before the closing
// brace, or right behind the terminator if one is given.
void TRtfReader::CollectText(TRtfTextSink& sink, int terminator) {
  TDepthCounter depth(*this);
  while (More() && !sink.EndsWith(terminator)) {
    const uint8_t c = At();
    if (c == '}') return;
    if (c < 32) {
      Advance(1);
    } else if (c == '{') {
      if (depth.TooDeep() || IsIgnorableGroupStart(Here())) {
        SkipGroup();
        continue;
      }
      // In a field instruction, known destinations are left out as well, so their contents do not
      // end up in the instruction text.
      if (Flags & rfInstruction) {
        bool ignorable = false;
        const int destination = FindDestination(ignorable);
        if (destination >= 0 || ignorable) {
          SkipGroup();
          continue;
        }
      }
      Advance(1);
      // Words found in the inner group are applied while collecting, so the formats are saved here
      // and restored after the recursion.
      PushState();
      CollectText(sink, terminator);
      if (More() && At() == '}') Advance(1);
      PopState();
    } else if (c == '\\') {
      const uint8_t next = At(1);
      if (next == '\\' || next == '{' || next == '}') {
        sink.Bytes(reinterpret_cast<const char*>(&next), 1);
        Advance(2);
      } else if (next == '\'') {
        const int32_t budget = (State.Limit - State.Pos) / 4 * 4;
        const int32_t decoded = (budget - DecodeHexEscapes(Here(), budget)) / 4;
        if (decoded == 0) {
          Advance(2);
        } else {
          sink.Bytes(Here(), decoded);
          Advance(decoded * 4);
        }
      } else if (IsAsciiLetter(next)) {
        Advance(1);
        const int index = ScanWord();
        if (index == rw_u) {
          uint8_t fallback;
          int codePage;
          const char16_t ch = ReadUnicodeChar(fallback, codePage);
          if (sink.Wide) sink.Wide->push_back(ch);
          else sink.Narrow->push_back(static_cast<char>(fallback));
        } else {
          ApplyWord(index);
        }
      } else {
        Advance(2);
      }
    } else {
      int32_t count = 1;
      while (State.Pos + count < State.Limit && State.Buffer[State.Pos + count] >= 32 &&
             State.Buffer[State.Pos + count] != '\\' && State.Buffer[State.Pos + count] != '{' &&
             State.Buffer[State.Pos + count] != '}')
        ++count;
      if (terminator >= 0) {
        // Stop right after the terminator so that what follows is left for the caller.
        const void* found = std::memchr(Here(), terminator, static_cast<size_t>(count));
        // The terminator itself is included: for "Arial;" with ';' the count is 5 + 1 = 6, and
        // EndsWith then ends the loop.
        if (found != nullptr) count = static_cast<int32_t>(static_cast<const char*>(found) - Here()) + 1;
      }
      sink.Bytes(Here(), count);
      Advance(count);
    }
  }
}

// Reads the text of a group already entered and takes its closing brace, so the caller continues
// behind the group.
AnsiString TRtfReader::ReadDestinationText() {
  AnsiString text;
  ReadGroupText(text);
  if (More() && At() == '}') Advance(1);
  return text;
}

// ---- formats

void TRtfReader::AppendCharRecord(int slot, int32_t value) { Builder.AppendRecord(static_cast<uint8_t>(slot), value); }

void TRtfReader::SetCharAttr(TCharFormat* target, int slot, int32_t value, bool hyperlinkCheck) {
  // An unchanged value adds no record, and a null target is ignored.
  if (target == nullptr || (*target)[slot] == value) return;
  // The address tells whether this is the running text, where a change must go through the
  // builder, or a separate format such as a style's, which is simply assigned.
  if (target == &Builder.Char()) {
    if (hyperlinkCheck && SuppressedByHyperlinkStyle(slot, value)) return;
    Builder.SetChar(slot, value);
  } else {
    (*target)[slot] = value;
  }
}

// Returns the slots before csLanguage to the load defaults. The language is handled apart because
// it goes back to DefaultLanguage, which may differ from the one in DefaultChar.
void TRtfReader::ResetCharFormat(TCharFormat* target) {
  if (target == nullptr) return;
  for (int slot = 0; slot < csLanguage; ++slot) SetCharAttr(target, slot, State.DefaultChar[slot], false);
  (*target)[csLanguage] = DefaultLanguage;
  if (target == &Builder.Char()) AppendCharRecord(csLanguage, DefaultLanguage);
}

// Turns the collected stops into an entry of the tab table and stores its index in the format.
// Without collected stops the format keeps the tabs it has.
void TRtfReader::RegisterTabs(TParFormat& format) {
  if (Tabs.Count() == 0) return;
  Tabs.Sort();
  format[psTabs] = TabManager != nullptr ? TabManager->FindOrAdd(Tabs) : -1;
  // Emptied so that the next paragraph does not collect on top of these stops.
  Tabs.Stops.clear();
}

void TRtfReader::EndParagraph(TRtfParEnd kind) {
  if (Flags & rfInstruction) return;
  // A section end is honoured even in skipped text.
  if (kind != TRtfParEnd::Sect && (Flags & rfSkipText)) return;
  switch (kind) {
    case TRtfParEnd::Par: Builder.AppendSpecial(ccParMark); break;
    case TRtfParEnd::Cell: EndCell(); break;
    case TRtfParEnd::Row:
      // With tables flattened the row end adds nothing and opens no new paragraph.
      if (FlattenTables) return;
      EndRow();
      break;
    case TRtfParEnd::Sect: EndSection(); break;
  }
  StartNextParagraph();
}

void TRtfReader::StartNextParagraph() {
  // Must come before StartParagraph, while the pending format is still that of the paragraph being
  // ended. The new paragraph then begins with the same format.
  RegisterTabs(Builder.PendingParFormat());
  Builder.StartParagraph(Builder.Par().Format);
}

// An index outside the colour table gives the automatic colour.
int32_t TRtfReader::ColorAt(int32_t index) const {
  if (index < 0 || index >= static_cast<int32_t>(Colors.size())) return static_cast<int32_t>(kAutoColor);
  return Colors[static_cast<size_t>(index)];
}

// Position of a font number in the table, or 0 if it is missing. The binary search relies on
// FontsSorted being set only while the entries are in order of Number; until then the table is
// searched from the front.
int32_t TRtfReader::FindFontEntry(int32_t number) const {
  if (FontsSorted) {
    const auto it = std::lower_bound(Fonts.begin(), Fonts.end(), number,
                                     [](const TDocFontInfo& f, int32_t n) { return f.Number < n; });
    if (it != Fonts.end() && it->Number == number) return static_cast<int32_t>(it - Fonts.begin());
    return 0;
  }
  for (size_t i = 0; i < Fonts.size(); ++i)
    if (Fonts[i].Number == number) return static_cast<int32_t>(i);
  return 0;
}

int32_t TRtfReader::LangIdToLcid(int32_t id) const {
  if (id == 0) return DefaultLanguage;
  // Adds 1024 to a bare primary language number: 9 becomes 1033, US English. Full identifiers such
  // as 1033 pass unchanged, and 0 means the default.
  if (id >= 1 && id <= 99) return id + 1024;
  return id;
}

// ---- entry

bool ReadRtfDocument(TLoadState& state) {
  if (state.Format == kFormatEncrypted) state.Pos = std::min(state.Pos + 42, state.Limit);
  try {
    TRtfReader reader(state);
    reader.Read();
    return true;
  } catch (const ELoadCancelled&) {
    // Cancelling is passed on to the caller and must not show up as a failed load.
    throw;
  } catch (const std::exception&) {
    // The message needs a file name, so other input fails with just the false result.
    if (state.FromFile())
      ShowErrorMsg(FormatMessage(kMsgErrorOpeningDocument, state.Options.FileName.string()));
    return false;
  }
}

// ---- reader state
bool TRtfReader::TablesFlattened() const { return FlattenTables; }
// True either because the whole load fills a secondary story or because the builder is inside one
// at the moment.
bool TRtfReader::InSecondaryStory() const { return SecondaryStory || Builder.InStory(); }

// ---- the process-wide font table

int32_t TRtfReader::FontIndexOf(const AnsiString& name, int32_t charset) {
  // Without a font manager, each name maps to the default font.
  if (FontManager == nullptr) return State.DefaultChar[csFont];
  return FontManager->GetFontIndex(name, charset, false);
}

int32_t TRtfReader::FontCharsetOf(int32_t font) const {
  return FontManager != nullptr ? FontManager->CharsetOf(font) : FontFaces().CharSet(font);
}

int32_t TRtfReader::FontVariantOf(int32_t font, int32_t charset) { return State.FontVariantOf(font, charset); }

// The single-byte code page assumed for a font's text. Code pages below 1250 are replaced by 1252:
// 1251 stays as it is, while 874 becomes 1252.
int32_t TRtfReader::FontCodePageOf(int32_t font) const {
  const int32_t charset = FontCharsetOf(font);
  if (charset == 2) return 1252;
  const int32_t codePage = CharsetCodePage(charset);
  return codePage < 1250 ? 1252 : codePage;
}
