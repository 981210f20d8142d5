#pragma once
// What the editing tests share: the document services for the run, small documents built from
// text, documents read from RTF files, and a serialised form of the model that undo must bring
// back byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "document/AutoList.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/DocHost.h"
#include "document/DocObject.h"
#include "document/Field.h"
#include "document/FormatDefaults.h"
#include "document/Handles.h"
#include "document/Par.h"
#include "document/Section.h"
#include "document/StyleList.h"
#include "document/TableRow.h"
#include "document/view/DocWindowFactory.h"
#include "files/DocLoadTarget.h"
#include "files/DocOpening.h"
#include "services/DocumentServices.h"

namespace edittest {

// The managers, readers and layout every test of this executable works with: made by the first
// test of a suite that asks, taken down when that suite ends, so that a later suite that sets up
// managers and fakes of its own finds none left over (and frees none held here).
inline std::unique_ptr<TDocumentServices>& SuiteServices() {
  static std::unique_ptr<TDocumentServices> services;
  return services;
}

class TSuiteServicesRelease final : public testing::EmptyTestEventListener {
  void OnTestSuiteEnd(const testing::TestSuite&) override { SuiteServices().reset(); }
};

inline void EnsureServices() {
  static const bool listening = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new TSuiteServicesRelease);
    return true;
  }();
  (void)listening;
  if (!SuiteServices()) SuiteServices() = std::make_unique<TDocumentServices>();
}

// A document with the fake window (or windowless) holding one main-text paragraph per text.
inline std::unique_ptr<TDoc> MakeDoc(const std::vector<std::string>& texts, bool windowless = false) {
  EnsureServices();
  auto doc = std::make_unique<TDoc>(windowless);
  OpenDocWindow(*doc);
  doc->InitNew();
  TPar* first = doc->ParAt(doc->StoryStart(stMain));
  first->AssignStream(nullptr, 0);
  for (size_t i = 0; i < texts.size(); ++i) {
    TPar* par = i == 0 ? first : doc->AppendPar(stMain, first->Format);
    par->AppendText(texts[i]);
    par->AppendRecord(rcSpecialChar, ccParMark);
  }
  return doc;
}

inline std::unique_ptr<TDoc> LoadRtf(const std::filesystem::path& file, bool windowless = false) {
  EnsureServices();
  auto doc = std::make_unique<TDoc>(windowless);
  OpenDocWindow(*doc);
  TSilentLoadUi ui;
  TLoadServices services;
  services.Ui = &ui;
  TDocLoadTarget target(*doc);
  // Other shards of this executable read the same corpus file at the same time; a document
  // holds its file locked, so a second reader works from a copy.
  target.SetState(dlsCopyLockedWithoutAsking, true);
  TDocOpeningOptions options;
  options.FileName = file;
  if (!LoadDocument(target, options, services)) return nullptr;
  return doc;
}

// The plain text of a paragraph (record characters as "<code>").
inline std::string ParText(const TDoc& doc, int32_t index) {
  const TPar* par = doc.ParAt(index);
  std::string text;
  for (int32_t i = 0; par && i < par->CharCount(); ++i) {
    const uint8_t code = par->CharCodes().Data()[i];
    text += code >= 32 ? std::string(1, static_cast<char>(code)) : "<" + std::to_string(code) + ">";
  }
  return text;
}

inline std::string MainText(const TDoc& doc) {
  std::string text;
  for (int32_t p = doc.StoryStart(stMain); p <= doc.StoryEnd(stMain); ++p) text += ParText(doc, p) + "\n";
  return text;
}

// ---- the serialised model

class TModelWriter {
public:
  void Int(int64_t value) { Out += std::to_string(value) + ","; }
  void Bytes(const void* data, size_t size) {
    static const char* hex = "0123456789abcdef";
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) {
      Out += hex[p[i] >> 4];
      Out += hex[p[i] & 15];
    }
    Out += ";";
  }
  void Text(const std::string& text) { Bytes(text.data(), text.size()); }
  void Tag(const char* tag) { Out += tag; }
  std::string Out;
};

inline void WriteRow(TModelWriter& w, const TTableRow& row) {
  w.Tag("row:");
  w.Int(row.CantSplit), w.Int(row.HeaderRow), w.Int(row.Alignment), w.Int(row.LeftEdge), w.Int(row.RowHeight);
  w.Int(row.PreferredWidth);
  w.Bytes(row.CellMargins, sizeof(row.CellMargins));
  w.Int(row.Background), w.Int(row.CellCount);
  for (int c = 0; c < row.UsedCells(); ++c) {
    const TTableCell& cell = row.Cells[c];
    w.Int(cell.RightBoundary), w.Int(cell.RelativeWidth), w.Int(cell.VerticalAlignment), w.Int(cell.MergeStart);
    w.Int(cell.Merged), w.Int(cell.Background);
    for (const TTableBorder& border : cell.Borders) w.Int(border.Width), w.Int(border.Style), w.Int(border.Color);
  }
}

// A paragraph's content in normalised form: the characters with the records that stand for
// them, the attribute state wherever it changes at a character (slots in order), and the range
// markers where they stand. Redundant or reordered attribute records do not show.
inline void WriteParagraph(TModelWriter& w, const TPar& par) {
  w.Tag("par:");
  w.Bytes(par.Format.Get().Slots, sizeof(par.Format.Get().Slots));
  TCharFormat state = DefaultCharAttrs;
  TCharFormat written = DefaultCharAttrs;
  auto character = [&] {
    for (int slot = 0; slot < kCharSlotCount; ++slot)
      if (state[slot] != written[slot]) {
        w.Tag("a"), w.Int(slot), w.Int(state[slot]);
        written[slot] = state[slot];
      }
  };
  TStreamWalker walker(par.Stream);
  TStreamItem item;
  while (walker.Next(item)) {
    if (item.Kind == TStreamItemKind::Text) {
      for (int32_t k = 0; k < item.Length; ++k) {
        character();
        w.Out += static_cast<char>(par.Stream.Data()[item.Offset + k]);
      }
      continue;
    }
    if (IsAttrCode(item.Code)) {
      state[item.Code] = item.Value;
      continue;
    }
    if (IsMarkerCode(item.Code)) {
      w.Tag("m"), w.Int(item.Code), w.Int(item.Value);
      continue;
    }
    character();
    w.Tag("r"), w.Int(item.Code), w.Int(item.Value);
    if (item.Code == rcRowEnd)
      if (const TTableRow* row = TableRowFromHandle(static_cast<uint32_t>(item.Value))) WriteRow(w, *row);
  }
  if (walker.Damaged()) w.Tag("DAMAGED");
  w.Tag("\n");
}

inline std::string SerializeModel(const TDoc& doc) {
  TModelWriter w;
  w.Tag("stories:");
  for (int s = 0; s < kStoryCount; ++s) w.Int(doc.StoryCount(s));
  for (int32_t p = 0; p < doc.ParCount(); ++p) WriteParagraph(w, *doc.ParAt(p));
  w.Tag("sections:");
  for (int32_t s = 0; s < doc.SectionCount(); ++s) {
    const TSection& section = *doc.SectionAt(s);
    w.Int(section.Handle);
    w.Bytes(&section.Format, sizeof(section.Format));
    const TPageParams& page = section.Page;
    for (int32_t v : {page.Width, page.Height, page.Landscape, page.Left, page.Right, page.Top, page.Bottom,
                      page.HeaderDistance, page.FooterDistance})
      w.Int(v);
    w.Int(page.MirrorMargins), w.Int(page.DiffOddEven), w.Int(page.DiffFirstPage), w.Int(page.SuppressEndnotes);
    for (const TField* slot : section.HeaderFooter) w.Int(slot ? slot->Handle : 0);
    w.Int(section.PageNumberFormat), w.Int(section.PageNumberRestart);
    for (const TNoteOptions* notes : {&section.Footnotes, &section.Endnotes})
      w.Int(notes->Position), w.Int(notes->NumberFormat), w.Int(notes->FirstNumber), w.Int(notes->Restart);
    w.Tag("\n");
  }
  w.Tag("fields:");
  std::vector<const TField*> fields;
  for (int32_t i = 0; i < doc.FieldCount(); ++i) fields.push_back(doc.FieldAt(i));
  std::sort(fields.begin(), fields.end(), [](const TField* a, const TField* b) { return a->Handle < b->Handle; });
  for (const TField* field : fields) {
    w.Int(field->Handle), w.Int(field->Type), w.Int(field->Kind), w.Text(field->Text), w.Int(field->Endnote);
  }
  w.Tag("\nlists:");
  for (int32_t i = 0; i < doc.ListCount(); ++i) {
    const TAutoList& list = *doc.ListAt(i);
    w.Int(list.Handle), w.Int(list.Type);
    for (const TListLevel& level : list.Levels) {
      w.Int(level.StartValue), w.Int(level.NumberFormat), w.Bytes(&level.CharFormat, sizeof(level.CharFormat));
      w.Bytes(&level.ParFormat, sizeof(level.ParFormat)), w.Int(level.Alignment);
      w.Bytes(level.LevelText.data(), level.LevelText.size() * 2), w.Int(level.Follow);
    }
  }
  w.Tag("\nstyles:");
  const TStyleList& styles = doc.Styles();
  for (int32_t i = 0; i < styles.Count(); ++i) {
    const TStyle& style = *styles[i];
    w.Text(style.Name), w.Int(style.BasedOn), w.Int(style.NextStyle);
    w.Bytes(&style.CharFormat, sizeof(style.CharFormat)), w.Bytes(&style.ParFormat, sizeof(style.ParFormat));
  }
  w.Tag("\noptions:");
  w.Int(doc.DefaultTabWidth), w.Int(doc.AutoHyphenation), w.Int(doc.HyphenationZone), w.Int(doc.ConsecutiveHyphens);
  w.Bytes(&doc.DefaultAttrs, sizeof(doc.DefaultAttrs)), w.Bytes(doc.NoteRefFormats, sizeof(doc.NoteRefFormats));
  for (int32_t i = 0; i < doc.ObjectCount(); ++i) {
    const TDocObject& object = *doc.ObjectAt(i);
    w.Int(object.Handle), w.Int(object.Width), w.Int(object.Height), w.Int(object.HScale), w.Int(object.VScale);
  }
  return w.Out;
}

// The first line where two serialised models differ, for failure messages.
inline std::string FirstDifference(const std::string& a, const std::string& b) {
  size_t at = 0;
  while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
  const size_t begin = a.rfind('\n', at) == std::string::npos ? 0 : a.rfind('\n', at) + 1;
  return "expected: " + a.substr(begin, std::min<size_t>(300, a.size() - begin)) +
         "\n  actual: " + b.substr(begin, std::min<size_t>(300, b.size() - begin));
}

}  // namespace edittest

#include "editing/EditDispatcher.h"
#include "editing/EditingHost.h"
#include "editing/InsDelOperation.h"
#include "editing/UndoHistory.h"

namespace edittest {

// Puts a test routine in place of an action's for the life of the object.
class TScopedEditAction {
public:
  template <class Args>
  TScopedEditAction(Args*, std::function<void(TDoc&, Args&)> routine) : FAction(Args::Action), FSaved(*EditAction(Args::Action)) {
    RegisterEditAction<Args>(std::move(routine));
  }
  ~TScopedEditAction() { RegisterEditActionRoutines(FAction, FSaved.Routine, FSaved.FollowUp, FSaved.AfterAction); }
  TScopedEditAction(const TScopedEditAction&) = delete;
  TScopedEditAction& operator=(const TScopedEditAction&) = delete;

private:
  uint8_t FAction;
  TEditAction FSaved;
};

// Inserts plain text at the caret as one recorded insertion and leaves the caret behind it.
inline void InsertAtCaret(TDoc& doc, const std::string& text) {
  auto op = TInsDelOperation::ForInsertion(doc, doc.Edit.Caret, reinterpret_cast<const uint8_t*>(text.data()),
                                           static_cast<int32_t>(text.size()));
  ASSERT_TRUE(op);
  op->Undo();
  AddSubOperation(doc, std::move(op));
  doc.Edit.Caret.Char += static_cast<int32_t>(text.size());
  TPostActions& post = GetPostActions(doc);
  post.Caret = doc.Edit.Caret;
  post.Selection.SetRange(doc.Edit.Caret.Par, doc.Edit.Caret.Char, doc.Edit.Caret.Par, doc.Edit.Caret.Char);
}

// Deletes the character before the caret as one recorded deletion.
inline void DeleteBeforeCaret(TDoc& doc) {
  TDocRange range;
  MakeDocRange(doc.Edit.Caret.Par, doc.Edit.Caret.Char - 1, doc.Edit.Caret.Par, doc.Edit.Caret.Char, range);
  auto op = TInsDelOperation::ForDeletion(doc, range);
  op->Undo();
  AddSubOperation(doc, std::move(op));
  --doc.Edit.Caret.Char;
  TPostActions& post = GetPostActions(doc);
  post.Caret = doc.Edit.Caret;
  post.Selection.SetRange(doc.Edit.Caret.Par, doc.Edit.Caret.Char, doc.Edit.Caret.Par, doc.Edit.Caret.Char);
}

// Typing through the dispatcher as the document window does it: action 13, then the typed
// marks on the newest history entry.
class TTyping {
public:
  TTyping()
      : FAction(static_cast<TTypeTextArgs*>(nullptr), std::function<void(TDoc&, TTypeTextArgs&)>([](TDoc& doc, TTypeTextArgs& args) {
                  std::string text;
                  for (char16_t c : args.Text) text += static_cast<char>(c);
                  InsertAtCaret(doc, text);
                })) {}
  void Key(TDoc& doc, char c) {
    TTypeTextArgs args;
    args.Text = std::u16string(1, static_cast<char16_t>(c));
    const int32_t before = doc.Edit.LastDoneIndex;
    ExecuteCommand(doc, args);
    if (doc.Edit.LastDoneIndex == before + 1) {
      TOperation& newest = *UndoHistory(doc).Operations.back();
      (c == ' ' ? newest.TypedSpace : newest.TypedChar) = 1;
    }
  }
  void Keys(TDoc& doc, const std::string& keys) {
    for (char c : keys) Key(doc, c);
  }

private:
  TScopedEditAction FAction;
};

// Counts the undo steps back to the start of the history.
inline int UndoSteps(TDoc& doc) {
  int steps = 0;
  while (CanUndo(doc) && steps < 1000) {
    Undo(doc);
    ++steps;
  }
  return steps;
}

// A random position in the main text (not behind a paragraph's last character).
inline TDocPos RandomPos(TDoc& doc, std::mt19937& random) {
  const int32_t par = std::uniform_int_distribution<int32_t>(doc.StoryStart(stMain), doc.StoryEnd(stMain))(random);
  const int32_t chars = doc.ParAt(par)->CharCount();
  return TDocPos{par, std::uniform_int_distribution<int32_t>(0, std::max(chars - 1, 0))(random), 0, 0};
}

// A random caret, or a random range over at most maxSpan paragraph breaks (a longer one becomes
// a caret at its start).
inline void SelectRandom(TDoc& doc, std::mt19937& random, bool range, int32_t maxSpan) {
  TDocPos a = RandomPos(doc, random);
  TDocPos b = range ? RandomPos(doc, random) : a;
  if (ComparePositions(b, a) < 0) std::swap(a, b);
  if (b.Par - a.Par > maxSpan) b = a;
  doc.Edit.Caret = b;
  doc.Edit.Selection.SetRange(a.Par, a.Char, b.Par, b.Char);
}

}  // namespace edittest

// ---- windowless documents built paragraph by paragraph
// Documents for the editing tests: windowless ones built paragraph by paragraph, table rows and
// note references in them, and the options the queries read, put back after each test.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/CharClasses.h"
#include "core/Options.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/DocHost.h"
#include "document/FormatDefaults.h"
#include "document/Par.h"
#include "document/TableRow.h"
#include "document/view/DocWindowFactory.h"
#include "tests/document/ViewTestSupport.h"

namespace editingtest {

class EditingTest : public testing::Test {
protected:
  static void SetUpTestSuite() { BuildCharClasses(false); }
  void SetUp() override { SavedOptions = Options(); }
  void TearDown() override {
    Shown.reset();
    Doc.reset();
    Options() = SavedOptions;
  }

  // A document whose paragraphs hold the texts, each ended by a paragraph mark; unless
  // windowless, shown in a fixed window through a view of its own.
  void MakeDoc(const std::vector<std::string>& texts, bool windowless = true) {
    Shown.reset();
    Doc = std::make_unique<TDoc>(windowless);
    OpenDocWindow(*Doc);
    if (!windowless) Shown = std::make_unique<doctest::ShownDoc>(*Doc);
    for (size_t k = 0; k < texts.size(); ++k) {
      TPar* par = k == 0 ? Doc->ParAt(0) : Doc->AppendPar(stMain, DefaultParFormat);
      if (k == 0) par->DeleteStream(0, par->Stream.Size());
      if (!texts[k].empty()) {
        ASSERT_TRUE(par->AppendText(texts[k]));
      }
      ASSERT_TRUE(par->AppendRecord(rcSpecialChar, ccParMark));
    }
  }

  // A paragraph of the story appended: a language record, the text and a paragraph mark.
  TPar* AddPar(const std::string& text, int32_t language = 0, int32_t story = stMain) {
    TPar* par = Doc->AppendPar(story, DefaultParFormat);
    if (language) par->AppendRecord(csLanguage, language);
    if (!text.empty()) par->AppendText(text);
    par->AppendRecord(rcSpecialChar, ccParMark);
    return par;
  }

  // Replaces the content of paragraph index by a language record, the text and a paragraph mark.
  void SetPar(int32_t index, const std::string& text, int32_t language) {
    TPar* par = Doc->ParAt(index);
    par->DeleteStream(0, par->Stream.Size());
    if (language) par->AppendRecord(csLanguage, language);
    par->AppendText(text);
    par->AppendRecord(rcSpecialChar, ccParMark);
  }

  // One table row appended to the main text: a paragraph per cell ("c0", "c1" ... and an
  // end-of-cell mark) and the row-end paragraph; the cells' right boundaries are given.
  TTableRow* AddRow(const std::vector<int32_t>& bounds, const std::vector<std::string>& texts = {}) {
    TTableRow* row = Doc->NewTableRow();
    row->CellCount = static_cast<int32_t>(bounds.size());
    for (size_t k = 0; k < bounds.size(); ++k) {
      row->Cells[k].RightBoundary = bounds[k];
      TPar* cell = Doc->AppendPar(stMain, TableCellParFormat);
      cell->AppendText(k < texts.size() ? texts[k] : "c" + std::to_string(k));
      cell->AppendRecord(rcCellEnd, 0);
    }
    TPar* end = Doc->AppendPar(stMain, TableCellParFormat);
    end->AppendRecord(rcRowEnd, static_cast<int32_t>(row->Handle));
    Doc->ClearTableIndex();
    return row;
  }

  static TDocPos Pos(int32_t par, int32_t ch) { return TDocPos{par, ch, 0, 0}; }

  std::unique_ptr<TDoc> Doc;
  // The window and view of a document made with one; freed before the document.
  std::unique_ptr<doctest::ShownDoc> Shown;
  TOptions SavedOptions;
};

}  // namespace editingtest
