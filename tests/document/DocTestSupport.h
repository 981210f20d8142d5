#pragma once
// Fakes of what documents ask of the window, the dispatcher and the picture readers, and small
// builders of document content, shared by the document-object tests.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/DocHost.h"
#include "document/DocObject.h"
#include "document/FormatDefaults.h"
#include "document/Par.h"
#include "document/PictureServices.h"
#include "support/ScriptedPictureServices.h"

namespace doctest {

class FakeHost : public TDocHost {
public:
  AnsiString UserName() const override { return User; }
  bool ApplicationEnding() const override { return Ending; }
  void ForgetDocument(TDoc& doc) override { Forgotten.push_back(doc.SerialNumber()); }
  void EnterSensitiveOperation(TDoc&) override { ++Sensitive; }
  void LeaveSensitiveOperation() override { --Sensitive; }
  void ForEachOpenDoc(const std::function<void(TDoc&)>& fn) override {
    for (TDoc* doc : OpenDocs) fn(*doc);
  }
  bool IsDocOpen(const std::string& fileName) const override { return OpenNames.count(fileName) > 0; }
  std::string DocumentsFolder() const override { return "/docs/"; }
  int32_t NewDocCounter() const override { return Counter; }
  void SetNewDocCounter(int32_t value) override { Counter = value; }
  std::string FormatExtension(int32_t formatId) const override { return formatId == 6 ? "txt" : "rtf"; }
  bool IsInTemplatesFolder(const std::string& fileName) const override {
    return fileName.rfind("/templates/", 0) == 0;
  }
  void StoreWritingRecord(const std::string& fileName, int32_t seconds, int32_t typed, int32_t day) override {
    Records.push_back({fileName, seconds, typed, day});
  }
  uint32_t TickCount() const override { return Tick; }
  bool PicturePlaceholders() const override { return Placeholders; }
  int32_t NewDocViewMode() const override { return ViewMode; }
  void SetNewDocViewMode(int32_t mode) override { ViewMode = mode; }
  void PrintPreviewZoom(int32_t& percent, int32_t& mode) const override {
    percent = PreviewZoom;
    mode = PreviewMode;
  }
  void SetPrintPreviewZoom(int32_t percent, int32_t mode) override {
    PreviewZoom = percent;
    PreviewMode = mode;
  }
  void InvalidateCommandStates() override { ++CommandStateRefreshes; }
  // The emergency path is recorded: the messages and the last document that failed.
  void SensitiveOperationFailed(TDoc& doc, const std::string& message) override {
    Failures.push_back(message);
    FailedDoc = &doc;
  }
  bool IsActiveDoc(const TDoc& doc) const override { return !Active || &doc == *Active; }
  TDoc* SyncScrollPartner(const TDoc& doc) const override {
    if (&doc == SideBySide[0]) return SideBySide[1];
    if (&doc == SideBySide[1]) return SideBySide[0];
    return nullptr;
  }
  bool PagelessDisplay() const override { return Pageless; }

  struct Record {
    std::string file;
    int32_t seconds, typed, day;
  };
  AnsiString User = "Ann Author";
  bool Ending = false;
  std::vector<int32_t> Forgotten;
  int Sensitive = 0;
  std::vector<TDoc*> OpenDocs;
  std::set<std::string> OpenNames;
  int32_t Counter = 1;
  std::vector<Record> Records;
  uint32_t Tick = 0;
  bool Placeholders = false;
  int32_t ViewMode = 0;
  int32_t PreviewZoom = 75, PreviewMode = 0;
  int CommandStateRefreshes = 0;
  std::vector<std::string> Failures;
  TDoc* FailedDoc = nullptr;
  // Unset: every document is the active one; set: that one only (nullptr: none).
  std::optional<const TDoc*> Active;
  // Two documents side by side with synchronised scrolling.
  TDoc* SideBySide[2] = {nullptr, nullptr};
  bool Pageless = false;
};

// Pages given by the test: each page shows text of the paragraphs in its range.
class FakeLayout : public TDocLayout {
public:
  struct Page {
    TSection* Section;
    int32_t First, Last;
    int32_t Left = -1;  // arranged left edge; -1: not arranged
  };
  explicit FakeLayout(std::vector<Page>* pages) : Pages(pages) {}
  int32_t PageCount() const override { return static_cast<int32_t>(Pages->size()); }
  TSection* PageSection(int32_t page) const override { return (*Pages)[static_cast<size_t>(page)].Section; }
  bool PageHasTextIn(int32_t page, int32_t first, int32_t last) const override {
    const Page& p = (*Pages)[static_cast<size_t>(page)];
    return p.First <= last && first <= p.Last;
  }
  bool PageLeft(int32_t page, int32_t& x) const override {
    x = (*Pages)[static_cast<size_t>(page)].Left;
    return x >= 0;
  }
  void LayOut(const TViewFollow& follow) override {
    ++*LayOuts;
    if (Follows) Follows->push_back(follow);
  }
  std::vector<Page>* Pages;
  int* LayOuts = nullptr;
  std::vector<TViewFollow>* Follows = nullptr;
};

class FakeLayoutFactory : public TDocLayoutFactory {
public:
  std::unique_ptr<TDocLayout> CreateDocLayout(TDoc&) override {
    auto layout = std::make_unique<FakeLayout>(&Pages);
    layout->LayOuts = &LayOuts;
    layout->Follows = &Follows;
    return layout;
  }
  std::vector<FakeLayout::Page> Pages;
  int LayOuts = 0;
  // How far each layout run asked the views to follow it.
  std::vector<TViewFollow> Follows;
};

// Registers fakes for a test's lifetime and puts the built-in answers back afterwards.
class ScopedDocServices {
public:
  ScopedDocServices(TDocHost* host, TDocLayoutFactory* layouts = nullptr, const TPictureServices* pictures = nullptr) {
    RegisterDocHost(host);
    RegisterDocLayoutFactory(layouts);
    RegisterPictureServices(pictures);
  }
  ~ScopedDocServices() {
    RegisterPictureServices(nullptr);
    RegisterDocLayoutFactory(nullptr);
    RegisterDocHost(nullptr);
  }
};

// Registers a host for a scope: the host is gone again before the fixture frees its documents,
// even when an assertion leaves the test early. Declare it after the host it registers.
class ScopedDocHost {
public:
  explicit ScopedDocHost(TDocHost* host) { RegisterDocHost(host); }
  ~ScopedDocHost() { RegisterDocHost(nullptr); }
  ScopedDocHost(const ScopedDocHost&) = delete;
  ScopedDocHost& operator=(const ScopedDocHost&) = delete;
};

// Appends records and characters to a paragraph.
inline void AddText(TPar& par, const std::string& text) { ASSERT_TRUE(par.AppendText(text)); }
inline void AddRecord(TPar& par, uint8_t code, int32_t value) { ASSERT_TRUE(par.AppendRecord(code, value)); }
inline void AddParMark(TPar& par) { AddRecord(par, rcSpecialChar, ccParMark); }

// Fills a paragraph: text and a paragraph mark.
inline TPar* TextPar(TDoc& doc, int32_t story, const std::string& text, const TParFormat& format = DefaultParFormat) {
  TPar* par = doc.AppendPar(story, format);
  if (!text.empty()) par->AppendText(text);
  par->AppendRecord(rcSpecialChar, ccParMark);
  return par;
}

}  // namespace doctest

#include "document/TableRow.h"

namespace doctest {

// Appends one table row to a story: a paragraph per cell (text and an end-of-cell mark) and the
// row-end paragraph; the row's right boundaries are given.
inline TTableRow* AppendTableRow(TDoc& doc, int32_t story, const std::vector<int32_t>& bounds,
                                 int32_t leftEdge = 0) {
  TTableRow* row = doc.NewTableRow();
  row->LeftEdge = leftEdge;
  row->CellCount = static_cast<int32_t>(bounds.size());
  for (size_t k = 0; k < bounds.size(); ++k) {
    row->Cells[k].RightBoundary = bounds[k];
    TPar* cell = doc.AppendPar(story, TableCellParFormat);
    cell->AppendText("c" + std::to_string(k));
    cell->AppendRecord(rcCellEnd, 0);
  }
  TPar* end = doc.AppendPar(story, TableCellParFormat);
  end->AppendRecord(rcRowEnd, static_cast<int32_t>(row->Handle));
  return row;
}

}  // namespace doctest
