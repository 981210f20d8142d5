#pragma once
// The command manager and the rest of the shell as a document window sees them, answered by a
// test: the commands run, addresses and links followed, files dropped, zooms, status messages,
// symbols, palette formats and bullet toolbars are recorded; which commands are enabled, the
// busy, full-screen and mouse modes, whether the side panel takes the wheel and the answers of a
// close are the test's. Twists: a command can be run as the program would, dropped files can be
// inserted.
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "document/Doc.h"
#include "document/Field.h"
#include "editing/InsertFile.h"
#include "window/DocForm.h"
#include "window/DocFormServices.h"

namespace testsupport {

class TRecordingWindowShell final : public TWindowShell {
public:
  bool CommandManagerBusy() const override { return Busy; }
  void ExecuteCommand(int32_t command) override {
    Commands.push_back(command);
    if (RunCommand) RunCommand(command);
  }
  bool CommandEnabled(int32_t command) override { return EveryCommandEnabled || Enabled.count(command) > 0; }
  void StampUserAction() override { ++UserActions; }
  int UserActions = 0;
  void ExecuteCommandWithNumber(int32_t command, int32_t number) override { NumberedCommands.push_back({command, number}); }
  std::vector<std::pair<int32_t, int32_t>> NumberedCommands;
  void DocWindowActivated(TDoc&) override { ++Activated; }
  bool FullScreen() const override { return IsFullScreen; }
  int32_t MouseMode() const override { return Mode; }
  void FollowAddress(const AnsiString& address) override { Followed.push_back(address); }
  void FollowHyperlink(TDoc&, TField& link) override { FollowedLinks.push_back(&link); }
  void DropFiles(TDoc& doc, const std::vector<std::string>& files, int mode) override {
    Dropped.push_back({files, mode});
    if (InsertsDroppedFiles && mode == 1)
      for (const std::string& file : files) InsertFile(doc, file, 7);
  }
  std::vector<std::pair<std::vector<std::string>, int>> Dropped;
  // Files dropped to be inserted (mode 1) go into the document as the dispatcher inserts them.
  bool InsertsDroppedFiles = false;
  // The close: the Vavuro Ruze document, the save (its result; 0 leaves the document unmodified)
  // and the close through the dispatcher.
  bool IsVavuroRuzeDoc(TDoc&) const override { return VavuroRuze; }
  int32_t SaveDocument(TDoc& doc) override {
    ++Saves;
    if (SaveResult == 0) doc.Modified = 0;
    return SaveResult;
  }
  void CloseDocument(TDoc&) override { ++Closes; }
  bool VavuroRuze = false;
  int32_t SaveResult = 0;
  int Saves = 0, Closes = 0;
  std::vector<TField*> FollowedLinks;
  AnsiString MenuItemCaption(int32_t command) override { return "command " + std::to_string(command); }
  struct Zoom {
    bool In;
    TPoint Point;
    int32_t Page;
    TPoint PagePoint;
    int32_t Step;
  };
  void ZoomAtPoint(bool zoomIn, TPoint point, int32_t page, TPoint pagePoint, int32_t step) override {
    Zooms.push_back({zoomIn, point, page, pagePoint, step});
  }
  int32_t StatusMode() const override { return Status.empty() ? 0 : 2; }
  void ShowStatusMessage(const AnsiString& text) override { Status.push_back(text); }
  void EndStatusMessage() override { Status.clear(); }
  void HoverActivateDocTab() override { ++TabHovers; }
  bool SidePanelTakesWheel(TDoc&, const TWheelMessage& message) override {
    WheelsOffered.push_back(message.Delta);
    return PanelTakesWheel;
  }
  std::vector<int32_t> WheelsOffered;
  bool PanelTakesWheel = false;
  int TabHovers = 0;
  void OpenSymbolDialog(TDoc&, const AnsiString& fontName, int32_t code) override { Symbols.push_back({fontName, code}); }
  std::vector<std::pair<AnsiString, int32_t>> Symbols;
  void AddFormatToPalette(const TCharFormat& format) override { PaletteFormats.push_back(format); }
  // The bullets toolbar: true shown and placed, false shown, and closings.
  void ShowBulletToolbar(bool place) override { BulletBars.push_back(place); }
  void CloseBulletToolbar() override { ++BulletBarsClosed; }
  std::vector<bool> BulletBars;
  int BulletBarsClosed = 0;
  std::vector<TCharFormat> PaletteFormats;
  std::vector<Zoom> Zooms;
  std::vector<AnsiString> Status;
  std::vector<AnsiString> Followed;
  bool Busy = false, IsFullScreen = false;
  int32_t Mode = 0;
  std::vector<int32_t> Commands;
  // Run after a command is recorded, as the program would run it; unset: nothing more.
  std::function<void(int32_t)> RunCommand;
  std::set<int32_t> Enabled;
  bool EveryCommandEnabled = false;
  int Activated = 0;
};

}  // namespace testsupport
