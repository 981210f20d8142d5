// Refreshing the toolbars: the pressed, mixed and enabled states of every control of the built-in
// toolbars and the boxes' texts, with the caret in a table of a 500-page document. The main
// window does this at every idle pass after a change, so it must stay well under 2 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "../BenchServices.h"
#include "BenchApplication.h"
#include "core/MessageServices.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/FormatDefaults.h"
#include "document/Par.h"
#include "editing/UndoHistory.h"
#include "files/DocLoadTarget.h"
#include "files/DocOpening.h"
#include "shell/CommandDispatcher.h"
#include "shell/CommandManager.h"
#include "tests/support/NoProgramEnvironment.h"
#include "shell/ui/ToolbarManager.h"
#include "tests/support/ScriptedStateSource.h"
#include "tests/support/ScriptedToolbarHost.h"

namespace {

const char kText[] =
    "The toolbars follow the caret: every button asks the command manager for its state and whether "
    "its command may run now. ";

// The table of the corpus file, then about 500 pages of plain paragraphs.
void BuildDocument(TDoc& doc) {
  TSilentLoadUi ui;
  TLoadServices services;
  services.Ui = &ui;
  TDocLoadTarget target(doc);
  TDocOpeningOptions options;
  // A work tree may sit deeper below the shared folder than the main checkout.
  for (const char* up : {"/..", "/../..", "/../../.."}) {
    const std::string candidate = std::string(QUILLORA_SOURCE_DIR) + up + "/shared/corpus/rtf/table_simple.rtf";
    if (std::filesystem::exists(candidate)) options.FileName = candidate;
  }
  if (!LoadDocument(target, options, services)) std::abort();
  std::string text;
  for (int i = 0; i < 4; ++i) text += kText;
  for (int32_t p = 0; p < 3750; ++p) {  // about 7.5 paragraphs a page
    TPar* par = doc.AppendPar(stMain, DefaultParFormat);
    par->AppendText(text);
    par->AppendRecord(rcSpecialChar, ccParMark);
  }
  doc.ReformatAllPars();
  doc.Paginate(0, TDoc::kPaginateAll);
  for (int32_t p = 0; p < doc.StoryCount(stMain); ++p)
    if (doc.ParAt(p)->Format[psInTable] != 0) {
      doc.Edit.Caret = TDocPos{p, 1, 0, 0};
      break;
    }
}

void BM_UpdateToolbarStates(benchmark::State& state) {
  EnsureServices();
  EnsureApplication();

  TDoc doc(false);
  BuildDocument(doc);
  // What the command states read of the document, as the program answers them.
  testsupport::TScriptedStateSource states;
  states.Doc = &doc;
  states.FromDocument = true;
  TNoProgramEnvironment answers;
  answers.FromEditing = true;
  answers.OpenDocs = 1;
  CommandManager().SetStateSource(&states);
  TCommandDispatcher dispatcher;
  dispatcher.SetEnvironment(&answers);
  CommandManager().SetExecutor(&dispatcher);
  testsupport::TScriptedToolbarHost host;
  QWidget window;
  window.resize(1400, 300);
  auto* area = new QWidget(&window);
  area->resize(1400, 0);
  {
    TToolbarManager toolbars(dispatcher, *area, host);
    toolbars.LoadSettings(nullptr);
    toolbars.BuildToolbars();
    for (auto _ : state) toolbars.UpdateStates();
    state.counters["pages"] = doc.PageCount();
    state.counters["in_table"] = doc.ParAt(doc.Edit.Caret.Par)->Format[psInTable];
  }
  CommandManager().SetExecutor(nullptr);
  CommandManager().SetStateSource(nullptr);
}
BENCHMARK(BM_UpdateToolbarStates)->Unit(benchmark::kMicrosecond);

}  // namespace
