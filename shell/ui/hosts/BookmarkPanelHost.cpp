#include "shell/ui/hosts/BookmarkPanelHost.h"

#include "dialogs/ui/StrEditForm.h"
#include "shell/ui/BookmarkListBox.h"
#include "shell/ui/MainFormToolbarHost.h"

namespace {

// Rows a list not shown yet counts with.
constexpr int32_t kUnshownRows = 10;

}  // namespace

int32_t TShellBookmarkPanelHost::VisibleRows() { return List && List->isVisible() ? List->VisibleRows() : kUnshownRows; }

bool TShellBookmarkPanelHost::AskString(const char* caption, AnsiString& text, int maxLength,
                                        const std::function<bool(const AnsiString&)>& validate) {
  return EditString(text, caption, maxLength, validate);
}

void TShellBookmarkPanelHost::FocusBoard() {
  // The list empties and goes grey: its page of the side panel keeps the focus.
  QWidget* sheet = List ? List->parentWidget() : nullptr;
  if (!sheet) return;
  if (sheet->focusPolicy() == Qt::NoFocus) sheet->setFocusPolicy(Qt::ClickFocus);
  sheet->setFocus();
}

void TShellBookmarkPanelHost::FocusDocument() { FFocus.FocusDocument(); }
