#pragma once
// The items of the "Status Bar" dialog: one per status-bar panel, bit i of the panel set for
// item i.
#include <array>
#include <cstdint>

inline constexpr std::array<const char*, 13> kStatusBarItems = {
    "Caret position (page and section)", "Caret position (line and column)", "Modified", "Insert/Overwrite mode",
    "Status icons", "Current language", "Spellcheck status", "Characters without spaces",
    "Characters with spaces", "Words", "File size", "Writing time", "Writing speed"};

// The panel set of the checked items; the bits above the items are clear.
int32_t StatusPanelSet(const std::array<bool, kStatusBarItems.size()>& checked);
