/*
 * Copies five text properties out of a document record, lets a callback edit them and writes them
 * back only if it answers true. The length cap applies to what is shown and to changed text, not
 * to untouched text.
 */
#include "dialogs/DocPropertiesModel.h"

#include "document/Doc.h"

namespace {

// Indexed by TDocPropertyText, so the order must match the enum.
WideString TDocProperties::*const kFields[dpTextCount] = {&TDocProperties::Title, &TDocProperties::Subject,
                                                          &TDocProperties::Author, &TDocProperties::Keywords,
                                                          &TDocProperties::Comments};

WideString Capped(const WideString& text) {
  if (text.size() <= TDocPropertiesModel::kMaxChars) return text;
  size_t length = TDocPropertiesModel::kMaxChars;
  const char16_t last = text[length - 1];
  if (last >= 0xD800 && last <= 0xDBFF) --length;  // a high surrogate whose partner would be cut off
  return text.substr(0, length);
}

}  // namespace

TDocPropertiesModel::TDocPropertiesModel(const TDocProperties& properties) {
  for (int32_t i = 0; i < dpTextCount; ++i) FTexts[i] = properties.*kFields[i];
}

WideString TDocPropertiesModel::Shown(TDocPropertyText which) const { return Capped(FTexts[which]); }

void TDocPropertiesModel::TakeShown(TDocPropertyText which, const WideString& text) {
  // Comparing with the shown form detects an edit: a 3000-unit text is shown as 2048 units, and
  // getting those same 2048 back leaves all 3000 in place.
  if (text != Shown(which)) FTexts[which] = Capped(text);
}

void TDocPropertiesModel::Apply(TDocProperties& properties) const {
  for (int32_t i = 0; i < dpTextCount; ++i) properties.*kFields[i] = FTexts[i];
}

bool RunDocPropertiesDialog(TDocProperties& properties, const std::function<bool(TDocPropertiesModel&)>& show) {
  TDocPropertiesModel model(properties);
  if (!show(model)) return false;
  model.Apply(properties);
  return true;
}
