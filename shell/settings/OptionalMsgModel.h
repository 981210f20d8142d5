#pragma once
// The Optional Messages dialog's logic: which optional messages are asked, and for those that are
// not, which answer is taken in their place. It edits a copy of the stored answers (one byte per
// message: below 128 asked; 128 + k not shown, button kind k answering) and hands the copy back
// on OK.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct TOptionalMsgItem {
  uint8_t Index = 0;   // into the optional-message table
  std::string Text;    // as listed: one line, shortened with "..." where it is too wide
  bool Shortened = false;
};

class TOptionalMsgModel {
public:
  // The order the messages are listed in.
  static const std::vector<uint8_t>& DisplayOrder();
  // A message text as the list and its hints show it: "%s" as "###", "%d" as "#"; with
  // oneLine, carriage returns as spaces.
  static std::string ShownText(const std::string& text, bool oneLine);

  // textWidth measures a text in the list's font; listWidth is the width a text may take.
  TOptionalMsgModel(const std::vector<uint8_t>& answers, const std::function<int(const std::string&)>& textWidth,
                    int listWidth);

  const std::vector<TOptionalMsgItem>& Items() const { return FItems; }
  bool Asked(size_t row) const;
  // Checking asks the message again and forgets its answer; unchecking keeps the stored answer
  // when the message offers it, else takes its first button other than Cancel.
  void SetAsked(size_t row, bool asked);

  // The answers a message not asked may take: its buttons other than Cancel, as button kinds,
  // with their captions without "&".
  struct TAnswer {
    uint8_t Kind;
    std::string Caption;
  };
  std::vector<TAnswer> AnswerChoices(size_t row) const;
  // The kind answering a message that is not asked.
  uint8_t Answer(size_t row) const;
  void ChooseAnswer(size_t row, uint8_t kind);

  // The whole text for a shortened item; empty for the others.
  std::string Hint(size_t row) const;

  const std::vector<uint8_t>& Answers() const { return FAnswers; }

private:
  uint8_t& Byte(size_t row) { return FAnswers[FItems[row].Index]; }
  uint8_t Byte(size_t row) const { return FAnswers[FItems[row].Index]; }

  std::vector<uint8_t> FAnswers;
  std::vector<TOptionalMsgItem> FItems;
};
