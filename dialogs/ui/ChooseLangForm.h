#pragma once
// The language chooser: the recently used languages first (a double line under the last of
// them), then, when offered, "no language", then every language the system knows; the language
// given is selected. Each line is drawn by the language list's own drawing (the spellcheck
// picture before languages with a spellchecker).
#include <cstdint>
#include <vector>

#include "core/ui/Forms.h"
#include "dialogs/ChooseLangModel.h"

class QAbstractItemDelegate;
class QListWidget;

// Draws the lines of a list or combo box whose items hold the language (Qt::UserRole) and the
// separator flag (kLangSeparatorRole).
QAbstractItemDelegate* NewLangItemDelegate(QObject* parent);
inline constexpr int kLangSeparatorRole = Qt::UserRole + 1;

class TChooseLangForm : public TStdDlgForm {
  Q_OBJECT
public:
  TChooseLangForm(QWidget* parent, int32_t initial, uint8_t flags);

  TChooseLangModel& Model() { return FModel; }
  // The selected line's language; kUndefined when none is selected.
  int32_t Chosen() const { return FModel.Chosen(); }

  QListWidget* LangLstBx;

private:
  TChooseLangModel FModel;
};

// Runs the chooser under the caption (and the caller's help topic, 0 none) on language; on OK
// the choice moves to the front of the recently used languages, and true is answered when it
// differs from the language given (or with clReportSame), language then holding it.
bool ChooseLanguage(int32_t& language, uint8_t flags, const char* caption, int32_t helpTopic = 0);
