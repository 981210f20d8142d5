#pragma once
// The clip chooser's pop-up: a frameless tool-tip window on the information colour with its
// label, the list (which never takes the focus) and the preview button, shown without activation
// just below the typed key, or above its line near the bottom of the main screen.
#include <QPixmap>
#include <QWidget>

#include <cstdint>

#include <functional>
#include <string>

class QLabel;
class QListWidget;
class QToolButton;
class TClipChooser;

class TClipChooserForm : public QWidget {
public:
  TClipChooserForm();
  // Shows or refreshes what the chooser lists, below the caret (its bottom-left on the screen).
  // An inactive chooser hides the pop-up.
  void ShowChooser(const TClipChooser& chooser, QPoint caretBottomLeft, int caretHeight, bool thumbnailsOption);
  QLabel& Label() const { return *FLabel; }
  QListWidget& List() const { return *FList; }
  QToolButton& PreviewButton() const { return *FPreview; }
  // The preview button's click with the highlighted clip (the program's clip preview).
  std::function<void(const std::string&)> Preview;
  // The 16-pixel toolbar picture of an id: folders show 1000001040 ("Symbols"), 1000001020
  // ("Images") or 1000001000 beside their names. Unset: folders show their names alone.
  std::function<QPixmap(int32_t id)> ToolbarPicture;

private:
  QLabel* FLabel;
  QListWidget* FList;
  QToolButton* FPreview;
};
