#pragma once
// A document of typed pages, laid out whole and shown in its window inside an MDI area, the
// caret in the middle of its main story: what the window benchmarks measure a keystroke or a
// refresh against. The area outlives the document.
#include <QApplication>
#include <QMdiArea>

#include "../BenchServices.h"
#include "../TypedDocuments.h"
#include "BenchApplication.h"
#include "document/Doc.h"
#include "document/view/DocWindowFactory.h"
#include "editing/CaretMoves.h"
#include "editing/EditingStartUp.h"
#include "tests/support/RecordingWindowShell.h"
#include "window/DocFormServices.h"
#include "window/ui/DocFormPlacement.h"
#include "window/ui/DocFormWidget.h"

// What a window benchmark needs around its windows: the services, the application, editing
// started once per process, a window shell whose command manager runs no command meanwhile, and
// the window factory, registered for as long as it lives.
struct TWindowBenchEnvironment {
  TWindowBenchEnvironment() {
    EnsureServices();
    EnsureApplication();
    static const bool started = [] {
      StartEditing();
      return true;
    }();
    (void)started;
    RegisterWindowShell(&Shell);
    RegisterDocWindowFactory(&Windows);
  }
  ~TWindowBenchEnvironment() {
    RegisterDocWindowFactory(nullptr);
    RegisterWindowShell(nullptr);
  }
  TWindowBenchEnvironment(const TWindowBenchEnvironment&) = delete;
  TWindowBenchEnvironment& operator=(const TWindowBenchEnvironment&) = delete;

  testsupport::TRecordingWindowShell Shell;
  TDocFormFactory Windows;
};

struct TWindowedDocument {
  TWindowedDocument(int32_t pages, const char* sentence) {
    Area.resize(1000, 760);
    Area.show();
    OpenDocWindow(Doc);
    Doc.InitNew();
    BuildTypingPages(Doc, pages, sentence);
    Doc.ReformatAllPars();
    Doc.Paginate(0, TDoc::kPaginateAll);
    AddDocFormToArea(Area, Doc, true);
    Widget = DocFormWidgetOf(Doc);
    QApplication::processEvents();
    Middle = Doc.StoryCount(stMain) / 2;
    Doc.Edit.Selection.SetRange(Middle, 10, Middle, 10);
    SetCaretPos(Doc, TDocPos{Middle, 10, 0, 0}, 0);
    QApplication::processEvents();
  }

  QMdiArea Area;
  TDoc Doc{false};
  TDocFormWidget* Widget = nullptr;
  int32_t Middle = 0;  // the caret's paragraph
};
