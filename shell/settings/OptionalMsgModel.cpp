/*
 * Lists the optional messages in display order and edits how each is answered. One byte per
 * message holds the state: below 128 the message is asked, from 128 up it is answered silently
 * with the button kind left after taking 128 off. Methods take a row of the list, and the item in
 * that row gives the message index. Texts are prepared once on construction, shortened to the
 * list's width, with the full text left to the hint.
 */
#include "shell/settings/OptionalMsgModel.h"

#include "core/Messages.h"
#include "core/OptionalMessageTable.h"

namespace {

constexpr uint8_t kNotAsked = 128;

void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
  // The search goes on behind the inserted text, so a replacement containing the searched text
  // can't loop. The searched text must not be empty.
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
}

// The kinds a message may be answered with when it is not asked: every button but Cancel.
std::vector<uint8_t> AnswerKinds(uint8_t index) {
  // Bit n stands for button kind n: a set of binary 101 offers kinds 0 and 2, less Cancel.
  const uint16_t buttons = OptionalMessageButtonSet(index);
  std::vector<uint8_t> kinds;
  for (uint8_t kind = 0; kind < kMsgButtonKinds; ++kind)
    if (kind != mbkCancel && (buttons & (1u << kind))) kinds.push_back(kind);
  return kinds;
}

std::string WithoutAmpersands(const char* caption) {
  std::string out;
  for (const char* c = caption; *c; ++c)
    if (*c != '&') out += *c;
  return out;
}

}  // namespace

const std::vector<uint8_t>& TOptionalMsgModel::DisplayOrder() {
  // Position is the row, value the message index: row 2 shows message 36. An index not listed
  // here, such as 11, gets no row.
  static const std::vector<uint8_t> order = {0,  3,  36, 4,  1,  2,  5,  6,  25, 24, 23, 7,  18, 8,  15, 32,
                                             38, 45, 16, 35, 9,  10, 12, 33, 22, 19, 37, 14, 29, 30, 31, 39,
                                             40, 41, 48, 49, 50, 26, 27, 28, 13, 21, 20, 44, 42, 34, 43, 46};
  return order;
}

std::string TOptionalMsgModel::ShownText(const std::string& text, bool oneLine) {
  std::string shown = text;
  if (oneLine)
    for (char& c : shown)
      if (c == '\r') c = ' ';
  ReplaceAll(shown, "%s", "###");
  ReplaceAll(shown, "%d", "#");
  return shown;
}

TOptionalMsgModel::TOptionalMsgModel(const std::vector<uint8_t>& answers,
                                     const std::function<int(const std::string&)>& textWidth, int listWidth)
    : FAnswers(answers) {
  // A shorter list is filled up with 0, so messages it doesn't cover are asked.
  if (FAnswers.size() < kOptionalMessageCount) FAnswers.resize(kOptionalMessageCount, 0);
  for (uint8_t index : DisplayOrder()) {
    TOptionalMsgItem item;
    item.Index = index;
    item.Text = ShownText(OptionalMessageEntry(index).Text, true);
    if (textWidth(item.Text) > listWidth) {
      // Cut at whole UTF-8 characters until the text with the dots fits.
      std::string cut = item.Text;
      while (!cut.empty() && textWidth(cut + "...") > listWidth) {
        unsigned char last;
        // Bytes 80 to BF (hex) continue a character, so removal goes on until its first byte is
        // gone: for C3 A9 both go. If nothing fits, the dots stand alone.
        do {
          last = static_cast<unsigned char>(cut.back());
          cut.pop_back();
        } while (!cut.empty() && (last & 0xC0) == 0x80);
      }
      item.Text = cut + "...";
      item.Shortened = true;
    }
    FItems.push_back(std::move(item));
  }
}

bool TOptionalMsgModel::Asked(size_t row) const { return Byte(row) < kNotAsked; }

void TOptionalMsgModel::SetAsked(size_t row, bool asked) {
  if (asked) {
    // This also drops the answer kept in the byte; switching asking off again starts from kind 0.
    Byte(row) = 0;
    return;
  }
  uint8_t kind = Byte(row) % kNotAsked;
  const std::vector<uint8_t> kinds = AnswerKinds(FItems[row].Index);
  bool offered = false;
  for (uint8_t k : kinds) offered = offered || k == kind;
  // A kind the message doesn't offer is replaced by its first offered one. Byte 0 gives kind 0,
  // which stays if offered; if kinds 2 and 3 are offered, it becomes 2 and the byte 130.
  if ((kind > 15 || !offered) && !kinds.empty()) kind = kinds.front();
  Byte(row) = static_cast<uint8_t>(kNotAsked + kind);
}

std::vector<TOptionalMsgModel::TAnswer> TOptionalMsgModel::AnswerChoices(size_t row) const {
  std::vector<TAnswer> choices;
  for (uint8_t kind : AnswerKinds(FItems[row].Index)) choices.push_back({kind, WithoutAmpersands(MsgButtonCaption(kind))});
  return choices;
}

uint8_t TOptionalMsgModel::Answer(size_t row) const { return Byte(row) % kNotAsked; }

// The kind isn't checked here, so pass one from AnswerChoices. Storing it also turns asking off.
void TOptionalMsgModel::ChooseAnswer(size_t row, uint8_t kind) { Byte(row) = static_cast<uint8_t>(kNotAsked + kind); }

std::string TOptionalMsgModel::Hint(size_t row) const {
  if (!FItems[row].Shortened) return {};
  return ShownText(OptionalMessageEntry(FItems[row].Index).Text, false);
}
