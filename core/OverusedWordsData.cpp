#include "core/OverusedWordsData.h"

#include <algorithm>

#include "core/CodePages.h"
#include "core/OptionBlocks.h"
#include "core/Options.h"
#include "core/TextLines.h"
#include "platform/Collation.h"

namespace {

constexpr uint32_t kEnglish = 9;
constexpr uint32_t kPrimaryLanguageMask = 0x3FF;

std::vector<AnsiString> SplitAt(const AnsiString& text, char separator) {
  std::vector<AnsiString> items;
  size_t start = 0;
  for (size_t at = text.find(separator); at != AnsiString::npos; at = text.find(separator, start)) {
    items.push_back(text.substr(start, at - start));
    start = at + 1;
  }
  items.push_back(text.substr(start));
  return items;
}

// Every line followed by CR LF.
AnsiString Text(const std::vector<AnsiString>& lines) {
  AnsiString text;
  for (const AnsiString& line : lines) text += line + "\r\n";
  return text;
}

}  // namespace

int TOverusedWordsLangData::Compare(const AnsiString& a, const AnsiString& b) const {
  const int codePage = LocaleCodePage(Language);
  WideString wideA, wideB;
  AnsiToWideCP(a, codePage, wideA);
  AnsiToWideCP(b, codePage, wideB);
  return CompareStringLocale(Language, wideA, wideB, kCompareIgnoreCase | kCompareStringSort);
}

bool TOverusedWordsLangData::SameWord(const AnsiString& a, const AnsiString& b) const { return Compare(a, b) == 0; }

void TOverusedWordsLangData::SortIndex(TWordGroupIndex& index) const {
  std::stable_sort(index.begin(), index.end(),
                   [this](const TWordIndexEntry& a, const TWordIndexEntry& b) { return Compare(a.Word, b.Word) < 0; });
}

void TOverusedWordsLangData::SortList(std::vector<AnsiString>& list) const {
  std::stable_sort(list.begin(), list.end(), [this](const AnsiString& a, const AnsiString& b) { return Compare(a, b) < 0; });
}

bool TOverusedWordsLangData::InSameGroup(const AnsiString& a, const AnsiString& b, const TWordGroupIndex& index) const {
  // The lines of every entry equal to a word (a word may stand in several groups).
  const auto groupsOf = [this, &index](const AnsiString& word) {
    std::vector<int32_t> lines;
    auto first = std::lower_bound(index.begin(), index.end(), word,
                                  [this](const TWordIndexEntry& entry, const AnsiString& w) { return Compare(entry.Word, w) < 0; });
    for (; first != index.end() && SameWord(first->Word, word); ++first) lines.push_back(first->Line);
    return lines;
  };
  const std::vector<int32_t> groupsA = groupsOf(a);
  if (groupsA.empty()) return false;
  for (const int32_t line : groupsOf(b))
    if (std::find(groupsA.begin(), groupsA.end(), line) != groupsA.end()) return true;
  return false;
}

void TOverusedWordsLangData::BuildCustomIndexes() {
  CustomFamilyIndex.clear();
  const auto findForm = [this](const AnsiString& form) {
    return std::find_if(CustomFamilyIndex.begin(), CustomFamilyIndex.end(),
                        [this, &form](const TWordIndexEntry& entry) { return SameWord(entry.Word, form); });
  };
  for (size_t line = 0; line < CustomFamilies.size();) {
    const std::vector<AnsiString> forms = SplitAt(CustomFamilies[line], ',');
    int32_t target = static_cast<int32_t>(line);
    for (const AnsiString& form : forms)
      if (const auto found = findForm(form); found != CustomFamilyIndex.end()) {
        target = found->Line;
        break;
      }
    for (const AnsiString& form : forms) CustomFamilyIndex.push_back({form, target});
    if (target == static_cast<int32_t>(line)) {
      ++line;
      continue;
    }
    // A form of an earlier family: the line joins that family and goes; the next line moves up.
    CustomFamilies[static_cast<size_t>(target)] += "," + CustomFamilies[line];
    CustomFamilies.erase(CustomFamilies.begin() + static_cast<std::ptrdiff_t>(line));
  }
  SortIndex(CustomFamilyIndex);
  CustomHomophoneIndex.clear();
  for (size_t line = 0; line < CustomHomophones.size(); ++line)
    for (const AnsiString& form : SplitAt(CustomHomophones[line], ','))
      CustomHomophoneIndex.push_back({form, static_cast<int32_t>(line)});
  SortIndex(CustomHomophoneIndex);
}

TOverusedWordsStore::TOverusedWordsStore(TOverusedWordsOptions& options) : FOptions(options) {}

TOverusedWordsStore::~TOverusedWordsStore() = default;

bool TOverusedWordsStore::RawDataPending() const { return FOptions.HaveRawCustomData; }

TOverusedWordsLangData& TOverusedWordsStore::Add(std::unique_ptr<TOverusedWordsLangData> data) {
  // No built-in families or homophones are carried: those lists stay empty.
  data->SortList(data->IgnoredPairs);
  data->SortList(data->UnwantedWords);
  data->BuildCustomIndexes();
  FLanguages.push_back(std::move(data));
  return *FLanguages.back();
}

TOverusedWordsLangData& TOverusedWordsStore::GetOverusedWordsLangData(uint32_t language) {
  FRequested = true;
  const uint32_t primary = language & kPrimaryLanguageMask;
  if (FOptions.HaveRawCustomData) {
    for (const TLangCustomData& record : DecodeLangCustomData(FOptions.RawCustomData)) {
      auto data = std::make_unique<TOverusedWordsLangData>(record.Lang & kPrimaryLanguageMask);
      data->CustomFamilies = SplitLines(record.Lists[0]);
      data->CustomHomophones = SplitLines(record.Lists[1]);
      data->IgnoredPairs = SplitLines(record.Lists[2]);
      data->UnwantedWords = SplitLines(record.Lists[3]);
      if (data->Language == kEnglish) data->DefaultIgnoredPairs = kEnglishIgnoredPairs;
      Add(std::move(data));
    }
    FOptions.HaveRawCustomData = false;
    FOptions.RawCustomData.clear();
  }
  for (const auto& data : FLanguages)
    if (data->Language == primary) return *data;
  auto data = std::make_unique<TOverusedWordsLangData>(primary);
  if (primary == kEnglish) {
    data->DefaultIgnoredPairs = kEnglishIgnoredPairs;
    data->IgnoredPairs = SplitLines(kEnglishIgnoredPairs);
  }
  return Add(std::move(data));
}

std::vector<uint8_t> TOverusedWordsStore::CustomDataToSave() const {
  if (FOptions.HaveRawCustomData) return FOptions.RawCustomData;
  std::vector<TLangCustomData> records;
  for (const auto& data : FLanguages) {
    TLangCustomData record;
    record.Lang = data->Language;
    record.Lists = {Text(data->CustomFamilies), Text(data->CustomHomophones), Text(data->IgnoredPairs),
                    Text(data->UnwantedWords)};
    record.DefaultList2 = data->DefaultIgnoredPairs;
    records.push_back(std::move(record));
  }
  return EncodeLangCustomData(records);
}
