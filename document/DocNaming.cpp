// TDoc: naming of new documents and editing time.
#include <algorithm>
#include <cmath>

#include "core/CharClasses.h"
#include "core/DateTime.h"
#include "document/Doc.h"
#include "document/DocHost.h"
#include "document/Par.h"
#include "platform/CodePage.h"

// ---- naming -----------------------------------------------------------------------------------

std::string TDoc::MakeNewDocName() {
  TDocPreferences& host = DocPreferences();
  std::string folder = host.DocumentsFolder();
  if (!folder.empty() && folder.back() != '/') folder += '/';
  const std::string extension = host.FormatExtension(FormatId);
  // Every open document could hold a name of the first hundred; the try number then goes on
  // until a name is free, and the limit only guards against a host that calls every name open.
  for (int32_t attempt = 0; attempt < 1000000; ++attempt) {
    const int32_t counter = host.NewDocCounter();
    std::string number;
    if (attempt < 100) {
      const int32_t c = std::abs(counter) % 100;
      number = {static_cast<char>('0' + c / 10), static_cast<char>('0' + c % 10)};
    } else {
      number = std::to_string(attempt);
    }
    host.SetNewDocCounter(counter >= 99 || counter < 1 ? 1 : counter + 1);
    const std::string name = folder + "Doc" + number + "." + extension;
    if (!OpenDocList().IsDocOpen(name)) return name;
  }
  return {};
}

namespace {

bool IsForbiddenFileChar(char16_t c) {
  switch (c) {
    case u'\\': case u'/': case u':': case u'*': case u'?': case u'"': case u'<': case u'>': case u'|':
      return true;
    default:
      return false;
  }
}

bool IsControlChar(char16_t c) { return c < 32 || c == 127 || (c >= 0x80 && c <= 0x9F); }

// At most max UTF-16 units, never ending inside a surrogate pair.
WideString CutUnits(const WideString& text, size_t max) {
  if (text.size() <= max) return text;
  size_t n = max;
  if (n > 0 && text[n - 1] >= 0xD800 && text[n - 1] <= 0xDBFF) --n;
  return text.substr(0, n);
}

std::string ToUtf8(const WideString& text) { return WideToCodePage(kCodePageUtf8, text); }

}  // namespace

WideString SanitizeNameText(const WideString& text, bool keepFileChars) {
  WideString out = text;
  for (char16_t& c : out)
    if (IsControlChar(c) || (!keepFileChars && IsForbiddenFileChar(c))) c = u' ';
  const size_t first = out.find_first_not_of(u' ');
  if (first == WideString::npos) return {};
  const size_t last = out.find_last_not_of(u' ');
  return out.substr(first, last - first + 1);
}

std::string TDoc::SuggestName(const std::string& defaultName, bool asTitle) {
  WideString text;
  for (int32_t p = StoryStart(stMain); p <= StoryEnd(stMain) && text.empty(); ++p) {
    const TPar* par = ParAt(p);
    if (!par || par->CharCount() <= 1) continue;
    WideString sentence = SentenceQueries().FirstSentence(*this, p);
    while (!sentence.empty() && sentence.back() < 256 && IsSentenceEndChar[sentence.back()]) sentence.pop_back();
    text = sentence;
  }
  text = SanitizeNameText(text, asTitle);
  if (asTitle) return text.empty() ? defaultName : ToUtf8(text);

  text = SanitizeNameText(CutUnits(text, 100), false);
  if (text.empty() || text == u"." || text == u"..") return defaultName;
  const std::string name = std::filesystem::path(defaultName).filename().string();
  const size_t dot = name.rfind('.');
  const std::string extension = dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot);
  // Cut whole characters until the name with its extension fits a file name of 255 bytes.
  std::string base = ToUtf8(text);
  while (base.size() + extension.size() > 255 && !text.empty()) {
    text = CutUnits(text, text.size() - 1);
    base = ToUtf8(text);
  }
  if (base.empty()) return defaultName;
  return base + extension;
}

// ---- editing time -----------------------------------------------------------------------------

void TDoc::CountEditingTime() {
  const uint32_t tick = DocClock().TickCount();
  const uint32_t elapsed = tick - LastEditTick;
  // A long pause counts as one second.
  EditingTimeMs += LastEditTick != 0 && elapsed <= 30000 ? elapsed : 1000;
  LastEditTick = tick;
}

void TDoc::StoreEditingTime() {
  DocPreferences().StoreWritingRecord(FileName.string(), static_cast<int32_t>(std::llround(EditingTimeMs / 1000.0)),
                               TypedChars, DateToDayNumber(Now()));
}
