/*
 * Hands out the installed font system while one is set, otherwise a fontconfig one created once
 * and kept.
 */
#include "platform/FontSystem.h"

namespace {

TFontSystem* gInstalled = nullptr;

}  // namespace

TFontSystem& ProcessFontSystem() {
  if (gInstalled) return *gInstalled;
  static const std::unique_ptr<TFontSystem> fontconfig = CreateFontconfigFontSystem(kAnsiCharset, true);
  return *fontconfig;
}

void SetProcessFontSystem(TFontSystem* system) { gInstalled = system; }
