// The Word binary reader's story marks: bookmarks, note references and note texts, met at their
// CPs while the text is walked.
#include <algorithm>

#include "document/Doc.h"
#include "document/Field.h"
#include "files/DocOpening.h"
#include "files/LoadState.h"
#include "formats/doc/WordBytes.h"
#include "formats/doc/WordReader.h"

namespace {

int64_t CpAt(const std::vector<uint8_t>& plc, size_t index) { return WordCpAt(plc.data(), index); }

constexpr int64_t kNoMark = 0x1FFFFFFF;

// The number of entries of a PLC with data of dataSize bytes per entry.
size_t PlcCount(const std::vector<uint8_t>& plc, size_t dataSize) {
  return plc.size() < 4 ? 0 : (plc.size() - 4) / (4 + dataSize);
}

}  // namespace

void TWordReader::ReadWordBookmarks() {
  ReadTableBlock(BookmarkNames, wordfib::fcSttbfBkmk);
  ReadTableBlock(BookmarkStarts, wordfib::fcPlcfBkf);
  ReadTableBlock(BookmarkEnds, wordfib::fcPlcfBkl);
}

void TWordReader::CollectStoryMarks(int story) {
  Marks.clear();
  const int64_t first = StoryStarts[story];
  const int64_t last = first + StoryLengths[story];
  const auto add = [&](int64_t cp, uint8_t table, size_t index) {
    if (cp >= first && cp <= last) Marks.push_back({cp, table, static_cast<int32_t>(index)});
  };
  // Bookmarks: as many as their ends.
  const size_t bookmarks = std::min(BookmarkEnds.size() >= 8 ? BookmarkEnds.size() / 4 - 1 : 0, PlcCount(BookmarkStarts, 4));
  for (size_t i = 0; i < bookmarks; ++i) add(CpAt(BookmarkStarts, i), wmBookmarkStart, i);
  const size_t ends = BookmarkEnds.size() / 4;
  for (size_t i = 0; i < ends; ++i) add(CpAt(BookmarkEnds, i), wmBookmarkEnd, i);
  // Note references: as many as the note texts (whose table holds one CP more).
  const auto references = [&](const std::vector<uint8_t>& refs, const std::vector<uint8_t>& texts, uint8_t table) {
    const size_t textCps = texts.size() / 4;
    const size_t count = std::min(textCps > 0 ? textCps - 1 : 0, PlcCount(refs, 2));
    for (size_t i = 0; i < count; ++i) add(CpAt(refs, i), table, i);
  };
  references(FootnoteRefs, FootnoteTexts, wmFootnoteRef);
  references(EndnoteRefs, EndnoteTexts, wmEndnoteRef);
  const auto texts = [&](const std::vector<uint8_t>& plc, uint8_t table) {
    const size_t cps = plc.size() / 4;
    for (size_t i = 0; i < cps; ++i) add(CpAt(plc, i) + first, table, i);
  };
  if (story == wsFootnotes) texts(FootnoteTexts, wmFootnoteText);
  if (story == wsEndnotes) texts(EndnoteTexts, wmEndnoteText);
  std::stable_sort(Marks.begin(), Marks.end(), [](const TWordMark& a, const TWordMark& b) {
    return a.Cp != b.Cp ? a.Cp < b.Cp : a.Table < b.Table;
  });
  NextMark = Marks.empty() ? kNoMark : Marks.front().Cp;
  Bookmarks.clear();
}

void TWordReader::ProcessWordStoryMarks(int64_t cp) {
  if (PendingNoteRef != nullptr && cp == PendingNoteCp) {
    Builder.CloseField(*PendingNoteRef, false);
    PendingNoteRef = nullptr;
  }
  if (cp < NextMark) return;
  const auto lower = std::lower_bound(Marks.begin(), Marks.end(), cp, [](const TWordMark& mark, int64_t at) { return mark.Cp < at; });
  const auto upper = std::upper_bound(lower, Marks.end(), cp, [](int64_t at, const TWordMark& mark) { return at < mark.Cp; });
  NextMark = upper == Marks.end() ? kNoMark : upper->Cp;
  for (auto mark = lower; mark != upper; ++mark) {
    const auto index = static_cast<size_t>(mark->Index);
    switch (mark->Table) {
      case wmBookmarkStart: {
        TField* bookmark = Builder.OpenField(rtBookmark);
        bookmark->Text = ReadSttbString(BookmarkNames, mark->Index);
        const size_t count = PlcCount(BookmarkStarts, 4);
        const int32_t end = WordGet16(BookmarkStarts.data() + 4 * (count + 1) + 4 * index);
        Bookmarks[end].push_back(bookmark);
        break;
      }
      case wmBookmarkEnd: {
        // The last bookmark opened with this end.
        const auto open = Bookmarks.find(mark->Index);
        if (open == Bookmarks.end() || open->second.empty()) break;
        Builder.CloseField(*open->second.back(), true);
        open->second.pop_back();
        break;
      }
      case wmFootnoteRef:
      case wmEndnoteRef: {
        if (State.Options.SecondaryStory) break;
        const bool footnote = mark->Table == wmFootnoteRef;
        std::vector<TField*>& list = footnote ? FootnoteList : EndnoteList;
        if (CharExtras.Deleted > 0) {
          list.push_back(nullptr);
        } else {
          const std::vector<uint8_t>& refs = footnote ? FootnoteRefs : EndnoteRefs;
          const size_t count = PlcCount(refs, 2);
          const size_t frd = std::min(list.size(), count > 0 ? count - 1 : 0);
          TField* reference = Builder.OpenField(rtNoteRef);
          reference->Automatic = count > 0 && WordGet16(refs.data() + 4 * (count + 1) + 2 * frd) != 0;
          list.push_back(reference);
          PendingNoteRef = reference;
          PendingNoteCp = cp + 1;
        }
        // The reference character follows; nothing else happens at this CP.
        NextMark = std::min(NextMark, cp + 1);
        return;
      }
      case wmFootnoteText:
      case wmEndnoteText: {
        const bool endnote = mark->Table == wmEndnoteText;
        if (mark->Index > 0 && OpenContainer != nullptr) {
          Builder.CloseField(*OpenContainer, false);
          OpenContainer = nullptr;
        }
        const size_t cps = (endnote ? EndnoteTexts : FootnoteTexts).size() / 4;
        if (cps >= 2 && index < cps - 2) {
          TField* container = Builder.OpenField(rtNoteText);
          container->Endnote = endnote ? 1 : 0;
          const std::vector<TField*>& list = endnote ? EndnoteList : FootnoteList;
          TField* reference = index < list.size() ? list[index] : nullptr;
          container->Reference = reference;
          if (reference != nullptr) reference->NoteText = container;
          NoteContainers.push_back(container);
          OpenContainer = container;
        }
        break;
      }
      default: break;
    }
  }
}
