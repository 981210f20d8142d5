#pragma once
// The small pictures of the status bar, loaded from the embedded PNG resources on first request:
// the status icons "STATB0"-"STATB2" (Safe Copy created, restored from a Safe Copy, encrypted)
// and the spelling-status strip "SPLCHKSTAT" (21-pixel frames, one per state, the last state
// animated over six). Each is drawn transparently: its bottom-left pixel's colour is see-through.
#include <QImage>

#include <array>
#include <memory>

class TStatusBarIcons {
public:
  static constexpr int kSpellcheckFrameWidth = 21;

  // n from 0 to 2; throws for another n or a missing resource.
  const QImage& GetIcon(int n);
  const QImage& GetSpellcheckIcon();

private:
  std::array<std::unique_ptr<QImage>, 3> FIcons;
  std::unique_ptr<QImage> FSpellcheckIcon;
};

// The one set, made on first use and freed with the process-wide objects; register its step
// before they are made.
TStatusBarIcons& StatusBarIcons();
void RegisterStatusBarIconsStep();
