#pragma once
// The command environment of the tests of single command families: the documents answer for
// themselves through the document dispatcher (TDocCommandEnvironment); the main window, the
// panels and the clipboard answer "none", as before the program gives its own.
#include "shell/documents/DocCommandEnvironment.h"
#include "support/NoProgramEnvironment.h"

namespace testsupport {

class TDocumentsOnlyEnvironment : public TNoMainWindowAnswers<TDocCommandEnvironment> {};

}  // namespace testsupport
