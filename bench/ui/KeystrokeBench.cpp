// One keystroke in the middle of a long document shown in its window: the key event reaches the
// window's surface, the character goes in through the edit dispatcher with its post-edit work
// (the changed lines laid out again, repagination from their page, the caret placed) and the
// window paints what changed into its surface. Its cost must not grow with the document's
// length. The typed characters are taken out again every 64 keys, untimed, so that the
// paragraph keeps its length.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>

#include <string>

#include "../BenchServices.h"
#include "BenchApplication.h"
#include "WindowedDocument.h"
#include "document/Doc.h"
#include "document/DocHost.h"
#include "document/Par.h"
#include "document/view/DocWindowFactory.h"
#include "editing/CaretMoves.h"
#include "editing/EditActionArgs.h"
#include "editing/EditDispatcher.h"
#include "editing/EditingStartUp.h"
#include "tests/support/RecordingWindowShell.h"
#include "window/DocFormServices.h"
#include "window/ui/DocFormPlacement.h"
#include "window/ui/DocFormWidget.h"

namespace {

const char kText[] =
    "A key typed in a long document costs what the lines it changed cost: the rest of the "
    "document is neither laid out nor painted again. ";

void SendKey(QWidget& surface, Qt::Key key, const QString& text) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(&surface, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QApplication::sendEvent(&surface, &release);
}

void BM_KeystrokeToRepaintedSurface(benchmark::State& state) {
  const TWindowBenchEnvironment environment;
  TDocFormWidget::SetCaretBlinking(false);
  {
    TWindowedDocument shown(static_cast<int32_t>(state.range(0)), kText);
    TDoc& doc = shown.Doc;
    TDocFormWidget& widget = *shown.Widget;
    const int32_t middle = shown.Middle;
    widget.FlushPaint();
    QWidget& surface = widget.Surface();
    const int32_t lengthBefore = doc.ParAt(middle)->CharCount();
    const QString letters = QStringLiteral("the quick brown fox jumps over a lazy dog ");
    int64_t typed = 0;
    for (auto _ : state) {
      const QChar letter = letters[static_cast<qsizetype>(typed % letters.size())];
      SendKey(surface, letter == u' ' ? Qt::Key_Space : static_cast<Qt::Key>(Qt::Key_A + (letter.unicode() - u'a')),
               QString(letter));
      widget.FlushPaint();
      if (++typed % 64 == 0) {
        state.PauseTiming();
        TDeleteRangeArgs args;
        args.End = doc.Edit.Caret;
        args.Start = doc.Edit.Caret;
        args.Start.Char -= 64;
        ExecuteCommand(doc, args);
        widget.FlushPaint();
        state.ResumeTiming();
      }
    }
    state.counters["pages"] = doc.PageCount();
    if (doc.ParAt(middle)->CharCount() != lengthBefore + typed % 64)
      state.SkipWithError("the typed keys did not reach the document");
  }
}
BENCHMARK(BM_KeystrokeToRepaintedSurface)
    ->Arg(50)
    ->Arg(400)
    ->Arg(5000)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
