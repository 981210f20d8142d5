#pragma once
// Help: a help topic (a dialog's or a command's number) becomes a page name through the embedded
// "HELPINDEX" table, and the page opens in the user's browser below the help location. Requests
// within three seconds of the last page opened are dropped, so a double F1 or a help button
// clicked twice opens one page and plays one sound.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/Types.h"

// What opening a help page needs of the desktop. The program provides it.
class IHelpBrowser {
public:
  virtual ~IHelpBrowser() = default;
  // Hands the address to the user's browser; false when no browser could take it.
  virtual bool OpenAddress(const AnsiString& address) = 0;
  // Puts the address on the clipboard, for the user to take to a browser by hand.
  virtual void CopyAddress(const AnsiString& address) = 0;
  // Milliseconds from any fixed point; only differences count.
  virtual uint64_t TickCount() = 0;
};

// The help location the program was built with: the folder of its help pages, a URL ending in
// "/en/help/" (a file URL of the pages installed with the program unless the build names another).
AnsiString DefaultHelpBase();

class THelpManager {
public:
  // Topics from the embedded "HELPINDEX" table; throws when that resource is missing.
  THelpManager(IHelpBrowser& browser, AnsiString base = DefaultHelpBase());
  // Topics from a packed string table's bytes.
  THelpManager(std::string helpIndex, IHelpBrowser& browser, AnsiString base);

  // The page name of a topic (an anchor after "#"), empty for a topic without a page.
  std::string PageOf(int32_t topic) const;
  // Opens the topic's page; a topic without a page does nothing.
  void ShowHelp(int32_t topic);
  // The help's first page.
  void OpenHelpHome();
  // Opens the base followed by the page name (unless a page opened less than 3000 ms ago): the
  // HELP event sounds; a browser that cannot take it leaves the address on the clipboard and
  // says so.
  void OpenPage(std::string_view pageName);

  const AnsiString& Base() const { return FBase; }
  // The address of the help's first page: the base, or its "index.htm" where the base is a
  // folder on disk (a file URL names no default page).
  AnsiString HomeAddress() const;

private:
  void OpenAddress(const AnsiString& address);

  std::string FHelpIndex;
  IHelpBrowser& FBrowser;
  AnsiString FBase;
  bool FOpenedOnce = false;
  uint64_t FLastOpened = 0;
};
