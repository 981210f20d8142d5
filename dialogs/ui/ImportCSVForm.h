#pragma once
// "Import Addresses from CSV File": the file's column names to tick, the template on which the
// ticked columns are arranged into address lines by drag and drop, and a sample address.
#include <filesystem>

#include <QWidget>

#include "core/ui/Forms.h"
#include "dialogs/CsvAddressImport.h"

class QListWidget;
class QPlainTextEdit;
class QScrollBar;

// The template: one framed box per chosen column on its row; a box dragged to another place
// shows a caret where it would drop.
class TCsvTemplateBox : public QWidget {
  Q_OBJECT
public:
  TCsvTemplateBox(TImportCSVModel& model, QWidget* parent);
  int32_t ScrollX = 0;
  int32_t DragIndex = -1;
  bool Dragging = false;
  // After a drop the arrangement changed.
  std::function<void()> OnDropped;

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

private:
  TImportCSVModel& FModel;
};

class TImportCSVForm : public TStdDlgForm {
  Q_OBJECT
public:
  // The model holds a loaded file.
  TImportCSVForm(QWidget* parent, TImportCSVModel& model);

  QListWidget* ValNameLstBx;
  TCsvTemplateBox* TemplatePaintBx;
  QScrollBar* TemplateScrollBar;
  QPlainTextEdit* SampleMemo;

  const TImportCSVModel& Model() const { return FModel; }
  // The template's layout, the scroll bar, the sample and OK after a change.
  void Rebuild();

private:
  TImportCSVModel& FModel;
  bool FReady = false;
};

// Reads the CSV file and runs the dialog; the addresses of its records on OK. An invalid file
// shows its message and gives none without the dialog; false when nothing is imported.
bool ImportCsvAddresses(const std::filesystem::path& file, TAddressList& result);
