#pragma once
// "Organize Favorites": the favourites folder, "&View...", "&Add Documents..." and
// "&Remove Obsolete" over TOrgFavModel.
#include "core/ui/Forms.h"
#include "shell/settings/OrgFavModel.h"

class QLineEdit;
class QPushButton;

class TOrgFavForm : public TFormEx {
  Q_OBJECT
public:
  TOrgFavForm(QWidget* parent, IOrgFavHost& host);

  QLineEdit* FldrEdt;
  QPushButton *ViewBtn, *AddBtn, *RmvBtn, *CloseBtn;

private:
  TOrgFavModel FModel;
};

// Command 1270.
void OrganizeFavorites();
