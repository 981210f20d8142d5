#pragma once
// Texts of the toolbars on their way to Qt. Command texts are Windows-1252; texts from outside
// (paths, clipboard entries, style and font names) stay plain: an "&" in a caption is doubled so
// it shows instead of marking an access key, and a tooltip never turns markup-like text into
// formatting.
#include <QString>

#include "core/Types.h"

QString ToolbarText(const AnsiString& text);
// A menu caption from outside text: "&" shows as itself.
QString PlainCaption(const QString& text);
// A tooltip that shows the text as it stands; a carriage return breaks the line.
QString PlainToolTip(const QString& text);
inline QString ToolbarHint(const AnsiString& text) { return PlainToolTip(ToolbarText(text)); }
