#pragma once
// "Default Language": whether new text of the document is associated with a language, and which;
// its "&Default..." button offers the choice to the default template.
#include <cstdint>
#include <functional>

#include "core/ui/Forms.h"

class QCheckBox;
class QComboBox;
class QPushButton;

// The value that stands for no language (the "<none>" line, no proofing).
inline constexpr int32_t kNoDefaultLanguage = 1024;

class TDefLangForm : public TStdDlgForm {
  Q_OBJECT
public:
  // language: the document's default language, kUndefined when it has none; userLanguage is
  // selected then.
  TDefLangForm(QWidget* parent, int32_t language, int32_t userLanguage);

  QCheckBox* DefLangChkBx;
  QComboBox* LangCmbBx;
  QPushButton* DefaultBtn;

  // The selected language while the box is checked, else kNoDefaultLanguage.
  int32_t Chosen() const;

  std::function<void(int32_t language)> OnDefault;
};

// Runs the dialog on the document's language; on OK language holds the choice, which (when it is
// a language) moves to the front of the recently used languages.
bool EditDefaultLanguage(int32_t& language, std::function<void(int32_t language)> onDefault);
