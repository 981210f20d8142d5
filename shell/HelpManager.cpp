/*
 * Turns a help topic number into a page name through a packed index, joins it to the base address
 * and hands the result to the browser. Topic pages, named pages and the help home all end in
 * OpenAddress, which drops requests that follow too quickly and reports a failed launch.
 */
#include "shell/HelpManager.h"

#include <stdexcept>

#include "core/MessageServices.h"
#include "core/Messages.h"
#include "core/Resources.h"
#include "core/TextRoutines.h"

// Written by the build: the help location it was configured with.
extern const char* const kConfiguredHelpBase;

namespace {

constexpr uint64_t kHelpRepeatMs = 3000;
constexpr int kSoundHelp = 8300;
constexpr char kHelpBrowserError[] =
    "Error launching Web browser.\rYou might wish to visit this URL manually:\r\r%s\r\r"
    "Quillora has placed this URL onto the clipboard.";

std::string EmbeddedHelpIndex() {
  const auto table = FindResourceData("HELPINDEX", "HELPINDEX");
  if (!table) throw std::runtime_error("The resource \"HELPINDEX\" is missing");
  // The size is passed explicitly because the table is binary and may hold zero bytes, at which a
  // plain C string would end.
  return std::string(reinterpret_cast<const char*>(table->Data), table->Size);
}

}  // namespace

AnsiString DefaultHelpBase() { return kConfiguredHelpBase; }

THelpManager::THelpManager(IHelpBrowser& browser, AnsiString base)
    : THelpManager(EmbeddedHelpIndex(), browser, std::move(base)) {}

THelpManager::THelpManager(std::string helpIndex, IHelpBrowser& browser, AnsiString base)
    : FHelpIndex(std::move(helpIndex)), FBrowser(browser), FBase(std::move(base)) {}

std::string THelpManager::PageOf(int32_t topic) const {
  // Only a view of FHelpIndex, with no copy made.
  const TResourceData table{reinterpret_cast<const uint8_t*>(FHelpIndex.data()), FHelpIndex.size()};
  return GetPackedString(table, topic);
}

void THelpManager::ShowHelp(int32_t topic) {
  const std::string page = PageOf(topic);
  // A topic without a page is silently ignored.
  if (!page.empty()) OpenPage(page);
}

AnsiString THelpManager::HomeAddress() const {
  if (FBase.rfind("file:", 0) == 0) return FBase + "index.htm";
  return FBase;
}

void THelpManager::OpenHelpHome() { OpenAddress(HomeAddress()); }

void THelpManager::OpenPage(std::string_view pageName) { OpenAddress(FBase + AnsiString(pageName)); }

void THelpManager::OpenAddress(const AnsiString& address) {
  const uint64_t now = FBrowser.TickCount();
  // After an opening at tick 10000, a request at 12999 is dropped and one at 13000 goes through.
  // FOpenedOnce lets the first request pass whatever the tick count is.
  if (FOpenedOnce && now - FLastOpened < kHelpRepeatMs) return;
  if (!FBrowser.OpenAddress(address)) {
    // Copied before the message appears, since its text says the address is already on the
    // clipboard.
    FBrowser.CopyAddress(address);
    ShowErrorMsg(FillIn(kHelpBrowserError, address));
  }
  MessageShell().PlayEventSound(kSoundHelp);
  FOpenedOnce = true;
  FLastOpened = now;
}
