#pragma once
// The language chooser: the recently used languages first (a double line under the last of
// them), then, when offered, "no language", then every language the system knows; the language
// given is selected. Each line is drawn by the language list's own drawing (the spellcheck
// picture before languages with a spellchecker).
#include <cstdint>

#include "core/ui/Forms.h"

class QListWidget;

// The chooser's flags.
enum TChooseLangFlag : uint8_t {
  clOfferNoLanguage = 1,  // the "no language" line (1024)
  clReportSame = 2,       // OK answers true even for the language given
};

class TChooseLangForm : public TStdDlgForm {
  Q_OBJECT
public:
  TChooseLangForm(QWidget* parent, int32_t initial, uint8_t flags);

  // The selected line's language; kUndefined when none is selected.
  int32_t Chosen() const;

  QListWidget* LangLstBx;
};

// Runs the chooser under the caption on language; on OK the choice moves to the front of the
// recently used languages, and true is answered when it differs from the language given (or with
// clReportSame), language then holding it.
bool ChooseLanguage(int32_t& language, uint8_t flags, const char* caption);
