#pragma once
// The Bullets and Numbering dialog over TListFormModel: the preview box, a tab per list kind with
// the level panels (bullet or number, start value, level text, what follows, indents), and the
// List Gallery as tiles of list previews with the gallery's commands beside them.
#include <functional>
#include <memory>

#include <QImage>
#include <QPoint>

#include "core/ui/Forms.h"
#include "dialogs/ListFormModel.h"
#include "dialogs/ListPreview.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabBar;
class QTabWidget;
class QToolButton;
class TDoc;
class TLevelTextEdit;
class TStyleList;
struct TCopiedCharFormat;
class TListPreviewBox;
class TUpDownEdit;

class TListForm : public TStdDlgForm {
  Q_OBJECT
public:
  // copied: the process's copied character format, which the Font dialog's Copy and Paste use.
  TListForm(QWidget* parent, TDoc& doc, const TAutoList* list, int32_t level, uint8_t flags, const AnsiString& caption,
            TCopiedCharFormat& copied);
  ~TListForm() override;

  TListFormModel& Model() { return *FModel; }

  TListPreviewBox* PreviewPntBx;
  QTabBar* TabCtrl1;
  QWidget* LvlPanel;
  QListWidget* LvlLstBx;
  QWidget* LvlTypePanel;
  QRadioButton* BulLvlRadBtn;
  QRadioButton* NumLvlRadBtn;
  QWidget* BulLvlPanel;
  TListPreviewBox* BulPntBx;
  QPushButton* BulSymbolBtn;
  QPushButton* BulFntBtn;
  QPushButton* BulPicBtn;
  QPushButton* BulPicSizeBtn;
  QComboBox* FollowBulCmbBx;
  TUpDownEdit* IndentBulUpDnEdt;
  TUpDownEdit* IndentTextUpDnEdt;
  QWidget* NumLvlPanel;
  QComboBox* NumStyleCmbBx;
  QPushButton* NumFntBtn;
  TUpDownEdit* StartAtUpDnEdt;
  QLabel* LvlTxtLbl;
  TLevelTextEdit* LevelTextEdt;
  QLabel* PrevLvlNumLbl;
  QComboBox* PrevLvlNumCmbBx;
  QLabel* FollowNumLbl;
  QComboBox* FollowNumCmbBx;
  QCheckBox* RestartChkBx;
  QCheckBox* LegalNumChkBx;
  QComboBox* NumAlignCmbBx;
  TUpDownEdit* NumAlignUpDnEdt;
  TUpDownEdit* IndentParTextUpDnEdt;
  // One explanation shows when there is no list to edit: no list, a mixed selection, a style
  // without list formatting and without (3) or with (4) style-controlled list formats.
  QWidget* NoListPanel;
  QLabel* NoListLbl1;
  QLabel* NoListLbl2;
  QLabel* NoListLbl3;
  QLabel* NoListLbl4;
  QToolButton* AddToGalSpdBtn;
  QTabWidget* TabCtrl2;
  QListWidget* LstBx;
  std::vector<QToolButton*> GalleryButtons;
  // The second tab, made when a style is edited and other styles carry lists.
  QListWidget* StyleLstBx = nullptr;
  std::vector<QToolButton*> StyleButtons;
  QLabel* ApplyLbl;
  QComboBox* ApplyCmbBx;
  QLabel* StyleHintLbl;

  // The controls show the model (change events held back meanwhile).
  void UpdateControls();
  // The hover "Full preview" of the preview box: whether a cut-off preview lies under the screen
  // point (the button's and the preview's screen places, its measurements), and the preview
  // drawn whole into an image of the size given.
  bool PreviewHitTest(QPoint global, QPoint& button, QPoint& origin, TListPreviewMetrics& metrics) const;
  QImage FullPreviewImage(const QSize& size);
  // The same for the gallery's tiles: a cut-off tile under the screen point, and the list of tile
  // item drawn whole.
  bool GalleryHitTest(QPoint global, QPoint& button, QPoint& origin, TListPreviewMetrics& metrics) const;
  QImage FullGalleryItemImage(const QSize& size, int32_t item);
  // What the last paint of a tile of the shown gallery box measured (nullptr: not painted yet).
  const TListPreviewMetrics* TileMetrics(int32_t tile) const;
  // A gallery button's command, as a click on it runs it.
  void ExecuteCommand(int32_t command);
  // The symbol picker (nullptr: the "Symbol..." button is disabled): a character of a font,
  // starting from the font and character given; true when one was picked.
  std::function<bool(AnsiString& font, char16_t& symbol)> OnChooseSymbol;
  // "Symbol...": the picker on the edited level's bullet.
  void BulSymbolBtnClick();
  // "Font Properties..." and "Font...": the Font dialog on the edited level's label format, its
  // sample the label with its numbers.
  void FntBtnClick();
  // "Picture...": a picture file as the edited level's bullet.
  void BulPicBtnClick();
  // "Picture Size...": the size of the edited level's picture bullet.
  void BulPicSizeBtnClick();

protected:
  // OK stays while a shown measurement or start value is invalid.
  void DlgButtonsClick(QObject* sender) override;

private:
  void BuildLevelPanels(QWidget* page);
  void BuildGallery();
  // The width of the buttons beside the galleries and where their column starts on the page.
  int GalleryButtonWidth() const;
  int GalleryButtonsLeft() const;
  void ControlChange(QObject* sender);
  void FillGallery();
  void BuildStyleTab();
  QListWidget* ActiveGalleryBox() const;
  void UpdateGalleryButtons();
  void Repaint();
  void RegisterGalleryPreviews(QListWidget* box);
  // The number panel's rows for a single-level list (the text editor under its label, the
  // follow box below it) or an outline list (the editor beside its label).
  void ArrangeNumberPanel(bool outline);

  std::unique_ptr<TListFormModel> FModel;
  TCopiedCharFormat& FCopied;
  TGenerateListPreviewOptions FPreviewOptions;
  bool FUpdating = false;
};

// The style whose list the dialog edits: the working sheet, the style's index and name there, and
// the list it is bound to (nullptr: none).
struct TListFormStyle {
  const TStyleList* Styles = nullptr;
  int32_t Index = -1;
  AnsiString Name;
  const TAutoList* Own = nullptr;
};

// What the dialog hands back besides the list: the style-controlled list format the edit went
// into (nullptr: none), and the "Apply changes to" choice (0 the paragraphs, 1 the whole list).
struct TListFormAnswer {
  TAutoList* Associated = nullptr;
  int32_t ApplyTo = 0;
};

// Runs the dialog on list (nullptr: none; kMixedListPreview: several) at level; true on OK with
// result holding the edited list (nullptr for "no list") and level the level chosen; copied is the
// process's copied character format for the level's Font dialog.
// chooseSymbol is the symbol picker of the "Symbol..." button; style (optional) the style whose
// list is edited; answer (optional) receives the rest.
bool EditListFormat(TDoc& doc, const TAutoList* list, int32_t& level, const AnsiString& caption, uint8_t flags,
                    std::unique_ptr<TAutoList>& result, TCopiedCharFormat& copied,
                    const std::function<bool(AnsiString& font, char16_t& symbol)>& chooseSymbol = nullptr,
                    const TListFormStyle* style = nullptr, TListFormAnswer* answer = nullptr);
