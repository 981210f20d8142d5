#include "dialogs/EnvelopeDialog.h"

#include <algorithm>

#include "core/MeasureUnits.h"
#include "core/PredefinedPages.h"

TEnvelopeDialogModel::TEnvelopeDialogModel(const TEnvelopeOptions& options) : Options(options) {}

std::vector<std::string> TEnvelopeDialogModel::SizeNames() {
  std::vector<std::string> names;
  for (int index = kFirstEnvelopePage; index <= kLastEnvelopePage; ++index)
    names.push_back(GetPredefinedPageName(index, true));
  return names;
}

int32_t TEnvelopeDialogModel::SizeItem() const {
  const int index = FindPredefinedEnvelope(Options.Width, Options.Height);
  return index < 0 ? kCustomSize : index - kFirstEnvelopePage;
}

void TEnvelopeDialogModel::ChooseSize(int32_t item) {
  if (item < 0 || item >= kCustomSize) return;
  const TPredefinedPageInfo& page = PredefinedPages[static_cast<size_t>(kFirstEnvelopePage + item)];
  Options.Width = std::max(page.Width, page.Height);
  Options.Height = std::min(page.Width, page.Height);
}

std::string TEnvelopeDialogModel::PositionText(int32_t hundredths, bool ofWidth) const {
  const int32_t size = ofWidth ? Options.Width : Options.Height;
  const int64_t distance = static_cast<int64_t>(hundredths) * size / 10000;
  return std::string(ofWidth ? "of width (" : "of height (") + TwipsToMeasurementText(static_cast<int32_t>(distance)) + ")";
}

std::string TEnvelopeDialogModel::StoredAddress(const std::string& text) {
  std::string stored;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    if (text[i] == '\r' || text[i] == '\n')
      stored += "||";
    else
      stored += text[i];
  }
  return stored;
}

std::string TEnvelopeDialogModel::ShownAddress(const std::string& stored) {
  std::string shown;
  for (size_t i = 0; i < stored.size(); ++i) {
    if (stored[i] == '|' && i + 1 < stored.size() && stored[i + 1] == '|') {
      shown += "\r\n";
      ++i;
    } else {
      shown += stored[i];
    }
  }
  return shown;
}

TEnvelopeProblem TEnvelopeDialogModel::CheckAddresses(const std::string& delivery, const std::string& returnAddress,
                                                      int32_t chosenAddresses) const {
  const auto blank = [](const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\t'; });
  };
  if (Addressee == eaSingle && blank(delivery)) return {efDelivery, "Please specify delivery address."};
  if (Addressee == eaMultiple && chosenAddresses == 0)
    return {efAddressList, "No addresses are currently selected. Please select addresses and try again."};
  if (Addressee != eaSelected && !Options.OmitRetAddr && blank(returnAddress))
    return {efReturn, "Please specify return address, or check the \"Omit\" box."};
  return {};
}
