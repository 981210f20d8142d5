#pragma once
// Start-up timing as a person sees it: with QUILLORA_FIRST_PAINT_EXIT set in the environment the
// program ends at once (exit code 0, nothing saved) when the widget given, the active document's
// page or else the main window, has finished its first paint. The start-up benchmark runs the
// program this way and measures from spawning it to its end.
class QWidget;

// Nothing without the variable.
void InstallFirstPaintProbe(QWidget& painted);
