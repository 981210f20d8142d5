#pragma once
// The paragraph commands' dialogs, panels and choosers as a test scripts them: each dialog answers
// through what the test sets (cancelled otherwise), the gallery with the list given; the pattern
// dialogs, panels, boxes and focus asked for are logged in order (in a log of its own or one the
// test shares between the dialog fakes).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "document/AutoList.h"
#include "document/ParFormat.h"
#include "document/StyleList.h"
#include "shell/commands/ParagraphCommandExecutor.h"

namespace testsupport {

class TScriptedParagraphCommandDialogs final : public IParagraphCommandDialogs {
public:
  TScriptedParagraphCommandDialogs() : Asked(FOwnLog) {}
  explicit TScriptedParagraphCommandDialogs(std::vector<std::string>& asked) : Asked(asked) {}
  std::function<bool(TParFormat&, int32_t)> ParaFormat;
  bool EditParaFormat(TDoc&, TParFormat& format, int32_t kind) override { return ParaFormat && ParaFormat(format, kind); }
  bool EditPatternParaFormat(int32_t pattern) override {
    Asked.push_back("pattern paragraph " + std::to_string(pattern));
    return true;
  }
  bool ChoosePatternStyle(int32_t pattern) override {
    Asked.push_back("pattern style " + std::to_string(pattern));
    return true;
  }
  std::function<bool(int32_t, TFormatStyleListInfo&)> StyleList;
  bool EditStyleList(TDoc&, int32_t preselected, TFormatStyleListInfo& changes) override {
    return StyleList && StyleList(preselected, changes);
  }
  std::function<bool(TListDialogRequest&)> ListDialog;
  bool EditListFormat(TDoc&, TListDialogRequest& request) override {
    Asked.push_back(request.Caption);
    return ListDialog && ListDialog(request);
  }
  const TAutoList* Gallery = nullptr;
  const TAutoList* GalleryList(int32_t kind) override {
    Asked.push_back("gallery " + std::to_string(kind));
    return Gallery;
  }
  std::function<bool(TAutoList&, int32_t, bool)> Bullet;
  bool ChooseBullet(TDoc&, TAutoList& list, int32_t level, bool picture) override {
    return Bullet && Bullet(list, level, picture);
  }
  void DropDownToolbarBox(int32_t command) override { Asked.push_back("drop " + std::to_string(command)); }
  void ClearListHighlight(TDoc&) override { Asked.push_back("highlight cleared"); }
  void RunPanelCommand(TDoc&, int32_t command) override { Asked.push_back("panel " + std::to_string(command)); }
  void FocusDocument() override { Asked.push_back("focus"); }
  std::vector<std::string>& Asked;

private:
  std::vector<std::string> FOwnLog;
};

}  // namespace testsupport
