/*
 * Names hot keys and hands out the current hot-key service: the registered object, or a built-in
 * default whose text comes from HotKeyCodeToText and whose other answers are false or 0.
 */
#include "core/HotKeyServices.h"

#include "core/KeyNames.h"

namespace {

THotKeyServices gDefaults;
THotKeyServices* gServices = nullptr;

}  // namespace

AnsiString HotKeyCodeToText(uint32_t key) {
  const AnsiString first = KeyCodeToText(MakeShortCut((key >> 8) & 0xFF, key & 0xFF));
  // The second stroke carries no modifier bits: 0x424B04 splits into Ctrl (4) with K (0x4B), then
  // B (0x42) alone.
  const uint32_t second = (key >> 16) & 0xFF;
  if (second == 0) return first;
  return first + ", " + KeyCodeToText(static_cast<uint16_t>(second));
}

AnsiString THotKeyServices::HotKeyToText(uint32_t key) { return HotKeyCodeToText(key); }
bool THotKeyServices::IsSpecialTable(uint32_t) { return false; }
int THotKeyServices::CNKeyDown(uint8_t, uint8_t) { return 0; }
int THotKeyServices::CNKeyUp(uint8_t, uint8_t) { return 0; }
int THotKeyServices::WMSysKeyDown(uint8_t, uint8_t, bool) { return 0; }
int THotKeyServices::WMSysChar(uint8_t, uint8_t) { return 0; }

void SetHotKeyServices(THotKeyServices* services) { gServices = services; }

THotKeyServices& HotKeyServices() { return gServices ? *gServices : gDefaults; }
