#pragma once
// What a word-frequency count asks of the language tools, as a test scripts it.
// Phrase lists: the built-in words of a paragraph and, as phrases, every occurrence of the
// Phrases texts (found in the paragraph's text with a record character as "<code>"), in
// paragraph order (the longer first at one start), the paragraph one group; with Packed, the
// texts kept together in the list's buffer.
// Kept words: the Words listed, compared as the language compares text.
// Polling: runs During (when set) at each poll and answers Cancel.
#include <algorithm>
#include <functional>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "core/LangCompare.h"
#include "document/Doc.h"
#include "editing/WordFrequencies.h"

namespace testsupport {

class TScriptedPhraseLists final : public TWordListBuilder {
public:
  std::vector<std::string> Phrases;
  bool Packed = false;

  void BuildWordList(TDoc& doc, int32_t par, TParWordList& list) const override {
    TWordListBuilder::BuildWordList(doc, par, list);
    const std::string text = Text(doc, par);
    for (const std::string& phrase : Phrases)
      for (size_t at = text.find(phrase); at != std::string::npos; at = text.find(phrase, at + 1)) {
        TParWordList::TItem item;
        item.Text = phrase;
        list.Items.push_back(item);
        TWordOccurrence occurrence;
        occurrence.Par = par;
        occurrence.Start = static_cast<int32_t>(at);
        occurrence.End = static_cast<int32_t>(at + phrase.size());
        occurrence.Phrase = 1;
        list.Occurrences.push_back(occurrence);
      }
    std::vector<size_t> order(list.Items.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
      const auto& x = list.Occurrences[a];
      const auto& y = list.Occurrences[b];
      return x.Start != y.Start ? x.Start < y.Start : x.End > y.End;
    });
    TParWordList sorted;
    for (size_t k : order) {
      sorted.Items.push_back(list.Items[k]);
      sorted.Items.back().Group = 0;
      sorted.Occurrences.push_back(list.Occurrences[k]);
    }
    list = std::move(sorted);
    if (!Packed) return;
    std::string buffer;
    for (const TParWordList::TItem& item : list.Items) {
      list.TextStarts.push_back(static_cast<uint32_t>(buffer.size()));
      buffer += item.Text;
      list.Groups.push_back(item.Group);
    }
    list.Items.clear();
    list.TextStarts.push_back(static_cast<uint32_t>(buffer.size()));
    list.Buffer = std::make_shared<const std::string>(std::move(buffer));
  }

private:
  // The paragraph's characters, a record character as "<code>".
  static std::string Text(const TDoc& doc, int32_t index) {
    const TPar* p = doc.ParAt(index);
    std::string text;
    for (int32_t i = 0; p && i < p->CharCount(); ++i) {
      const uint8_t code = p->CharCodes().Data()[i];
      text += code >= 32 ? std::string(1, static_cast<char>(code)) : "<" + std::to_string(code) + ">";
    }
    return text;
  }
};

class TFixedKeptWords final : public TWordUsageData {
public:
  std::vector<AnsiString> Words;

  bool IsKeptWord(int32_t, const AnsiString& text) const override {
    return std::any_of(Words.begin(), Words.end(), [&text](const AnsiString& word) { return LangSameText(text, word); });
  }
};

class TScriptedScanPolling final : public TScanPolling {
public:
  bool Cancel = false;
  std::function<void(TDoc&)> During;

  bool EndScan(TDoc& doc) override {
    if (During) During(doc);
    return Cancel;
  }
};

}  // namespace testsupport
