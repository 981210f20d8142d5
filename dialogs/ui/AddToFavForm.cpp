/*
 * Lets the user pick a favourites folder from a list and hands back its relative path. The form
 * fills the list and shows it, while ChooseFavoriteFolder runs the form and turns the selected row
 * into an entry of folders.
 */
#include "dialogs/ui/AddToFavForm.h"

#include <QLabel>
#include <QListWidget>

#include "core/Messages.h"
#include "core/Options.h"
#include "core/ui/DlgButtons.h"
#include "dialogs/FavoriteFolders.h"

TAddToFavFrm::TAddToFavFrm(QWidget* parent, const std::filesystem::path& favorites,
                           const std::vector<AnsiString>& folders, const AnsiString& last)
    : TStdDlgForm(parent, 317, 241) {
  setWindowTitle(QStringLiteral("Add to Favorites"));
  Position = TFormPosition::poScreenCenter;
  auto* caption = new QLabel(QStringLiteral("Choose a &folder:"), this);
  caption->setGeometry(8, 6, 300, 18);
  LstBx = new QListWidget(this);
  LstBx->setGeometry(8, 26, 301, 170);
  caption->setBuddy(LstBx);
  for (const AnsiString& line : FavoriteFolderLines(favorites, folders)) LstBx->addItem(QString::fromStdString(line));
  LstBx->setCurrentRow(FavoriteFolderLine(folders, last));
  // Double-clicking presses OK, so both ways of choosing close the dialog along the same path.
  connect(LstBx, &QListWidget::itemDoubleClicked, this, [this] { DlgButtons()->Buttons[dbkOK]->Click(); });
  LstBx->setFocus();
}

bool ChooseFavoriteFolder(const std::filesystem::path& favorites, const std::vector<AnsiString>& folders,
                          AnsiString& chosen) {
  // A reference into the options: the assignment below also stores the choice, and the next run
  // starts on it.
  AnsiString& last = Options().Internal.LastFavSubfolder;
  TAddToFavFrm form(MainFormWidget(), favorites, folders, last);
  if (form.ShowModal() != mrOk) return false;
  const int row = form.LstBx->currentRow();
  // The row is -1 when nothing is selected; chosen and last then stay unchanged.
  if (row < 0 || row >= static_cast<int>(folders.size())) return false;
  chosen = last = folders[static_cast<size_t>(row)];
  return true;
}
