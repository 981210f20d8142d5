#pragma once
// The language chooser: the recently used languages first (a double line under the last of
// them), then, when offered, "no language", then every language the system knows; the language
// given is selected. Each line is drawn by the language list's own drawing (the spellcheck
// picture before languages with a spellchecker).
#include <cstdint>
#include <vector>

#include "core/ui/Forms.h"

class QAbstractItemDelegate;
class QListWidget;

// One line of a language list: its language and whether a separator follows it (after the last
// recently used language).
struct TLanguageLine {
  uint32_t Language;
  bool Separator;
};
// The recently used languages, "no language" (1024) when offered, then every language known.
std::vector<TLanguageLine> LanguageLines(bool offerNoLanguage);
// Draws the lines of a list or combo box whose items hold the language (Qt::UserRole) and the
// separator flag (kLangSeparatorRole).
QAbstractItemDelegate* NewLangItemDelegate(QObject* parent);
inline constexpr int kLangSeparatorRole = Qt::UserRole + 1;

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
