/*
 * Loads each status bar picture on first request and keeps it for later calls; the references
 * handed out stay valid until the registered cleanup step deletes the set.
 */
#include "core/ui/StatusBarIcons.h"

#include <stdexcept>
#include <string>

#include "core/GlobalObjects.h"
#include "core/ui/ResourceImages.h"

namespace {

TStatusBarIcons* gIcons = nullptr;

std::unique_ptr<QImage> LoadPng(const std::string& name) { return std::make_unique<QImage>(PngResource(name)); }

}  // namespace

const QImage& TStatusBarIcons::GetIcon(int n) {
  if (n < 0 || n > 2) throw std::out_of_range("Status icon " + std::to_string(n) + " does not exist");
  auto& icon = FIcons[static_cast<size_t>(n)];
  // A failed load throws before the slot is filled, so the next request tries again.
  if (!icon) icon = LoadPng("STATB" + std::to_string(n));
  return *icon;
}

const QImage& TStatusBarIcons::GetSpellcheckIcon() {
  if (!FSpellcheckIcon) FSpellcheckIcon = LoadPng("SPLCHKSTAT");
  return *FSpellcheckIcon;
}

TStatusBarIcons& StatusBarIcons() {
  if (!gIcons) gIcons = new TStatusBarIcons;
  return *gIcons;
}

void RegisterStatusBarIconsStep() {
  RegisterGlobalObjectStep("StatusBarIcons", nullptr, [] {
    delete gIcons;
    gIcons = nullptr;
  });
}
