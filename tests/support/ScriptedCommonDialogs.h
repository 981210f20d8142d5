#pragma once
// The desktop's file and colour dialogs answered by a script: a person who picks what the test
// says and is remembered for what they were shown.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

#include "core/FileDialogs.h"

namespace testsupport {

class TScriptedCommonDialogs final : public ICommonDialogProvider {
public:
  // The last file dialog asked for, and how many were.
  TFileDialogRequest Request;
  int32_t FileDialogs = 0;
  // What the person picks: the files, the filter, the read-only tick, the size they leave the
  // dialog at (0: the size it opened at).
  TFileDialogAnswer Answer;
  // OK or Cancel; unset, OK exactly when Answer names a file.
  std::optional<bool> Choose;
  // The colour dialog: OK with this colour when set (and Choose is not false), else Cancel; the
  // custom colour edited in place, kept whichever button closes it.
  std::optional<uint32_t> ColorAnswer;
  std::optional<std::pair<size_t, uint32_t>> CustomColorEdit;

  bool RunFileDialog(const TFileDialogRequest& request, TFileDialogAnswer& answer) override {
    Request = request;
    ++FileDialogs;
    answer = Answer;
    if (answer.StoredSize == 0) answer.StoredSize = request.StoredSize;
    return Choose.value_or(!Answer.Files.empty());
  }
  bool RunColorDialog(uint32_t& color, std::array<uint32_t, 16>& customColors) override {
    if (CustomColorEdit) customColors.at(CustomColorEdit->first) = CustomColorEdit->second;
    if (!ColorAnswer || !Choose.value_or(true)) return false;
    color = *ColorAnswer;
    return true;
  }
};

}  // namespace testsupport
