#pragma once
// The Save As eBook windows and desktop as a test answers them: the file chosen (none: cancelled),
// the form filled by the test and saved unless told otherwise, the margins typed, the fonts to
// embed, the reader and program folder; messages, opened books and started programs are kept.
#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "shell/commands/SaveAsEbook.h"

namespace testsupport {

class TScriptedEbookDialogs final : public IEbookDialogs {
public:
  bool ChooseEbookFile(std::filesystem::path& fileName) override {
    Proposed = fileName;
    if (Answer.empty()) return false;
    fileName = Answer;
    return true;
  }
  bool ShowEbookForm(TEbookForm& form) override {
    ++Shown;
    Seen = form.Fields;
    if (Fill) Fill(form);
    return SaveInForm && form.Save();
  }
  bool ShowMarginsForm(TEbookPgMargForm& form) override {
    form.Margins = Margins;
    return form.Accept(*this) < 0;
  }
  bool ShowEmbedForm(TEbookEmbedForm& form) override {
    for (size_t i = 0; i < form.Names.size(); ++i)
      form.Checked[i] = std::find(Embedded.begin(), Embedded.end(), form.Names[i]) != Embedded.end();
    return true;
  }
  bool ChooseCoverPicture(std::filesystem::path& file) override {
    if (CoverFile.empty()) return false;
    file = CoverFile;
    return true;
  }
  void ShowInformation(const std::string& text) override { Messages.push_back(text); }
  void ShowWarning(const std::string& text) override { Messages.push_back(text); }
  void ShowError(const std::string& text) override { Messages.push_back(text); }
  std::string EpubReader() override { return Reader; }
  bool OpenBook(const std::filesystem::path& book) override {
    Opened.push_back(book);
    return true;
  }
  std::filesystem::path ProgramFolder() override { return Program; }
  bool StartDetached(const std::filesystem::path& program, const std::vector<std::string>& arguments) override {
    Started.emplace_back(program, arguments);
    return true;
  }
  std::vector<std::string> FontNames() override { return Fonts; }
  bool IsVavuroRuze(const TDoc& doc) override { return &doc == VavuroRuze; }

  std::filesystem::path Answer, Proposed, Program;
  std::filesystem::path CoverFile;
  const TDoc* VavuroRuze = nullptr;  // the document that is the Vavuro Ruze  // the picture a cover is loaded from (none: cancelled)
  std::string Reader;
  std::vector<std::string> Fonts{"Times New Roman", "Arial", "Courier New"};
  std::vector<std::string> Embedded{"Arial"};  // the fonts the embedding dialog ticks
  bool SaveInForm = true;
  std::array<std::string, 4> Margins{"1", "1,5", "2", "0"};
  std::function<void(TEbookForm&)> Fill;
  int Shown = 0;
  TEbookFields Seen;
  std::vector<std::string> Messages;
  std::vector<std::filesystem::path> Opened;
  std::vector<std::pair<std::filesystem::path, std::vector<std::string>>> Started;
};

}  // namespace testsupport
