#include "language/SpellingText.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "core/GlobalObjects.h"
#include "core/LangCase.h"
#include "document/CharFormat.h"
#include "document/ContentStream.h"
#include "document/FormatDefaults.h"
#include "document/Doc.h"
#include "document/Par.h"
#include "language/AutocorrectRules.h"
#include "language/WordList.h"
#include "language/WordSpan.h"
#include "platform/CodePage.h"
#include "platform/Locale.h"

namespace {

TDoc* gSpellingDocument = nullptr;

const char* const kClitics[] = {"'d", "'ll", "'re", "'s", "'ve"};

}  // namespace

bool IsAcuteAccentApostrophe(int32_t language) {
  const uint8_t ch = 180;
  const char byte = static_cast<char>(ch);
  return CodePageToWide(LanguageCodePage(static_cast<uint32_t>(language)), std::string_view(&byte, 1)) ==
         CodePageToWide(UserAnsiCodePage > 0 ? UserAnsiCodePage : 1252, std::string_view(&byte, 1));
}

AnsiString NormalizeQuotes(const AnsiString& text, int32_t language) {
  AnsiString out = text;
  for (char& c : out) {
    const uint8_t b = static_cast<uint8_t>(c);
    if (b == 132 || b == 147 || b == 148 || b == 171 || b == 187) c = '"';
    else if (IsSpellingApostrophe(b, language)) c = '\'';
  }
  return out;
}

AnsiString NormalizeSpellingWord(const AnsiString& word, int32_t language, bool cutClitics) {
  AnsiString out = word;
  for (char& c : out) {
    if (c == '\r') c = '-';
    else if (IsSpellingApostrophe(static_cast<uint8_t>(c), language)) c = '\'';
  }
  const int32_t primary = language & 0x3FF;
  if (cutClitics && (primary == 9 || primary == 19) && out.size() > 2) {
    if (out.back() == '\'') {
      out.pop_back();
    } else {
      for (const char* clitic : kClitics) {
        const AnsiString ending = clitic;
        if (primary == 19 && ending != "'s") continue;
        if (out.size() > ending.size() && LangLowerCase(out.substr(out.size() - ending.size())) == ending) {
          out.resize(out.size() - ending.size());
          break;
        }
      }
    }
  }
  if (primary == 9 || primary == 12) ExpandLigatures(out);
  return out;
}

AnsiString ParagraphText(const TPar& par) { return AnsiString(ParagraphChars(par)); }

std::string_view ParagraphChars(const TPar& par) {
  return std::string_view(reinterpret_cast<const char*>(par.CharCodes().Data()), static_cast<size_t>(par.CharCount()));
}

namespace {

// The language of every character of one paragraph, as runs: a check asks about each word of a
// paragraph in turn, and one walk of the stream answers them all. The runs are kept with a copy
// of the stream they were read from and hold while the paragraph's stream is byte for byte that.
class TLanguageRuns {
public:
  int32_t At(const TPar& par, int32_t charIndex) {
    const std::string_view stream(reinterpret_cast<const char*>(par.Stream.Data()), par.Stream.Size());
    if (FStarts.empty() || stream != FStream || DefaultCharAttrs[csLanguage] != FDefaultLanguage) Read(par, stream);
    const auto after = std::upper_bound(FStarts.begin(), FStarts.end(), charIndex);
    return FLanguages[static_cast<size_t>(after - FStarts.begin()) - 1];
  }

private:
  // As TPar::CharAttrsAt sees it: the language records before a character apply to it.
  void Read(const TPar& par, std::string_view stream) {
    FStream.assign(stream);
    FDefaultLanguage = DefaultCharAttrs[csLanguage];
    FStarts.assign(1, 0);
    FLanguages.assign(1, FDefaultLanguage);
    int32_t chars = 0;
    TStreamWalker walker(par.Stream);
    TStreamItem item;
    while (walker.Next(item)) {
      if (item.Kind == TStreamItemKind::Text) {
        chars += item.Length;
      } else if (IsAttrCode(item.Code)) {
        if (item.Code != csLanguage) continue;
        if (FStarts.back() == chars) {
          FLanguages.back() = item.Value;
        } else {
          FStarts.push_back(chars);
          FLanguages.push_back(item.Value);
        }
      } else if (IsCharRecordCode(item.Code)) {
        ++chars;
      }
    }
  }

  std::string FStream;
  int32_t FDefaultLanguage = 0;
  std::vector<int32_t> FStarts;  // ascending; the first is 0 (empty before the first read)
  std::vector<int32_t> FLanguages;
};

}  // namespace

int32_t LanguageAt(const TPar& par, int32_t charIndex) {
  int32_t language = 0;
  if (charIndex >= 0) {
    thread_local TLanguageRuns runs;
    language = runs.At(par, charIndex);
  } else {
    TCharFormat state;
    par.CharAttrsAt(charIndex, state);
    language = state[csLanguage];
  }
  // Text without a language id is in the user's language.
  return language > 0 ? language : static_cast<int32_t>(UserDefaultLcid());
}

void SetSpellingDocument(TDoc* doc) { gSpellingDocument = doc; }
TDoc* SpellingDocument() { return gSpellingDocument; }

bool IsPendingTypedWordRange(const TWordSpan& span) {
  const TDoc* doc = gSpellingDocument;
  // While the typed word is being checked it is no longer pending, but it still is the word.
  return doc && (doc->HasPendingTypedWord || doc->CheckingTypedWord) && doc->PendingTypedWordPar == span.Par &&
         doc->PendingTypedWordStart == span.Start && doc->PendingTypedWordLength == span.Length;
}

bool IsStraightQuoteContext(const TWordSpan* span) {
  const TDoc* doc = gSpellingDocument;
  if (!doc || !span) return false;
  const TPar* par = doc->ParAt(span->Par);
  if (!par) return false;
  const std::string_view text = ParagraphChars(*par);
  auto isQuote = [](uint8_t c) { return c == 34 || c == 132 || c == 147 || c == 148 || c == 171 || c == 187; };
  const int32_t count = static_cast<int32_t>(text.size());
  for (int32_t i = std::min(span->Start, count) - 1; i >= 0; --i)
    if (isQuote(static_cast<uint8_t>(text[i]))) return text[i] == '"';
  for (int32_t i = std::max(span->End(), 0); i < count; ++i)
    if (isQuote(static_cast<uint8_t>(text[i]))) return text[i] == '"';
  return false;
}
