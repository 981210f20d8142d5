#include "core/UiKitServices.h"

#include "core/Messages.h"

namespace {

class TNoShellServices : public IUiKitServices {
public:
  void ShowHelp(int32_t) override { ShowErrorMsg("The help viewer is not installed."); }
  bool PlaceAtBottom(int32_t, int32_t, bool, TWindowOrigin&) override { return false; }
  bool ToolbarListHintsEnabled() override { return true; }
  void NoteToolbarListCancelled() override {}
};

TNoShellServices gDefaults;
IUiKitServices* gServices = &gDefaults;

}  // namespace

void SetUiKitServices(IUiKitServices* services) { gServices = services ? services : &gDefaults; }
IUiKitServices& UiKitServices() { return *gServices; }
