#include "shell/ui/ToolbarTexts.h"

#include "core/CodePages.h"
#include "core/ui/WideControls.h"

QString ToolbarText(const AnsiString& text) {
  WideString wide;
  AnsiToWideCP(text, 1252, wide);
  return WideToQString(wide);
}

QString PlainCaption(const QString& text) {
  QString caption = text;
  caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
  return caption;
}

QString PlainToolTip(const QString& text) {
  if (text.isEmpty()) return text;
  // Always rich text, with every character escaped: Qt decides by itself whether a tooltip is
  // rich text, so plain text that looks like markup would otherwise be formatted.
  QString escaped = text.toHtmlEscaped();
  escaped.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
  escaped.replace(QLatin1Char('\r'), QStringLiteral("<br>"));
  escaped.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
  return QStringLiteral("<qt style=\"white-space:pre\">") + escaped + QStringLiteral("</qt>");
}
