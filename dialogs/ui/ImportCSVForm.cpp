/*
 * Imports addresses from a CSV file: the user ticks columns and drags them into lines.
 * ImportCsvAddresses loads the file into one TImportCSVModel, and the form and its template box
 * both hold references to that model, so it must outlive them. Ticks and drops change the model
 * first; Rebuild then lays out the template again and refreshes the scroll bar, the sample and the
 * OK button. The template box only paints the model's boxes and turns mouse moves into DragOver
 * and Drop. The choices go into the options only after OK.
 */
#include "dialogs/ui/ImportCSVForm.h"

#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>

#include <cstdio>

#include "core/Messages.h"
#include "core/Options.h"
#include "core/RichMessage.h"
#include "core/ui/DlgButtons.h"
#include "platform/WholeFiles.h"

TCsvTemplateBox::TCsvTemplateBox(TImportCSVModel& model, QWidget* parent) : QWidget(parent), FModel(model) {
  setMouseTracking(false);
}

// The model keeps its boxes in unscrolled coordinates. Painting subtracts ScrollX from every x and
// the mouse handlers add it back; leaving out either half would make a scrolled template react
// beside its boxes.
void TCsvTemplateBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QPalette& colors = palette();
  painter.fillRect(rect(), colors.color(QPalette::Base));
  const QColor shadow = colors.color(QPalette::Dark);
  painter.setPen(shadow);
  // The frame follows the wider of template and widget. With a template of 400 in a widget of 298
  // its right edge is at 394, out of sight, and comes to 292 once ScrollX is 102.
  const int32_t right = std::max(FModel.TemplateWidth, width()) - ScrollX - 6;
  painter.drawRect(QRect(QPoint(6 - ScrollX, 6), QPoint(right, FModel.RowHeight * 6 + 34)));
  for (size_t i = 0; i < FModel.BoxRects.size(); ++i) {
    const TImportCSVModel::TBox& box = FModel.BoxRects[i];
    const QRect area(box.Left - ScrollX, box.Top, box.Right - box.Left, box.Bottom - box.Top);
    const bool dragged = Dragging && static_cast<int32_t>(i) == DragIndex;
    painter.fillRect(area, dragged ? colors.color(QPalette::Highlight) : colors.color(QPalette::Base));
    painter.setPen(shadow);
    painter.drawRect(area.adjusted(0, 0, -1, -1));
    painter.setPen(dragged ? colors.color(QPalette::HighlightedText) : colors.color(QPalette::Text));
    painter.drawText(area.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     QString::fromStdString(FModel.Chosen[i]));
  }
  if (Dragging && FModel.DropRow >= 0) {
    // White combined by exclusive or inverts what lies beneath, so the caret stays visible on the
    // background and on a highlighted box alike.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.fillRect(QRect(FModel.CaretX() - ScrollX, FModel.CaretTop(), 2, FModel.RowHeight + 6), Qt::white);
  }
  // The sunken border.
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  painter.setPen(shadow);
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
  painter.setPen(colors.color(QPalette::Shadow));
  painter.drawRect(rect().adjusted(1, 1, -2, -2));
}

void TCsvTemplateBox::mousePressEvent(QMouseEvent* event) {
  // A single box has no other place to go, so a drag needs at least two chosen columns.
  if (event->button() != Qt::LeftButton || FModel.Chosen.size() < 2) return;
  const QPoint at = event->position().toPoint();
  DragIndex = FModel.BoxAt(at.x() + ScrollX, at.y());
  Dragging = DragIndex >= 0;
  FModel.DropRow = -1;
  update();
}

void TCsvTemplateBox::mouseMoveEvent(QMouseEvent* event) {
  if (!Dragging) return;
  const QPoint at = event->position().toPoint();
  if (FModel.DragOver(at.x() + ScrollX, at.y())) update();
}

void TCsvTemplateBox::mouseReleaseEvent(QMouseEvent* event) {
  if (!Dragging) return;
  const QPoint at = event->position().toPoint();
  // The release point counts, not the last move seen. Drop is passed just the box's index, so
  // DropRow may be cleared only after it, and OnDropped comes last because Rebuild reads the new
  // arrangement.
  FModel.DragOver(at.x() + ScrollX, at.y());
  const int32_t dragged = DragIndex;
  Dragging = false;
  DragIndex = -1;
  FModel.Drop(dragged);
  FModel.DropRow = -1;
  update();
  if (OnDropped) OnDropped();
}

TImportCSVForm::TImportCSVForm(QWidget* parent, TImportCSVModel& model) : TStdDlgForm(parent, 520, 420), FModel(model) {
  setWindowTitle(QStringLiteral("Import Addresses from CSV File"));
  Position = TFormPosition::poScreenCenter;
  auto* listLabel = new QLabel(QStringLiteral("&Select items to import:"), this);
  listLabel->setGeometry(10, 8, 200, 18);
  ValNameLstBx = new QListWidget(this);
  ValNameLstBx->setGeometry(10, 28, 190, 330);
  listLabel->setBuddy(ValNameLstBx);
  auto* templateLabel = new QLabel(QStringLiteral("Specify import order:"), this);
  templateLabel->setGeometry(212, 8, 300, 18);
  TemplatePaintBx = new TCsvTemplateBox(model, this);
  const QFontMetrics metrics(TemplatePaintBx->font());
  const int32_t rowHeight = metrics.height() + 2;
  // Six rows and their margins. With a row height of 18 the template is 150 high, the scroll bar
  // starts at 178 and the sample label at 220; the memo fills 240 to 358, level with the bottom of
  // the list.
  TemplatePaintBx->setGeometry(212, 28, 298, rowHeight * 6 + 42);
  TemplateScrollBar = new QScrollBar(Qt::Horizontal, this);
  TemplateScrollBar->setGeometry(212, 28 + rowHeight * 6 + 42, 298, 16);
  auto* note = new QLabel(QStringLiteral("Note: use Drag && Drop to reorder items above."), this);
  note->setGeometry(212, 28 + rowHeight * 6 + 60, 298, 18);
  note->setTextFormat(Qt::PlainText);
  note->setText(QStringLiteral("Note: use Drag & Drop to reorder items above."));
  const int sampleTop = 28 + rowHeight * 6 + 84;
  auto* sampleLabel = new QLabel(QStringLiteral("Sa&mple imported address:"), this);
  sampleLabel->setGeometry(212, sampleTop, 300, 18);
  SampleMemo = new QPlainTextEdit(this);
  SampleMemo->setReadOnly(true);
  SampleMemo->setGeometry(212, sampleTop + 20, 298, 358 - sampleTop - 20);
  sampleLabel->setBuddy(SampleMemo);
  QPalette grey = SampleMemo->palette();
  grey.setColor(QPalette::Base, palette().color(QPalette::Window));
  SampleMemo->setPalette(grey);

  const std::vector<bool> ticked = FModel.Ticked();
  for (size_t i = 0; i < FModel.Columns.size(); ++i) {
    auto* item = new QListWidgetItem(QString::fromStdString(FModel.Columns[i]), ValNameLstBx);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(ticked[i] ? Qt::Checked : Qt::Unchecked);
  }
  // The first layout hands over the text measure and the row height; Rebuild calls BuildLayout
  // without them. The metrics are captured by value because the function may be used after this
  // constructor has ended.
  FModel.BuildLayout([metrics](const std::string& text) { return metrics.horizontalAdvance(QString::fromStdString(text)); },
                     rowHeight);
  // Connected after the items are filled, and idle until FReady is set, so setting the first check
  // marks does not write back into the model.
  connect(ValNameLstBx, &QListWidget::itemChanged, this, [this] {
    if (!FReady) return;
    std::vector<bool> now;
    for (int i = 0; i < ValNameLstBx->count(); ++i) now.push_back(ValNameLstBx->item(i)->checkState() == Qt::Checked);
    FModel.SetTicked(now);
    Rebuild();
  });
  connect(TemplateScrollBar, &QScrollBar::valueChanged, this, [this](int value) {
    TemplatePaintBx->ScrollX = value;
    TemplatePaintBx->update();
  });
  TemplatePaintBx->OnDropped = [this] { Rebuild(); };
  Rebuild();
  FReady = true;
}

void TImportCSVForm::Rebuild() {
  FModel.BuildLayout();
  // A template of 400 in a box of 298 gives a scroll range of 0 to 102. One that fits hides the
  // bar and returns ScrollX to 0, or the boxes would stay shifted.
  const int32_t overflow = FModel.TemplateWidth - TemplatePaintBx->width();
  TemplateScrollBar->setVisible(overflow > 0);
  TemplateScrollBar->setRange(0, std::max(overflow, 0));
  if (overflow <= 0) TemplatePaintBx->ScrollX = 0;
  TemplatePaintBx->update();
  SampleMemo->setPlainText(QString::fromStdString(FModel.Sample()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  DlgButtons()->Buttons[dbkOK]->setEnabled(!FModel.Chosen.empty());
}

// The model must be loaded before the form is built, since the constructor lists its columns. On a
// failed load or Cancel both the result and the stored options keep their old values.
bool ImportCsvAddresses(const std::filesystem::path& file, TAddressList& result) {
  TImportCSVModel model;
  std::string bytes;
  if (!ReadWholeFile(file, kMaxAddressFileBytes, bytes) || !model.Load(bytes)) {
    ShowInfoMsg(FillInValues(kInvalidCsvFile, {file.filename().string()}));
    return false;
  }
  TEnvelopeOptions& options = Options().Internal.Envelopes;
  model.Preselect(options.CSVNames, options.CSVTemplate);
  TImportCSVForm form(MainFormWidget(), model);
  if (form.ShowModal() != mrOk || model.Chosen.empty()) return false;
  result = model.Result();
  options.CSVNames = model.StoredNames();
  options.CSVTemplate = model.CsvRowTemplate;
  return true;
}
