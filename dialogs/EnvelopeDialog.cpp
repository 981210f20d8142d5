/*
 * Turns envelope settings into what the dialog shows and back, and reports the first address
 * problem found. The size methods map between list items and the page table by the offset
 * kFirstEnvelopePage. Addresses and font text are packed into single-line strings for storage, and
 * only the addresses have a way back here.
 */
#include "dialogs/EnvelopeDialog.h"

#include <algorithm>

#include "core/MeasureUnits.h"
#include "core/PredefinedPages.h"

TEnvelopeDialogModel::TEnvelopeDialogModel(const TEnvelopeOptions& options) : Options(options) {}

std::string TEnvelopeDialogModel::ChosenText() const {
  return std::to_string(Chosen.size()) + " address(es) selected";
}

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
  // Items outside the predefined range, kCustomSize among them, leave the size as it is.
  if (item < 0 || item >= kCustomSize) return;
  const TPredefinedPageInfo& page = PredefinedPages[static_cast<size_t>(kFirstEnvelopePage + item)];
  Options.Width = std::max(page.Width, page.Height);
  Options.Height = std::min(page.Width, page.Height);
}

std::string TEnvelopeDialogModel::PositionText(int32_t hundredths, bool ofWidth) const {
  const int32_t size = ofWidth ? Options.Width : Options.Height;
  // Positions are hundredths of a percent: 5000 on a side of 9000 twips gives 5000 * 9000 / 10000
  // = 4500 twips. The product is formed in 64 bits so that it cannot overflow.
  const int64_t distance = static_cast<int64_t>(hundredths) * size / 10000;
  return std::string(ofWidth ? "of width (" : "of height (") + TwipsToMeasurementText(static_cast<int32_t>(distance)) + ")";
}

std::string TEnvelopeDialogModel::StoredAddress(const std::string& text) {
  std::string stored;
  for (size_t i = 0; i < text.size(); ++i) {
    // Skipping the CR of a CR LF pair makes the pair one "||"; a lone CR or LF also gives one.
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
    // Bars are paired from the left, so "a|||b" becomes "a", a line break and "|b".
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
  // For eaSelected neither address is checked, so that choice passes with both texts blank.
  if (Addressee != eaSelected && !Options.OmitRetAddr && blank(returnAddress))
    return {efReturn, "Please specify return address, or check the \"Omit\" box."};
  return {};
}

std::string StoredAddressFonts(const std::string& rtf) {
  const auto isLetter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  std::string stored;
  stored.reserve(rtf.size());
  for (size_t i = 0; i < rtf.size(); ++i) {
    const char c = rtf[i];
    if (c != '\r' && c != '\n') {
      stored += c;
      continue;
    }
    // Does the text so far end in a control word ("\\word" or "\\word-12")?
    size_t k = stored.size();
    while (k > 0 && isDigit(stored[k - 1])) --k;
    // A hyphen belongs to the number only when digits follow it: "\\li-12" is traced back to
    // "\\li", while "\\li-" is no control word.
    if (k > 0 && stored[k - 1] == '-' && k < stored.size()) --k;
    const size_t wordEnd = k;
    while (k > 0 && isLetter(stored[k - 1])) --k;
    bool controlWord = k < wordEnd && k > 0 && stored[k - 1] == '\\';
    // An escaped backslash before it ("\\\\par") makes it text.
    if (controlWord) {
      size_t slashes = 0;
      for (size_t j = k; j > 0 && stored[j - 1] == '\\'; --j) ++slashes;
      // Backslashes pair up from the left, so only an odd run leaves one to open the word.
      controlWord = slashes % 2 == 1;
    }
    size_t next = i + 1;
    while (next < rtf.size() && (rtf[next] == '\r' || rtf[next] == '\n')) ++next;
    const char following = next < rtf.size() ? rtf[next] : '\0';
    if (controlWord && (isLetter(following) || isDigit(following) || following == '-' || following == ' ')) stored += ' ';
    // The whole run of breaks is consumed at once, giving at most one space; the loop's own
    // increment then lands on next.
    i = next - 1;
  }
  return stored;
}
