/*
 * Gives a document its window and puts that window into the document area. The factory creates the
 * widget and its form and ties them to each other; AddDocFormToArea later finds the widget again
 * through the document, then places, shows and focuses it. The area itself carries the cascade
 * point as two properties, so successive windows continue from the last one.
 */
#include "window/ui/DocFormPlacement.h"

#include <QApplication>
#include <QIcon>
#include <QMimeDatabase>
#include <QMdiArea>
#include <QStyle>

#include "core/Options.h"
#include "document/Doc.h"
#include "window/DocForm.h"
#include "window/ui/DocFormWidget.h"

namespace {

// The cascade point of each document area.
const char* const kCascadeX = "DocCascadeX";
const char* const kCascadeY = "DocCascadeY";

}  // namespace

int32_t TDocFormFactory::ScreenResolution() const { return TDocFormWidget::kResolution; }

std::unique_ptr<TDocWindow> TDocFormFactory::CreateDocWindow(std::unique_ptr<TDocView> view) {
  // A plain pointer, because the caller receives only the form; the widget schedules its own
  // deletion in FormDestroyed.
  auto* widget = new TDocFormWidget();
  auto form = std::make_unique<TDocForm>(std::move(view), *widget);
  widget->SetForm(form.get());
  form->SetBarOptions(DocBarOptions(*form->Document(), false));
  return form;
}

TDocFormWidget* DocFormWidgetOf(const TDoc& doc) {
  auto* form = dynamic_cast<TDocForm*>(doc.Window());
  return form ? dynamic_cast<TDocFormWidget*>(&form->Host()) : nullptr;
}

TBarOptions DocBarOptions(const TDoc& doc, bool fullScreen) {
  const TOptions& options = Options();
  // Print preview keeps its own ruler and scroll bar switches, so the set is chosen again from the
  // document's present state at each call.
  const TViewFlags& flags = doc.PrintPreview ? options.PreviewView : options.MainView;
  TBarOptions bars;
  bars.Ruler = flags.Ruler;
  bars.VerRuler = flags.VerRuler;
  bars.ScrollBars = flags.ScrollBars;
  bars.FullScreen = fullScreen;
  bars.FullScreenGui = options.View.FS_GUI;
  return bars;
}

void LoadFileIcon(TDoc& doc) {
  TDocFormWidget* widget = DocFormWidgetOf(doc);
  if (!widget) return;
  // The type follows the name alone: a file that was deleted keeps the icon of its extension.
  const std::string name = doc.FileName.empty() ? std::string("document.rtf") : doc.FileName.filename().string();
  const QMimeType type = QMimeDatabase().mimeTypeForFile(QString::fromStdString(name), QMimeDatabase::MatchExtension);
  // The theme is asked for the exact type first, then for its generic kind; the style's plain file
  // icon stands in when the theme has neither.
  QIcon icon = QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName()));
  if (icon.isNull()) icon = QApplication::style()->standardIcon(QStyle::SP_FileIcon);
  widget->setWindowIcon(icon);
}

void AddDocFormToArea(QMdiArea& area, TDoc& doc, bool maximise) {
  TDocFormWidget* widget = DocFormWidgetOf(doc);
  if (!widget) return;
  area.addSubWindow(widget);
  // The cascade point moves by a frame and a caption for every new window.
  const QStyle* style = widget->style();
  const int step = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, widget) +
                   style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, widget);
  const QSize size = area.viewport()->size();
  // Properties that were never set read as 0, so an area's first window starts from (0, 0).
  const TPoint previous{area.property(kCascadeX).toInt(), area.property(kCascadeY).toInt()};
  // The window count includes the new window, which was added above.
  const TPoint point = NextCascadePoint(previous, static_cast<int32_t>(area.subWindowList().size()), step,
                                        size.width(), size.height());
  area.setProperty(kCascadeX, point.X);
  area.setProperty(kCascadeY, point.Y);
  // In an area of 1000 by 700 with the point at (20, 20) the window gets (26, 26) and 962 by 662,
  // which leaves 12 pixels free at the right and bottom. The minimum of 100 holds in a small area
  // or far down the cascade.
  widget->setGeometry(point.X + 6, point.Y + 6, std::max(100, size.width() - 12 - point.X - 6),
                      std::max(100, size.height() - 12 - point.Y - 6));
  LoadFileIcon(doc);
  doc.SetFlag(dfWindowReady, true);
  if (maximise)
    widget->showMaximized();
  else
    widget->show();
  widget->Form()->UpdateLayout();
  area.setActiveSubWindow(widget);
  widget->Surface().setFocus(Qt::OtherFocusReason);
}
