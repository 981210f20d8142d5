// The Word binary reader's story marks: bookmarks, note references and note texts, met at their
// CPs while the text is walked; the headers and footers of the sections.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/Field.h"
#include "document/Par.h"
#include "document/Section.h"
#include "files/DocOpening.h"
#include "files/LoadState.h"
#include "formats/doc/WordBytes.h"
#include "formats/doc/WordReader.h"

namespace {

int64_t CpAt(const std::vector<uint8_t>& plc, size_t index) { return WordCpAt(plc.data(), index); }

constexpr int64_t kNoMark = 0x1FFFFFFF;

// The hidden bookmark that holds the pictures of picture bullets (in any case).
bool IsPictureBulletsName(const AnsiString& name) {
  constexpr std::string_view kName = "_PictureBullets";
  return name.size() == kName.size() && std::equal(name.begin(), name.end(), kName.begin(), [](char a, char b) {
           return (a >= 'A' && a <= 'Z' ? a + 32 : a) == (b >= 'A' && b <= 'Z' ? b + 32 : b);
         });
}

// The hidden bookmark that keeps the caret, "_CursorPos_<paragraph>_<character>": true for such
// a name, with the numbers (0 where a part is no number, both 0 unless the name has four parts).
bool ParseCaretBookmark(const AnsiString& name, int32_t& par, int32_t& character) {
  constexpr std::string_view kPrefix = "_CursorPos_";
  if (name.compare(0, kPrefix.size(), kPrefix) != 0) return false;
  std::vector<std::string> parts(1);
  for (const char c : name) {
    if (c == '_') parts.emplace_back();
    else parts.back() += c;
  }
  par = character = 0;
  if (parts.size() != 4) return true;
  const auto number = [](const std::string& text) {
    int64_t value = 0;
    if (text.empty() || text.size() > 9) return int32_t{0};
    for (const char c : text) {
      if (c < '0' || c > '9') return int32_t{0};
      value = value * 10 + (c - '0');
    }
    return static_cast<int32_t>(value);
  };
  par = number(parts[2]);
  character = number(parts[3]);
  return true;
}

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
  // Bookmarks: as many as their ends; none in the headers, which a document holds once per
  // section that shows them.
  const size_t bookmarks = story == wsHeaders ? 0 : std::min(BookmarkEnds.size() >= 8 ? BookmarkEnds.size() / 4 - 1 : 0, PlcCount(BookmarkStarts, 4));
  for (size_t i = 0; i < bookmarks; ++i) add(CpAt(BookmarkStarts, i), wmBookmarkStart, i);
  const size_t ends = story == wsHeaders ? 0 : BookmarkEnds.size() / 4;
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

void TWordReader::EndWordNoteRefAt(int64_t cp) {
  if (PendingNoteRef != nullptr && cp == PendingNoteCp) {
    Builder.CloseField(*PendingNoteRef, false);
    PendingNoteRef = nullptr;
  }
}

void TWordReader::ProcessWordStoryMarks(int64_t cp) {
  EndWordNoteRefAt(cp);
  if (cp < NextMark) return;
  const auto lower = std::lower_bound(Marks.begin(), Marks.end(), cp, [](const TWordMark& mark, int64_t at) { return mark.Cp < at; });
  const auto upper = std::upper_bound(lower, Marks.end(), cp, [](int64_t at, const TWordMark& mark) { return at < mark.Cp; });
  NextMark = upper == Marks.end() ? kNoMark : upper->Cp;
  for (auto mark = lower; mark != upper; ++mark) {
    const auto index = static_cast<size_t>(mark->Index);
    switch (mark->Table) {
      case wmBookmarkStart: {
        const AnsiString name = ReadSttbString(BookmarkNames, mark->Index);
        const size_t count = PlcCount(BookmarkStarts, 4);
        const int32_t end = WordGet16(BookmarkStarts.data() + 4 * (count + 1) + 4 * index);
        // The pictures of the list levels' bullets: kept aside, out of the text.
        if (CurrentStory == wsMain && BulletBookmarkEnd < 0 && IsPictureBulletsName(name)) {
          BulletBookmarkEnd = end;
          break;
        }
        // The caret kept by the writer: the last such bookmark places it; none stays in the text.
        int32_t caretPar = 0, caretChar = 0;
        if (ParseCaretBookmark(name, caretPar, caretChar)) {
          if (static_cast<int32_t>(mark->Index) > CaretBookmark) {
            CaretBookmark = static_cast<int32_t>(mark->Index);
            State.CaretPar = caretPar;
            State.CaretChar = caretChar;
          }
          break;
        }
        TField* bookmark = Builder.OpenField(rtBookmark);
        bookmark->Text = name;
        Bookmarks[end].push_back(bookmark);
        break;
      }
      case wmBookmarkEnd: {
        if (mark->Index == BulletBookmarkEnd) {
          BulletBookmarkEnd = -1;
          break;
        }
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

// ---- headers and footers

void TWordReader::ReadWordHeaders() {
  if (State.Options.SecondaryStory || StoryLengths[wsHeaders] <= 0) return;
  NormalizeWordHeaderTable();
  CurrentStory = wsHeaders;
  ReadTableBlock(FieldTable, wordfib::fcPlcfFldHdr);
  IndexFieldTypes();
  CollectStoryMarks(wsHeaders);
  const int64_t first = StoryStarts[wsHeaders];
  const int64_t limit = first + StoryLengths[wsHeaders];
  for (int32_t s = 0; s < Doc.SectionCount(); ++s) {
    for (int slot = 0; slot < kHeaderFooterSlots; ++slot) {
      const size_t j = static_cast<size_t>(s) * kHeaderFooterSlots + static_cast<size_t>(slot);
      if (j + 1 >= HeaderBounds.size()) return;
      const int64_t storyFirst = first + HeaderBounds[j];
      const int64_t storyLimit = std::min(first + HeaderBounds[j + 1], limit);
      // An empty story: the section shows the previous section's header or footer of the kind.
      if (storyFirst < first || storyLimit <= storyFirst) continue;
      ReadWordHeader(*Doc.SectionAt(s), slot, storyFirst, storyLimit);
    }
  }
}

void TWordReader::ReadWordHeader(TSection& section, int slot, int64_t firstCp, int64_t limitCp) {
  Builder.OpenStory(State.DefaultPar);
  TField* container = Doc.NewField(rtHeaderFooter);
  Builder.MarkStart(*container);
  ResetFields();
  PendingNoteRef = nullptr;
  // Every story ends with a paragraph mark of its own behind its last paragraph's.
  RangeFirstCp = firstCp;
  RangeLimitCp = limitCp - 1;
  for (size_t i = 0; i < Pieces.size(); ++i) {
    const bool nextStartsAtEnd = i + 1 < Pieces.size() && Pieces[i + 1].FirstCp == Pieces[i].LimitCp;
    ReadWordPiece(Pieces[i], wsHeaders, nextStartsAtEnd);
  }
  RangeFirstCp = 0;
  RangeLimitCp = INT32_MAX;
  // Fields that never ended end in their header.
  Builder.EndOpenFields();
  ResetFields();
  Builder.DropEmptyLastParagraph();
  // A table row that ends the story keeps its table: the container closes in a paragraph of its
  // own after it.
  const TPar& end = Builder.Par();
  if (end.Format[psInTable] == 1 && end.CharCount() > 0 && end.LastCharCode() == ccRowEnd)
    Builder.StartParagraph(State.DefaultPar);
  TPar& last = Builder.Par();
  last.Format.Set(psInTable, 0);
  if (last.CharCount() == 0 || !IsParEndCharCode(last.LastCharCode())) Builder.AppendSpecial(ccParMark);
  Builder.MarkEnd(*container);
  section.HeaderFooter[slot] = container;
  Builder.CloseStory(stHeadersFooters);
}
