#include "language/SpellingText.h"

#include "core/GlobalObjects.h"
#include "core/LangCase.h"
#include "document/CharFormat.h"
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

bool IsSpellingApostrophe(uint8_t ch, int32_t language) {
  if (ch == 39 || ch == 96 || ch == 145 || ch == 146) return true;
  if (ch != 180) return false;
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

AnsiString ParagraphText(const TPar& par) {
  return AnsiString(reinterpret_cast<const char*>(par.CharCodes.Data()), static_cast<size_t>(par.CharCount()));
}

int32_t LanguageAt(const TPar& par, int32_t charIndex) {
  TCharFormat state;
  par.CharAttrsAt(charIndex, state);
  // Text without a language id is in the user's language.
  const int32_t language = state[csLanguage];
  return language > 0 ? language : static_cast<int32_t>(UserDefaultLcid());
}

void SetSpellingDocument(TDoc* doc) { gSpellingDocument = doc; }
TDoc* SpellingDocument() { return gSpellingDocument; }

bool IsPendingTypedWordRange(const TWordSpan& span) {
  const TDoc* doc = gSpellingDocument;
  return doc && doc->HasPendingTypedWord && doc->PendingTypedWordPar == span.Par &&
         doc->PendingTypedWordStart == span.Start && doc->PendingTypedWordLength == span.Length;
}
