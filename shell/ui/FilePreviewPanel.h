#pragma once
// The preview panel at the right of the open and save dialogs: the selected document as
// readable text, as pages or as its properties (the mode combo, remembered in a setting), or in
// the picture dialogs the selected picture scaled to fit. Loads are quiet: no questions but the
// password of an encrypted document, which is then remembered for opening it right after.
#include <QImage>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shell/documents/FilePreview.h"

class QComboBox;
class QFrame;
class QLabel;
class QScrollBar;
class QToolButton;
class TDoc;
class TDocView;
class TFixedDocView;

class TFilePreviewPanel : public QWidget {
  Q_OBJECT
public:
  // mode is the setting in use ("OpenDlgPreview" or "TemplateDlgPreview"); pictures: the panel
  // of the picture dialogs.
  TFilePreviewPanel(QWidget* parent, int32_t& mode, bool pictures);
  ~TFilePreviewPanel() override;

  // Shows a file (a selection, folder or type change); an empty name clears the panel.
  void ShowFile(const std::string& fileName);
  // The "Preview" button and a double click: the picture or the document's pages in a large
  // window of their own.
  void OpenLargePreview();
  // The format documents are loaded in (from the dialog's filter); detection without it.
  std::function<int32_t()> LoadFormat;

  bool Loaded() const { return FLoaded; }
  const std::string& CurrentName() const { return FName; }
  // What the paint box shows: the picture or the document drawn, and the properties' rows.
  const QImage& Shown() const { return FImage; }
  const std::vector<TPreviewPropertyRow>& PropertyRows() const { return FRows; }
  TDoc* Document() const { return FDoc.get(); }
  // The view the document modes draw through (its zoom, arrangement and scroll position).
  TDocView* View() const { return FView.get(); }

  QComboBox* ModeCmbBx;
  QLabel* InfoLbl;
  QToolButton* PreviewBtn;
  QFrame* InnerPnl;
  QWidget* PaintBox;
  QScrollBar* ScrollBar;
  QLabel* NoneLbl;  // "(None)"

protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void ModeChange(int index);
  bool LoadPicture(const std::string& fileName);
  bool LoadDocument(const std::string& fileName);
  // A quiet windowless load (only the properties when asked); nullptr when it fails.
  std::unique_ptr<TDoc> LoadQuietly(const std::string& fileName, bool propertiesOnly);
  void DrawDocument();
  void DropDocument();
  void PrepareView();
  void DrawPages();
  void PaintPreview();
  QSize Area() const;
  QSize PaintArea() const;
  void ShowState();

  int32_t& FMode;
  bool FPictures;
  bool FBusy = false;
  bool FLoaded = false;
  std::string FName;
  QImage FPicture;  // as decoded
  QImage FImage;    // as shown
  std::unique_ptr<TDoc> FDoc;
  // The hidden window of the paint box's size and the view in it, freed before the document.
  std::unique_ptr<TFixedDocView> FWindow;
  std::unique_ptr<TDocView> FView;
  // The large view's document and the file it holds.
  std::unique_ptr<TDoc> FLargeDoc;
  std::string FLargeName;
  std::vector<TPreviewPropertyRow> FRows;
};
