#pragma once
// The desktop side of the shell routines: handing URLs and files to the desktop's applications
// (never through a command line) and reading the screen and the keyboard state.
#include <QUrl>

#include <filesystem>

#include "core/SystemRoutines.h"
#include "core/Types.h"

class QWidget;

// The URL as Qt parses it strictly; an empty URL for anything but http, https and mailto (local
// files go through OpenFileOnDesktop).
QUrl HyperlinkToQUrl(const AnsiString& url);
// Opens a web or mail URL with the desktop's application for it; false when that failed or
// the URL was refused.
bool OpenUrlOnDesktop(const AnsiString& url);
bool OpenFileOnDesktop(const std::filesystem::path& file);

class TQtDesktopState : public TDesktopState {
public:
  // mainWindow chooses the screen; none means the primary screen.
  explicit TQtDesktopState(QWidget* mainWindow = nullptr) : FMainWindow(mainWindow) {}
  bool WorkArea(TScreenRect& rect) override;
  bool IsKeyDown(int virtualKey) override;
  uint8_t ShiftState() override;

private:
  QWidget* FMainWindow;
};
