#include "files/text/TextReader.h"

#include <array>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/Messages.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/FormatDefaults.h"
#include "document/Par.h"
#include "document/Services.h"
#include "files/DocBuilder.h"
#include "files/LoadMessages.h"
#include "files/LoadState.h"
#include "platform/CodePage.h"
#include "platform/FileService.h"
#include "platform/Locale.h"

namespace {

// Special characters of 8-bit text, by byte (0: none).
constexpr std::array<uint8_t, 256> kTextSpecialCodes = [] {
  std::array<uint8_t, 256> codes{};
  codes[9] = ccTab;
  codes[11] = ccLineBreak;
  codes[12] = ccPageBreak;
  codes[15] = ccColumnBreak;
  codes[16] = ccNonBreakingHyphen;
  codes[31] = ccOptionalHyphen;
  codes[150] = ccEnDash;
  codes[151] = ccEmDash;
  codes[160] = ccNonBreakingSpace;
  return codes;
}();

// The same characters when the text is decoded: the control characters, and the dashes and
// the no-break space by their Unicode values.
uint8_t SpecialCodeOfChar(uint32_t c) {
  if (c < 32) return kTextSpecialCodes[c];
  switch (c) {
    case 0x2013: return ccEnDash;
    case 0x2014: return ccEmDash;
    case 0x00A0: return ccNonBreakingSpace;
    default: return 0;
  }
}

constexpr uint32_t kReplacement = 0xFFFD;

// Decodes one character at p (count bytes available); returns the bytes it takes (at least 1).
int DecodeAt(const uint8_t* p, int32_t count, TTextEncoding encoding, uint32_t& c) {
  switch (encoding) {
    case TTextEncoding::Ansi:
      c = p[0];
      return 1;
    case TTextEncoding::Utf16LE:
    case TTextEncoding::Utf16BE:
      if (count < 2) {
        c = 0;  // an odd byte at the end is no character
        return 1;
      }
      c = encoding == TTextEncoding::Utf16LE ? (p[0] | p[1] << 8) : (p[0] << 8 | p[1]);
      return 2;  // surrogates stay units of their own: the model keeps UTF-16 units
    case TTextEncoding::Utf8:
      break;
  }
  const uint8_t b = p[0];
  int length;
  uint32_t value;
  uint32_t minimum;
  if (b < 0x80) {
    c = b;
    return 1;
  } else if (b >= 0xC2 && b <= 0xDF) {
    length = 2, value = b & 0x1F, minimum = 0x80;
  } else if (b >= 0xE0 && b <= 0xEF) {
    length = 3, value = b & 0x0F, minimum = 0x800;
  } else if (b >= 0xF0 && b <= 0xF4) {
    length = 4, value = b & 0x07, minimum = 0x10000;
  } else {
    c = kReplacement;
    return 1;
  }
  if (count < length) {
    c = kReplacement;
    return 1;
  }
  for (int i = 1; i < length; ++i) {
    if ((p[i] & 0xC0) != 0x80) {
      c = kReplacement;
      return 1;
    }
    value = value << 6 | (p[i] & 0x3F);
  }
  if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    c = kReplacement;
    return 1;
  }
  c = value;
  return length;
}

TTextEncodingGuess GuessFromMark(const uint8_t* p, int32_t count) {
  if (count >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) return {TTextEncoding::Utf8, 3};
  if (count >= 2 && p[0] == 0xFF && p[1] == 0xFE) return {TTextEncoding::Utf16LE, 2};
  if (count >= 2 && p[0] == 0xFE && p[1] == 0xFF) return {TTextEncoding::Utf16BE, 2};
  return {TTextEncoding::Ansi, -1};
}

// The encoding of what the load reads: the whole file is checked for UTF-8, piece by piece.
TTextEncodingGuess GuessLoadEncoding(TLoadState& state) {
  TTextEncodingGuess guess = GuessFromMark(state.Buffer, state.Limit);
  if (guess.MarkLength >= 0) return guess;
  guess.MarkLength = 0;
  if (!state.FromFile())
    return GuessTextEncoding(std::string_view(reinterpret_cast<const char*>(state.Buffer), state.Limit));
  TUtf8Check check;
  std::vector<uint8_t> piece(kWindowReadSize);
  for (int64_t offset = 0; offset < state.FileSize && check.Valid();) {
    const int64_t read = state.SourceFile()->ReadAt(offset, piece.data(), static_cast<int64_t>(piece.size()));
    if (read <= 0) break;  // the reading proper reports read errors
    check.Feed(piece.data(), static_cast<size_t>(read));
    offset += read;
  }
  if (check.Valid() && check.HasMultiByte()) guess.Encoding = TTextEncoding::Utf8;
  return guess;
}

// The code page of 8-bit text: the document's text charset, else the user's ANSI code page.
int32_t TextCodePage(const TLoadState& state) {
  int32_t codePage = CharsetCodePage(state.Doc.TextCharset());
  if (codePage == 0) codePage = LcidAnsiCodePage(UserDefaultLcid());
  return IsValidCodePage(codePage) ? codePage : 1252;
}

// What every paragraph of the text starts with.
struct TPrefix {
  std::vector<std::pair<uint8_t, int32_t>> Records;
  TParFormat Format{};
  int32_t Font = 0;  // the font in force, whose code page holds the 8-bit characters
};

int32_t FontInCharset(const TLoadState& state, int32_t font, int32_t charset) {
  if (state.Services.FontCharsetVariant == nullptr) return font;
  return state.Services.FontCharsetVariant(font, charset);
}

TPrefix BuildPrefix(TLoadState& state) {
  TLoadTarget& doc = state.Doc;
  TPrefix prefix;
  const int32_t charset = doc.TextCharset() != 0 ? doc.TextCharset() : CodePageCharset(TextCodePage(state));
  TLoadTarget* templateDoc = state.Template;
  const TDoc* model = templateDoc != nullptr ? &templateDoc->Document() : nullptr;
  const TPar* first = model != nullptr && model->StoryCount(stMain) > 0 ? model->ParAt(0) : nullptr;
  if (first != nullptr) {
    TCharFormat attrs = DefaultCharAttrs;
    first->CharAttrsAt(0, attrs);
    attrs[csFont] = FontInCharset(state, attrs[csFont], charset);
    const int32_t coding = templateDoc->LanguageCoding();
    if (coding != 0) attrs[csLanguage] = coding;
    doc.SetLanguageCoding(coding);
    for (int slot = 0; slot < kCharSlotCount; ++slot) {
      if (slot == csLanguage && coding == 0) continue;
      if (attrs[slot] != DefaultCharAttrs[slot]) prefix.Records.emplace_back(static_cast<uint8_t>(slot), attrs[slot]);
    }
    prefix.Format = first->Format;
    prefix.Font = attrs[csFont];
  } else {
    prefix.Font = DefaultCharAttrs[csFont];
    if (doc.TextCharset() != 0) {
      prefix.Font = FontInCharset(state, DefaultCharAttrs[csFont], doc.TextCharset());
      prefix.Records.emplace_back(static_cast<uint8_t>(csFont), prefix.Font);
    }
    prefix.Format = DefaultParFormat;
  }
  return prefix;
}

// Builds the paragraphs: every paragraph starts with the prefix; plain bytes are gathered into
// runs, decoded characters go to the builder one by one.
class TTextSink {
public:
  TTextSink(TLoadState& state, const TPrefix& prefix)
      : FState(state), FPrefix(prefix), FBuilder(state.Doc.Document(), DefaultCharAttrs) {
    // The prefix records establish the format in force; only its font matters to the text.
    FBuilder.Char()[csFont] = prefix.Font;
    StartParagraph();
  }

  // A byte of 8-bit text.
  void Byte(uint8_t b) {
    if (const uint8_t special = kTextSpecialCodes[b]) return Special(special);
    if (b < 32) return;
    FRun += static_cast<char>(b);
  }

  // A character of decoded text.
  void Char(uint32_t c) {
    if (const uint8_t special = SpecialCodeOfChar(c)) return Special(special);
    if (c < 32) return;
    if (c < 0x80) {
      FRun += static_cast<char>(c);
      return;
    }
    Flush();
    FBuilder.AppendChar(c);
  }

  void Break() {
    Special(ccParMark);
    FBuilder.StartParagraph(FPrefix.Format, false);
    StartParagraph();
    FState.StepProgress();
  }

  void Flush() {
    FBuilder.AppendText(FRun);
    FRun.clear();
  }

  bool Finish() {
    Flush();
    return FBuilder.Finish();
  }

private:
  void Special(uint8_t kind) {
    Flush();
    FBuilder.AppendSpecial(kind);
  }
  void StartParagraph() {
    FBuilder.Par().Format = FPrefix.Format;
    for (const auto& [code, value] : FPrefix.Records) FBuilder.AppendRecord(code, value);
  }

  TLoadState& FState;
  const TPrefix& FPrefix;
  TDocBuilder FBuilder;
  std::string FRun;
};

bool ReadText(TLoadState& state) {
  const TTextEncodingGuess guess = GuessLoadEncoding(state);
  const TPrefix prefix = BuildPrefix(state);
  TTextSink sink(state, prefix);
  const bool decoded = guess.Encoding != TTextEncoding::Ansi;
  state.Pos += guess.MarkLength;
  for (;;) {
    state.Refill();
    if (state.Pos >= state.Limit) break;
    uint32_t c;
    state.Pos += DecodeAt(state.Buffer + state.Pos, state.Limit - state.Pos, guess.Encoding, c);
    if (c == '\r' || c == '\n') {
      // CR LF and LF CR are one break; the window keeps the next character in view.
      if (state.Pos < state.Limit) {
        uint32_t next;
        const int length = DecodeAt(state.Buffer + state.Pos, state.Limit - state.Pos, guess.Encoding, next);
        if ((next == '\r' || next == '\n') && next != c) state.Pos += length;
      }
      sink.Break();
    } else if (decoded) {
      sink.Char(c);
    } else {
      sink.Byte(static_cast<uint8_t>(c));
    }
  }
  return sink.Finish();
}

}  // namespace

void TUtf8Check::Feed(const uint8_t* data, size_t count) {
  for (size_t i = 0; i < count && FValid; ++i) {
    const uint8_t b = data[i];
    if (FPending > 0) {
      if ((b & 0xC0) != 0x80) {
        FValid = false;
        break;
      }
      FValue = FValue << 6 | (b & 0x3F);
      if (--FPending == 0 && (FValue < FMinimum || FValue > 0x10FFFF || (FValue >= 0xD800 && FValue <= 0xDFFF)))
        FValid = false;
      continue;
    }
    if (b < 0x80) continue;
    FMultiByte = true;
    if (b >= 0xC2 && b <= 0xDF) FPending = 1, FValue = b & 0x1F, FMinimum = 0x80;
    else if (b >= 0xE0 && b <= 0xEF) FPending = 2, FValue = b & 0x0F, FMinimum = 0x800;
    else if (b >= 0xF0 && b <= 0xF4) FPending = 3, FValue = b & 0x07, FMinimum = 0x10000;
    else FValid = false;
  }
}

TTextEncodingGuess GuessTextEncoding(std::string_view text) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  TTextEncodingGuess guess = GuessFromMark(bytes, static_cast<int32_t>(text.size()));
  if (guess.MarkLength >= 0) return guess;
  TUtf8Check check;
  check.Feed(bytes, text.size());
  return {check.Valid() && check.HasMultiByte() ? TTextEncoding::Utf8 : TTextEncoding::Ansi, 0};
}

bool TextReader(TLoadState& state) {
  if (state.Doc.HasState(dlsPreviewNoText)) return true;
  try {
    return ReadText(state);
  } catch (const ELoadCancelled&) {
    throw;
  } catch (const std::exception&) {
    if (state.FromFile())
      ShowErrorMsg(FormatMessage(kMsgErrorOpeningDocument, state.Options.FileName.string()));
    return false;
  }
}
