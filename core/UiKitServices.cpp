/*
 * Keeps the current shell services behind one pointer, which starts at a built-in default object
 * and returns to it on nullptr, so that UiKitServices() has an object to refer to before
 * registration.
 */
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

TNoShellServices gNoShellServices;
IUiKitServices* gUiKitServices = &gNoShellServices;

}  // namespace

// The pointer does not own its object: a registered one must live until it is replaced.
void SetUiKitServices(IUiKitServices* services) { gUiKitServices = services ? services : &gNoShellServices; }
IUiKitServices& UiKitServices() { return *gUiKitServices; }
