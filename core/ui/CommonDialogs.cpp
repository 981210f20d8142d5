#include "core/ui/CommonDialogs.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QHeaderView>
#include <QRegularExpression>
#include <QTreeView>
#include <QStringList>

#include "core/ui/Forms.h"

namespace {

QString ToQString(const AnsiString& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QString PathText(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

// The patterns a description shows at its end in brackets, however they are separated
// ("Web Page (*.htm; *.html)", "(*.png,*.jpg)", "(*.txt)"); none when it shows none. open is
// where the brackets begin.
QStringList ShownPatterns(const QString& description, qsizetype& open) {
  open = description.lastIndexOf(QLatin1Char('('));
  if (open < 0 || !description.endsWith(QLatin1Char(')'))) return {};
  const QString inside = description.mid(open + 1, description.size() - open - 2);
  static const QRegularExpression separators(QStringLiteral("[;, ]+"));
  return inside.split(separators, Qt::SkipEmptyParts);
}

// A pattern as Qt's file dialog reads it ("*.*" is every file there, as "*").
QString DialogPattern(const QString& pattern) { return pattern == QStringLiteral("*.*") ? QStringLiteral("*") : pattern; }

// "Rich Text (*.rtf)" as Qt's file dialog names a filter: the description and the patterns in
// brackets, separated by blanks (Qt reads patterns only so). A description that shows its
// patterns already ("Web Page (*.htm; *.html)", in any order) shows them once, in that form.
QString NameFilter(const TDialogFilter& filter) {
  QStringList patterns;
  for (const AnsiString& pattern : filter.Patterns) patterns << DialogPattern(ToQString(pattern));
  const QString shown = QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
  const QString description = ToQString(filter.Description);
  qsizetype open = -1;
  QStringList inDescription;
  for (const QString& pattern : ShownPatterns(description, open)) inDescription << DialogPattern(pattern);
  inDescription.sort();
  QStringList sorted = patterns;
  sorted.sort();
  if (!patterns.isEmpty() && inDescription == sorted) return (description.left(open).trimmed() + shown).trimmed();
  return description + shown;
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
