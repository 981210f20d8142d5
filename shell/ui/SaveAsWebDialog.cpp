/*
 * Shows the web export settings and passes the user's changes to a form object that holds the
 * state and does the work. The folder choice, colour and picture reach that object as soon as they
 * change, while title, keywords and author are collected only before a browser preview or a save.
 * After a change to the background the controls are filled again from the form object, so the
 * dialog shows what it holds and not what was clicked. A flag keeps that refilling from being
 * taken for a user's choice.
 */
#include "shell/ui/SaveAsWebDialog.h"

#include "shell/ui/ExportFileChoosers.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/Options.h"
#include "platform/SystemColors.h"
#include "platform/ui/QtCanvas.h"
#include "shell/commands/SaveAsWebPage.h"

namespace {

// The top bit lies outside the 24 bits of an RGB colour, so no such colour can equal this entry.
constexpr uint32_t kNoColor = 0x80000000u;

constexpr int kPreviewWidth = 120;
constexpr int kPreviewHeight = 90;

}  // namespace

TSaveAsWebDialog::TSaveAsWebDialog(TSaveAsWebForm& form, QWidget* parent) : TFormEx(parent), FForm(form) {
  setWindowTitle(QStringLiteral("Save As Web Page"));
  SetHelpTopic(3100);
  Position = TFormPosition::poScreenCenter;
  auto* layout = new QVBoxLayout(this);
  auto* fields = new QGridLayout;
  layout->addLayout(fields);

  auto* fileLabel = new QLabel(QStringLiteral("&Filename:"), this);
  fields->addWidget(fileLabel, 0, 0);
  FFileName = new QLineEdit(QString::fromStdString(form.FileName.string()), this);
  fileLabel->setBuddy(FFileName);
  // The name changes only through the button beside it, which is why TakeFields does not read this
  // field back.
  FFileName->setReadOnly(true);
  FFileName->setObjectName(QStringLiteral("HTMLFileNameEdt"));
  auto* change = new QPushButton(QStringLiteral("..."), this);
  change->setObjectName(QStringLiteral("ChangeFileNameBtn"));
  change->setFixedWidth(30);
  auto* fileRow = new QHBoxLayout;
  fileRow->addWidget(FFileName);
  fileRow->addWidget(change);
  fields->addLayout(fileRow, 0, 1);

  // Adds one row with a caption and an edit field, and returns the field so that its text can be
  // read later. The buddy link makes the caption's shortcut letter move the focus into the field.
  const auto addEdit = [&](int row, const char* caption, const std::string& text, const char* name) {
    auto* label = new QLabel(QString::fromUtf8(caption), this);
    auto* edit = new QLineEdit(QString::fromStdString(text), this);
    edit->setObjectName(QString::fromUtf8(name));
    label->setBuddy(edit);
    fields->addWidget(label, row, 0);
    fields->addWidget(edit, row, 1);
    return edit;
  };
  FTitle = addEdit(1, "&Title:", form.Title, "TitleEdt");
  FKeywords = addEdit(2, "&Keywords:", form.Keywords, "KeywordsEdt");
  FAuthor = addEdit(3, "&Author:", form.Author, "AuthorEdt");
  FSeparate = new QCheckBox(QStringLiteral("Store pictures in a &separate folder"), this);
  FSeparate->setObjectName(QStringLiteral("SepFldrChkBx"));
  // Set before the toggled signal is connected, so the initial state is not written back to the
  // form object.
  FSeparate->setChecked(form.SeparateFolder());
  layout->addWidget(FSeparate);

  auto* background = new QGroupBox(QStringLiteral("Background"), this);
  auto* backgroundLayout = new QGridLayout(background);
  backgroundLayout->addWidget(new QLabel(QStringLiteral("Preview:"), background), 0, 0);
  FBackgroundPreview = new QLabel(background);
  FBackgroundPreview->setFixedSize(kPreviewWidth, kPreviewHeight);
  backgroundLayout->addWidget(FBackgroundPreview, 1, 0, 3, 1);
  auto* colorLabel = new QLabel(QStringLiteral("&Color:"), background);
  FColor = new TColorPalComboBox(background);
  FColor->setObjectName(QStringLiteral("BkColorCmbBx"));
  // "(None)" first, shown in the window colour.
  FColor->Palette().TopValues[0] = kNoColor;
  FColor->Palette().TopCaptions[0] = QStringLiteral("(None)");
  FColor->Palette().TopSwatches[0] = GetSysColor(SysColor::Window);
  // Filled only after the top entry is set up, so that the list includes it.
  FColor->Fill({});
  colorLabel->setBuddy(FColor);
  backgroundLayout->addWidget(colorLabel, 0, 1);
  backgroundLayout->addWidget(FColor, 0, 2, 1, 2);
  auto* pictureLabel = new QLabel(QStringLiteral("&Picture:"), background);
  FPicture = new QLineEdit(background);
  FPicture->setReadOnly(true);
  FPicture->setObjectName(QStringLiteral("PictEdit"));
  pictureLabel->setBuddy(FPicture);
  backgroundLayout->addWidget(pictureLabel, 1, 1);
  backgroundLayout->addWidget(FPicture, 1, 2, 1, 2);
  auto* browse = new QPushButton(QStringLiteral("&Browse..."), background);
  browse->setObjectName(QStringLiteral("BrowsePictBtn"));
  FClear = new QPushButton(QStringLiteral("Cl&ear"), background);
  FClear->setObjectName(QStringLiteral("ClearPictBtn"));
  backgroundLayout->addWidget(browse, 2, 2);
  backgroundLayout->addWidget(FClear, 2, 3);
  layout->addWidget(background);

  const TExportDialogButtons buttons =
      AddExportDialogButtons(*this, *layout, QStringLiteral("Preview in Bro&wser..."), QStringLiteral("PagePreviewBtn"),
                             QStringLiteral("Save"), QStringLiteral("SaveBtn"));
  FPreview = buttons.Preview;
  FSave = buttons.Accept;
  QPushButton* cancel = buttons.Cancel;

  connect(change, &QPushButton::clicked, this, [this] {
    FForm.ChangeFileName();
    FFileName->setText(QString::fromStdString(FForm.FileName.string()));
  });
  connect(FSeparate, &QCheckBox::toggled, this, [this](bool on) { FForm.SetSeparateFolder(on); });
  connect(FColor, &QComboBox::currentIndexChanged, this, [this] {
    // UpdateBackground selects a colour itself, which can raise this signal; without the check the
    // handler would store the colour again and call UpdateBackground from within itself.
    if (FUpdating) return;
    FForm.SetBackgroundColor(static_cast<int32_t>(FColor->Color()));
    UpdateBackground();
  });
  connect(browse, &QPushButton::clicked, this, [this] {
    FForm.BrowsePicture();
    UpdateBackground();
  });
  connect(FClear, &QPushButton::clicked, this, [this] {
    FForm.ClearPicture();
    UpdateBackground();
  });
  connect(FPreview, &QPushButton::clicked, this, [this] {
    // The texts typed so far must be in the form object before it builds the page.
    TakeFields();
    // When the preview fails the focus goes to the picture field; the dialog stays open.
    if (!FForm.PreviewInBrowser()) FPicture->setFocus();
  });
  connect(FSave, &QPushButton::clicked, this, [this] {
    TakeFields();
    // Only a successful save ends the dialog, with result 1. A failed one leaves it open, with the
    // entries kept and the focus on the picture.
    if (FForm.Save())
      SetModalResult(1);
    else
      FPicture->setFocus();
  });
  // Cancelling skips TakeFields, so typed texts are dropped, but a folder, colour or picture
  // choice has already reached the form object.
  connect(cancel, &QPushButton::clicked, this, [this] { SetModalResult(2); });
  // The first call gives the colour, the picture name, the Clear button and the preview their
  // starting state.
  UpdateBackground();
}

void TSaveAsWebDialog::TakeFields() {
  FForm.Title = FTitle->text().toStdString();
  FForm.Keywords = FKeywords->text().toStdString();
  FForm.Author = FAuthor->text().toStdString();
}

void TSaveAsWebDialog::UpdateBackground() {
  // Held until the end, so that the changes made to the controls here are not handled as input.
  FUpdating = true;
  FColor->SetColor(static_cast<uint32_t>(FForm.BackgroundColor()));
  FPicture->setText(QString::fromStdString(FForm.PictureText()));
  FClear->setEnabled(FForm.CanClearPicture());
  QImage image(kPreviewWidth, kPreviewHeight, QImage::Format_RGB32);
  {
    // The inner block ends the canvas before the image is turned into a pixmap, so nothing is
    // still painting on it then.
    TQtCanvas canvas(&image);
    FForm.DrawBackgroundPreview(canvas, kPreviewWidth, kPreviewHeight);
  }
  FBackgroundPreview->setPixmap(QPixmap::fromImage(image));
  FUpdating = false;
}
