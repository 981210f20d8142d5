#include "core/ui/CommonDialogs.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QHeaderView>
#include <QTreeView>
#include <QStringList>

#include "core/ui/Forms.h"

namespace {

QString ToQString(const AnsiString& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QString PathText(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

// "Rich Text (*.rtf)" as Qt's file dialog names a filter. A description that shows its patterns
// already ("Rich Text Format (*.rtf)") is the filter as it stands, not shown with them twice.
QString NameFilter(const TDialogFilter& filter) {
  QStringList patterns;
  for (const AnsiString& pattern : filter.Patterns) patterns << (pattern == "*.*" ? QStringLiteral("*") : ToQString(pattern));
  const QString shown = QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
  const QString description = ToQString(filter.Description);
  return description.endsWith(shown) ? description : description + shown;
}

}  // namespace

QColor ColorOfColorRef(uint32_t color) {
  if (color == 0xFFFFFFFFu) return QColor(255, 255, 255);
  return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

uint32_t ColorRefOfColor(const QColor& color) {
  return uint32_t(color.red()) | uint32_t(color.green()) << 8 | uint32_t(color.blue()) << 16;
}

bool TQtCommonDialogs::RunFileDialog(const TFileDialogRequest& request, TFileDialogAnswer& answer) {
  QFileDialog dialog(MainFormWidget(), ToQString(request.Title));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(request.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  if (request.Save)
    dialog.setFileMode(QFileDialog::AnyFile);
  else if (request.Options & ofAllowMultiSelect)
    dialog.setFileMode(QFileDialog::ExistingFiles);
  else
    dialog.setFileMode((request.Options & ofFileMustExist) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !(request.Options & ofOverwritePrompt));
  dialog.setOption(QFileDialog::DontResolveSymlinks, (request.Options & ofNoDereferenceLinks) != 0);

  QStringList filters;
  for (const TDialogFilter& filter : request.Filters) filters << NameFilter(filter);
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    const int index = request.FilterIndex >= 1 && request.FilterIndex <= filters.size() ? request.FilterIndex - 1 : 0;
    dialog.selectNameFilter(filters[index]);
  }
  if (!request.DefaultExt.empty()) dialog.setDefaultSuffix(ToQString(request.DefaultExt));
  // The initial folder, unless the file name brings one.
  if (!request.InitialDir.empty()) dialog.setDirectory(PathText(request.InitialDir));
  if (!request.FileName.empty()) dialog.selectFile(PathText(request.FileName));

  // The detail list's size, type and date columns take their texts' widths (the dialog sizes
  // them for short samples and cuts longer types such as "RTF Document"); a narrow list
  // scrolls sideways.
  if (auto* tree = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
    QHeaderView* header = tree->header();
    header->setStretchLastSection(false);
    for (int column = 1; column < header->count(); ++column) header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
  }
  CustomizeFileDialog(dialog, request);
  const TScreenRect screen = ActiveScreenRect();
  const TScreenRect box = DialogRectOfStoredSize(screen, request.StoredSize);
  dialog.resize(box.Width, box.Height);
  dialog.move(box.Left, box.Top);

  const bool chosen = dialog.exec() == QDialog::Accepted;
  answer.StoredSize = StoredSizeOfDialog(screen, dialog.width(), dialog.height());
  if (!chosen) return false;
  for (const QString& file : dialog.selectedFiles()) answer.Files.emplace_back(file.toStdString());
  const qsizetype filter = filters.indexOf(dialog.selectedNameFilter());
  answer.FilterIndex = filter >= 0 ? static_cast<int32_t>(filter) + 1 : request.FilterIndex;
  FinishFileDialog(dialog, answer);
  return true;
}

bool TQtCommonDialogs::RunColorDialog(uint32_t& color, std::array<uint32_t, 16>& customColors) {
  for (int i = 0; i < 16; ++i) QColorDialog::setCustomColor(i, ColorOfColorRef(customColors[static_cast<size_t>(i)]));
  QColorDialog dialog(ColorOfColorRef(color), MainFormWidget());
  dialog.setOption(QColorDialog::DontUseNativeDialog);
  const TScreenRect screen = ActiveScreenRect();
  const TWindowOrigin origin = CenteredOnScreen(screen, dialog.sizeHint().width(), dialog.sizeHint().height());
  dialog.move(origin.Left, origin.Top);
  const bool chosen = dialog.exec() == QDialog::Accepted;
  // The dialog edits the custom colours in place, whatever the answer.
  for (int i = 0; i < 16; ++i) customColors[static_cast<size_t>(i)] = ColorRefOfColor(QColorDialog::customColor(i));
  if (chosen) color = ColorRefOfColor(dialog.selectedColor());
  return chosen;
}
