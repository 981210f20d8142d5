/*
 * Puts Qt widgets over the eBook export models and answers their requests to the desktop. The
 * functions that show a form run a dialog modally on the caller's model and return true only when
 * it ended with modal result 1, which the accepting button sets once the model agrees. In Save As
 * eBook the check boxes and lists write to the model as soon as they change, while the text fields
 * reach it only through Preview or Save. The other two dialogs write to their models only on OK.
 * Each dialog fills its widgets from the model first and connects the signals afterwards, so the
 * starting values do not come back as edits.
 */
#include "shell/ui/EbookDialogs.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <stdexcept>

#include "core/Hyperlinks.h"
#include "core/MeasureUnits.h"
#include "core/Messages.h"
#include "document/DocObject.h"
#include "platform/SystemColors.h"
#include "shell/ui/ExportFileChoosers.h"
#include "window/ClipboardManager.h"

namespace fs = std::filesystem;

namespace {

// The lowest byte is red, then green, then blue; the top byte is ignored. For example 0x00FF8000
// gives red 0, green 128, blue 255.
QColor EbookColor(uint32_t color) { return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF); }

// A square of the window colour with the picture (or the caption) centred in it.
QPixmap Thumbnail(const TAvailableCover& cover) {
  const int size = TEbookCoverComboBox::ThumbSize();
  QPixmap pixmap(size, size);
  pixmap.fill(EbookColor(GetSysColor(SysColor::Window)));
  QPainter painter(&pixmap);
  QImage picture;
  // A file name wins over an embedded picture. If neither yields a readable image, picture stays
  // null and the caption is drawn instead, so a broken file still gives an entry that can be told
  // apart.
  if (!cover.FileName.empty()) {
    picture.load(QString::fromStdString(cover.FileName.string()));
  } else if (cover.Picture != nullptr && cover.Picture->Image) {
    TDocObjectImage& image = *cover.Picture->Image;
    std::vector<uint8_t> data;
    // QImage has no metafile reader of its own, so a metafile goes in as PNG bytes; other kinds
    // are decoded from their stored data.
    if (image.Kind == pkMetafile) data = image.BuildPNGCache();
    else image.ReadData(data);
    picture.loadFromData(data.data(), static_cast<int>(data.size()));
  }
  if (!picture.isNull()) {
    // Taking 4 off the size leaves a border of at least 2 pixels on each side. With a size of 62,
    // a 300 x 600 picture is scaled to 29 x 58 and drawn at x = (62 - 29) / 2 = 16, y = 2.
    const QImage scaled = picture.scaled(size - 4, size - 4, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    painter.drawImage((size - scaled.width()) / 2, (size - scaled.height()) / 2, scaled);
  } else {
    painter.setPen(EbookColor(GetSysColor(SysColor::WindowText)));
    QString caption = QString::fromStdString(cover.Caption);
    // Qt breaks lines at a plain line feed, so the carriage returns are dropped before the text is
    // laid out.
    caption.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    painter.drawText(QRect(2, 2, size - 4, size - 4), Qt::AlignCenter | Qt::TextWordWrap, caption);
  }
  return pixmap;
}

}  // namespace

// --- The desktop ---------------------------------------------------------------------------------

bool TShellEbookDialogs::ChooseEbookFile(fs::path& fileName) {
  return ChooseExportFile(fileName, kEbookDialogTitle, kEbookFilter, "epub", &FFolders);
}

// Save ends the dialog with 1 and Cancel with 2, so any result other than 1 counts as not saved.
bool TShellEbookDialogs::ShowEbookForm(TEbookForm& form) {
  TSaveAsEbookDialog dialog(form, MainFormWidget());
  return dialog.ShowModal() == 1;
}

// The dialog gets this object as well, because the model's Accept takes the IEbookDialogs
// interface. The parent is the modal window active at the moment, so the margins dialog stays on
// top of the one it was opened from.
bool TShellEbookDialogs::ShowMarginsForm(TEbookPgMargForm& form) {
  TEbookMarginsDialog dialog(form, *this, QApplication::activeModalWidget());
  return dialog.ShowModal() == 1;
}

bool TShellEbookDialogs::ShowEmbedForm(TEbookEmbedForm& form) {
  TEbookEmbedDialog dialog(form, QApplication::activeModalWidget());
  return dialog.ShowModal() == 1;
}

bool TShellEbookDialogs::ChooseCoverPicture(fs::path& file) {
  return ChooseOnePicture(file, {});
}

void TShellEbookDialogs::ShowInformation(const std::string& text) { ShowInfoMsg(text); }
void TShellEbookDialogs::ShowWarning(const std::string& text) { ShowWarningMsg(text); }
void TShellEbookDialogs::ShowError(const std::string& text) { ShowErrorMsg(text); }

// Blocks the caller for at most 5 seconds while the tool runs. An empty string stands for every
// failure: the tool could not be started, timed out, crashed or returned a nonzero code.
std::string TShellEbookDialogs::EpubReader() {
  QProcess process;
  process.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("application/epub+zip")});
  if (!process.waitForFinished(5000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
    // Ends a tool that is still running after the timeout; on one that has already finished it
    // does nothing.
    process.kill();
    return {};
  }
  // The tool ends its answer with a line break, which would otherwise become part of the returned
  // name.
  return QString::fromUtf8(process.readAllStandardOutput()).trimmed().toStdString();
}

bool TShellEbookDialogs::OpenBook(const fs::path& book) {
  return FHyperlinks.OpenFile(book);
}

fs::path TShellEbookDialogs::ProgramFolder() { return fs::path(QCoreApplication::applicationDirPath().toStdString()); }

// The arguments go to the program as a list, without a shell, so spaces and quotes in a path need
// no escaping. The result tells only whether the program was started; it then runs on
// independently of this one.
bool TShellEbookDialogs::StartDetached(const fs::path& program, const std::vector<std::string>& arguments) {
  QStringList list;
  for (const std::string& argument : arguments) list << QString::fromStdString(argument);
  return QProcess::startDetached(QString::fromStdString(program.string()), list);
}

bool TShellEbookDialogs::IsVavuroRuze(const TDoc& doc) { return ClipboardManager().IsVavuroRuze(doc); }

std::vector<std::string> TShellEbookDialogs::FontNames() {
  std::vector<std::string> names;
  for (const QString& family : QFontDatabase::families()) names.push_back(family.toStdString());
  return names;
}

// --- The cover box ---------------------------------------------------------------------------------

TEbookCoverComboBox::TEbookCoverComboBox(QWidget* parent) : QComboBox(parent) {
  // Without this the box would shrink the pictures to the style's small default icon size.
  setIconSize(QSize(ThumbSize(), ThumbSize()));
}

// Thumbnail, the icon size and the row count in showPopup all rely on this one value, so a change
// here keeps them in step. Where the scaling leaves 66 unchanged, the result is 62.
int TEbookCoverComboBox::ThumbSize() { return ScaleToScreenDpi(66) - 4; }

// Rebuilds the whole list. The entries have no text, so the position alone ties a row to its
// cover: row i must stay covers[i], and the box must not be sorted or filtered.
void TEbookCoverComboBox::Fill(const std::vector<TAvailableCover>& covers, size_t selected) {
  clear();
  for (const TAvailableCover& cover : covers) addItem(QIcon(Thumbnail(cover)), QString());
  setCurrentIndex(static_cast<int>(selected));
}

void TEbookCoverComboBox::showPopup() {
  if (const QScreen* shown = screen()) {
    // Worked out at each opening, since the dialog may have moved. With the screen ending at 1079,
    // the box ending at 700 and rows of 62, 379 / 62 gives 6 rows; with the box ending at 1000, 79
    // / 62 gives 1, which is raised to 3. The inner max keeps the divisor above zero.
    const int below = shown->availableGeometry().bottom() - mapToGlobal(QPoint(0, height())).y();
    setMaxVisibleItems(std::max(3, below / std::max(ThumbSize(), 1)));
  }
  QComboBox::showPopup();
}

// --- Save As eBook -----------------------------------------------------------------------------------

TSaveAsEbookDialog::TSaveAsEbookDialog(TEbookForm& form, QWidget* parent) : TFormEx(parent), FForm(form) {
  setWindowTitle(QStringLiteral("Save As eBook"));
  SetHelpTopic(37610);
  Position = TFormPosition::poScreenCenter;
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Please specify basic information about your eBook.\nAll fields are optional "
                                              "except for the \"Book title\"."),
                               this));
  auto* fields = new QGridLayout;
  layout->addLayout(fields);
  // The rows must follow the order of TEbookField, because the loop uses the row number as the
  // index into both form.Fields and FEdits. The ampersand in a caption marks the access key, which
  // moves the focus to the edit through the label's buddy.
  const struct {
    const char* Caption;
    const char* Name;
    const char* Hint;
  } rows[efFieldCount] = {
      {"Book &title:", "TitleEdt", nullptr},
      {"&Author:", "AuthorEdt", nullptr},
      {"&Subject:", "SubjectEdt", nullptr},
      {"&Description:", "DescEdt", nullptr},
      {"&Publisher:", "PubEdt", nullptr},
      {"Ide&ntifier:", "IdEdt", "A unique identifier for the book, such as an ISBN"},
      {"&Coverage:", "CoverageEdt", "Scope of the publication"},
      {"&Rights:", "RightsEdt", "A statement about rights"},
      {"Pr&ice:", "PriceEdt", "Example: USD 2.99"},
      {"Publication dat&e:", "DateEdt", "Date as YYYY, YYYY-MM, or YYYY-MM-DD.\n\nExamples:\n1995\n2002-05\n2012-07-31"},
  };
  for (int f = 0; f < efFieldCount; ++f) {
    auto* label = new QLabel(QString::fromUtf8(rows[f].Caption), this);
    // Bold marks the one field that the text above calls required.
    if (f == efTitle) {
      QFont bold = label->font();
      bold.setBold(true);
      label->setFont(bold);
    }
    auto* edit = new QLineEdit(QString::fromStdString(form.Fields[static_cast<size_t>(f)]), this);
    edit->setObjectName(QString::fromUtf8(rows[f].Name));
    if (rows[f].Hint != nullptr) edit->setToolTip(QString::fromUtf8(rows[f].Hint));
    label->setBuddy(edit);
    fields->addWidget(label, f, 0);
    // The edit spans two columns while the cover box below takes only the first of them, so the
    // box does not stretch to the width of the edits.
    fields->addWidget(edit, f, 1, 1, 2);
    FEdits[static_cast<size_t>(f)] = edit;
  }
  auto* coverLabel = new QLabel(QStringLiteral("Co&ver image:"), this);
  FCover = new TEbookCoverComboBox(this);
  FCover->setObjectName(QStringLiteral("CoverCmbBx"));
  FCover->Fill(form.Covers, form.CoverIndex);
  coverLabel->setBuddy(FCover);
  // The cover row comes right after the last field, and efFieldCount is also the number by which
  // Focus recognises the cover box.
  fields->addWidget(coverLabel, efFieldCount, 0);
  fields->addWidget(FCover, efFieldCount, 1);

  auto* marginsRow = new QHBoxLayout;
  FMargins = new QCheckBox(QStringLiteral("Save page mar&gins"), this);
  FMargins->setObjectName(QStringLiteral("MargChkBx"));
  FMargins->setChecked(form.SaveMargins());
  FMarginsSetup = new QPushButton(QStringLiteral("Set&up..."), this);
  FMarginsSetup->setObjectName(QStringLiteral("MargSetupBtn"));
  // The setup button can be used only while margins are saved; the toggled handler below keeps the
  // two in step afterwards.
  FMarginsSetup->setEnabled(form.SaveMargins());
  marginsRow->addWidget(FMargins);
  marginsRow->addWidget(FMarginsSetup);
  marginsRow->addStretch();
  layout->addLayout(marginsRow);

  auto* fontsRow = new QHBoxLayout;
  auto* fontsLabel = new QLabel(QStringLiteral("&Fonts:"), this);
  FFonts = new QComboBox(this);
  FFonts->setObjectName(QStringLiteral("FntCmbBx"));
  FFonts->addItems({QStringLiteral("Don't save"), QStringLiteral("Save, but don't embed"), QStringLiteral("Save and embed")});
  // The list position itself is the setting: 0 does not save, 1 saves without embedding, 2 saves
  // and embeds. Reordering the texts above would change what gets stored.
  FFonts->setCurrentIndex(form.FontSave());
  fontsLabel->setBuddy(FFonts);
  FExceptions = new QPushButton(QStringLiteral("E&xceptions..."), this);
  FExceptions->setObjectName(QStringLiteral("EmbedExBtn"));
  FExceptions->setVisible(form.ShowsEmbedExceptions());
  fontsRow->addWidget(fontsLabel);
  fontsRow->addWidget(FFonts);
  fontsRow->addWidget(FExceptions);
  fontsRow->addStretch();
  layout->addLayout(fontsRow);

  FNoteNumbers = new QCheckBox(QStringLiteral("Nu&mber notes continuously"), this);
  FNoteNumbers->setObjectName(QStringLiteral("NoteContNumChkBx"));
  FNoteNumbers->setChecked(form.NoteContNum());
  FBrackets = new QCheckBox(QStringLiteral("Enclose note references in curly &brackets"), this);
  FBrackets->setObjectName(QStringLiteral("EncloseNoteRefChkBx"));
  FBrackets->setChecked(form.EncloseNoteRef());
  layout->addWidget(FNoteNumbers);
  layout->addWidget(FBrackets);

  const TExportDialogButtons buttons =
      AddExportDialogButtons(*this, *layout, QStringLiteral("Previe&w in eBook Reader..."), QStringLiteral("PreviewBtn"),
                             QStringLiteral("Save"), QStringLiteral("OKBtn"));
  FPreview = buttons.Preview;
  FSave = buttons.Accept;
  QPushButton* cancel = buttons.Cancel;

  // The activated signal comes only from the user's choice, not from setCurrentIndex, so Fill does
  // not trigger it. SelectCover may change the covers or the index, so the list is rebuilt from
  // the model rather than left at the row clicked. FUpdating drops any activation that arrives
  // during that rebuild.
  connect(FCover, &QComboBox::activated, this, [this](int index) {
    if (FUpdating || index < 0) return;
    FForm.SelectCover(static_cast<size_t>(index));
    FUpdating = true;
    FCover->Fill(FForm.Covers, FForm.CoverIndex);
    FUpdating = false;
  });
  connect(FMargins, &QCheckBox::toggled, this, [this](bool on) {
    FForm.SetSaveMargins(on);
    FMarginsSetup->setEnabled(on);
  });
  connect(FMarginsSetup, &QPushButton::clicked, this, [this] { FForm.SetupMargins(); });
  // The model must take the new setting before it is asked whether the exceptions button applies,
  // or the button would follow the previous choice.
  connect(FFonts, &QComboBox::currentIndexChanged, this, [this](int index) {
    FForm.SetFontSave(index);
    FExceptions->setVisible(FForm.ShowsEmbedExceptions());
  });
  connect(FExceptions, &QPushButton::clicked, this, [this] { FForm.EditExceptions(); });
  connect(FNoteNumbers, &QCheckBox::toggled, this, [this](bool on) { FForm.SetNoteContNum(on); });
  connect(FBrackets, &QCheckBox::toggled, this, [this](bool on) { FForm.SetEncloseNoteRef(on); });
  // Validate looks at the model, so the typed texts are copied there first. A negative result
  // means all is well; otherwise it is the number of the field to correct, which gets the focus.
  // The dialog stays open after a preview.
  connect(FPreview, &QPushButton::clicked, this, [this] {
    TakeFields();
    const int32_t invalid = FForm.Validate();
    if (invalid >= 0) {
      Focus(invalid);
      return;
    }
    FForm.Preview();
  });
  connect(FSave, &QPushButton::clicked, this, [this] {
    TakeFields();
    const int32_t invalid = FForm.Validate();
    if (invalid >= 0) {
      Focus(invalid);
      return;
    }
    // When Save returns false the dialog stays open with everything the user typed, so another
    // attempt is possible.
    if (FForm.Save()) SetModalResult(1);
  });
  connect(cancel, &QPushButton::clicked, this, [this] { SetModalResult(2); });
}

void TSaveAsEbookDialog::TakeFields() {
  for (int f = 0; f < efFieldCount; ++f) FForm.Fields[static_cast<size_t>(f)] = FEdits[static_cast<size_t>(f)]->text().toStdString();
}

// Takes the number returned by Validate: below efFieldCount it is a text field, exactly
// efFieldCount is the cover box, and any other number leaves the focus where it is.
void TSaveAsEbookDialog::Focus(int32_t field) {
  if (field >= 0 && field < efFieldCount) FEdits[static_cast<size_t>(field)]->setFocus();
  else if (field == efFieldCount) FCover->setFocus();
}

// --- Page margins ---------------------------------------------------------------------------------------

TEbookMarginsDialog::TEbookMarginsDialog(TEbookPgMargForm& form, IEbookDialogs& dialogs, QWidget* parent) : TFormEx(parent) {
  setWindowTitle(QStringLiteral("Page margins"));
  Position = TFormPosition::poScreenCenter;
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  layout->addLayout(grid);
  // The array order (top, left, right, bottom) is the index into form.Margins and FEdits, while
  // Row and Column only place the cells. They form a cross, with the edits on the sides of the
  // page they stand for and the unit list in the middle cell (1, 1).
  const struct {
    const char* Caption;
    const char* Name;
    int Row, Column;
  } edits[4] = {{"&Top:", "TopEdt", 0, 1}, {"&Left:", "LeftEdt", 1, 0}, {"&Right:", "RightEdt", 1, 2}, {"&Bottom:", "BottomEdt", 2, 1}};
  for (int i = 0; i < 4; ++i) {
    auto* cell = new QVBoxLayout;
    auto* label = new QLabel(QString::fromUtf8(edits[i].Caption), this);
    auto* edit = new QLineEdit(QString::fromStdString(form.Margins[static_cast<size_t>(i)]), this);
    edit->setObjectName(QString::fromUtf8(edits[i].Name));
    label->setBuddy(edit);
    cell->addWidget(label);
    cell->addWidget(edit);
    grid->addLayout(cell, edits[i].Row, edits[i].Column);
    FEdits[static_cast<size_t>(i)] = edit;
  }
  auto* unitCell = new QVBoxLayout;
  auto* unitLabel = new QLabel(QStringLiteral("&Units:"), this);
  FUnit = new QComboBox(this);
  FUnit->setObjectName(QStringLiteral("UnitCmbBx"));
  for (const char* unit : kEbookMarginUnits) FUnit->addItem(QString::fromUtf8(unit));
  // The model keeps the unit as a position in kEbookMarginUnits, so the list must be filled in
  // that same order.
  FUnit->setCurrentIndex(form.Unit);
  unitLabel->setBuddy(FUnit);
  unitCell->addWidget(unitLabel);
  unitCell->addWidget(FUnit);
  grid->addLayout(unitCell, 1, 1);
  const TExportDialogButtons buttons =
      AddExportDialogButtons(*this, *layout, QString(), QString(), QStringLiteral("OK"), QStringLiteral("OKBtn"));
  FOk = buttons.Accept;
  QPushButton* cancel = buttons.Cancel;
  // The form and the interface are captured by reference and must outlive the dialog;
  // ShowMarginsForm ensures this by running it to the end within one call.
  connect(FOk, &QPushButton::clicked, this, [this, &form, &dialogs] {
    for (int i = 0; i < 4; ++i) form.Margins[static_cast<size_t>(i)] = FEdits[static_cast<size_t>(i)]->text().toStdString();
    form.Unit = FUnit->currentIndex();
    // Accept works on the model, so the texts and the unit have to be stored before the call. A
    // result of 0 or more is the index of the margin to correct and is used directly on FEdits, so
    // it must stay below 4.
    const int32_t invalid = form.Accept(dialogs);
    if (invalid >= 0) {
      FEdits[static_cast<size_t>(invalid)]->setFocus();
      return;
    }
    SetModalResult(1);
  });
  connect(cancel, &QPushButton::clicked, this, [this] { SetModalResult(2); });
}

// --- Font embedding exceptions ----------------------------------------------------------------------------

TEbookEmbedDialog::TEbookEmbedDialog(TEbookEmbedForm& form, QWidget* parent) : TFormEx(parent) {
  setWindowTitle(QStringLiteral("Font Embedding Exceptions"));
  Position = TFormPosition::poScreenCenter;
  auto* layout = new QVBoxLayout(this);
  auto* label = new QLabel(QStringLiteral("Check the boxes for the &fonts that should never be embedded in your eBooks:"), this);
  FList = new QListWidget(this);
  FList->setObjectName(QStringLiteral("LstBx"));
  label->setBuddy(FList);
  // Names and Checked run in parallel, so Checked needs at least as many entries as Names.
  // Creating an item with FList as parent also appends it, which makes the row number equal to i.
  for (size_t i = 0; i < form.Names.size(); ++i) {
    auto* item = new QListWidgetItem(QString::fromStdString(form.Names[i]), FList);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(form.Checked[i] ? Qt::Checked : Qt::Unchecked);
  }
  layout->addWidget(label);
  layout->addWidget(FList);
  const TExportDialogButtons buttons =
      AddExportDialogButtons(*this, *layout, QString(), QString(), QStringLiteral("OK"), QStringLiteral("OKBtn"));
  FOk = buttons.Accept;
  QPushButton* cancel = buttons.Cancel;
  connect(FOk, &QPushButton::clicked, this, [this, &form] {
    // Rows are matched to the flags by position, so the list must keep the order of form.Names.
    // The flags change only here, so Cancel leaves them as they were.
    for (int i = 0; i < FList->count() && static_cast<size_t>(i) < form.Checked.size(); ++i)
      form.Checked[static_cast<size_t>(i)] = FList->item(i)->checkState() == Qt::Checked;
    SetModalResult(1);
  });
  connect(cancel, &QPushButton::clicked, this, [this] { SetModalResult(2); });
}
