/*
 * Turns command bytes into Qt strings by way of a wide string, and makes outside text literal, so
 * "Q&A" becomes "Q&&A" in a caption.
 */
#include "shell/ui/ToolbarTexts.h"

#include "core/CodePages.h"
#include "core/ui/HintWindow.h"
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

QString PlainToolTip(const QString& text) { return LiteralToolTip(text); }
