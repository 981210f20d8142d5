#pragma once
// What Save As eBook asks of the program's windows and the desktop, and its three dialogs over
// their models (shell/SaveAsEbook.h): Save As eBook with the cover list, Page margins and Font
// Embedding Exceptions.
#include <QComboBox>
#include <QDialog>

#include <array>

#include "core/ui/Forms.h"
#include "shell/commands/SaveAsEbook.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class THyperlinkServices;
class TFileList;

class TShellEbookDialogs final : public IEbookDialogs {
public:
  // The book opens through the hyperlink services; the file dialog offers the folders documents
  // were saved to.
  TShellEbookDialogs(THyperlinkServices& hyperlinks, TFileList& folders) : FHyperlinks(hyperlinks), FFolders(folders) {}
  bool ChooseEbookFile(std::filesystem::path& fileName) override;
  bool ShowEbookForm(TEbookForm& form) override;
  bool ShowMarginsForm(TEbookPgMargForm& form) override;
  bool ShowEmbedForm(TEbookEmbedForm& form) override;
  bool ChooseCoverPicture(std::filesystem::path& file) override;
  void ShowInformation(const std::string& text) override;
  void ShowWarning(const std::string& text) override;
  void ShowError(const std::string& text) override;
  // "xdg-mime query default application/epub+zip", run from an argument list.
  std::string EpubReader() override;
  // The book as a local file through the program's URL opener: the program wrote it.
  bool OpenBook(const std::filesystem::path& book) override;
  std::filesystem::path ProgramFolder() override;
  bool StartDetached(const std::filesystem::path& program, const std::vector<std::string>& arguments) override;
  std::vector<std::string> FontNames() override;
  bool IsVavuroRuze(const TDoc& doc) override;

private:
  THyperlinkServices& FHyperlinks;
  TFileList& FFolders;
};

// The cover box: one square picture per entry, scaled in memory.
class TEbookCoverComboBox : public QComboBox {
  Q_OBJECT
public:
  explicit TEbookCoverComboBox(QWidget* parent);
  void Fill(const std::vector<TAvailableCover>& covers, size_t selected);
  static int ThumbSize();
  // The list shows as many rows as fit between the box and the bottom of its screen, at least 3.
  void showPopup() override;
};

class TSaveAsEbookDialog : public TFormEx {
  Q_OBJECT
public:
  TSaveAsEbookDialog(TEbookForm& form, QWidget* parent);

  QLineEdit* Edit(TEbookField field) const { return FEdits[static_cast<size_t>(field)]; }
  TEbookCoverComboBox* CoverBox() const { return FCover; }
  QCheckBox* MarginsBox() const { return FMargins; }
  QPushButton* MarginsButton() const { return FMarginsSetup; }
  QComboBox* FontsBox() const { return FFonts; }
  QPushButton* ExceptionsButton() const { return FExceptions; }
  QPushButton* PreviewButton() const { return FPreview; }
  QPushButton* SaveButton() const { return FSave; }

private:
  void TakeFields();
  void Focus(int32_t field);

  TEbookForm& FForm;
  std::array<QLineEdit*, efFieldCount> FEdits{};
  TEbookCoverComboBox* FCover;
  QCheckBox* FMargins;
  QPushButton* FMarginsSetup;
  QComboBox* FFonts;
  QPushButton* FExceptions;
  QCheckBox* FNoteNumbers;
  QCheckBox* FBrackets;
  QPushButton* FPreview;
  QPushButton* FSave;
  bool FUpdating = false;
};

class TEbookMarginsDialog : public TFormEx {
  Q_OBJECT
public:
  TEbookMarginsDialog(TEbookPgMargForm& form, IEbookDialogs& dialogs, QWidget* parent);
  QLineEdit* Edit(int index) const { return FEdits[static_cast<size_t>(index)]; }  // top, left, right, bottom
  QComboBox* UnitBox() const { return FUnit; }
  QPushButton* OkButton() const { return FOk; }

private:
  std::array<QLineEdit*, 4> FEdits{};
  QComboBox* FUnit;
  QPushButton* FOk;
};

class TEbookEmbedDialog : public TFormEx {
  Q_OBJECT
public:
  TEbookEmbedDialog(TEbookEmbedForm& form, QWidget* parent);
  QListWidget* List() const { return FList; }
  QPushButton* OkButton() const { return FOk; }

private:
  QListWidget* FList;
  QPushButton* FOk;
};
