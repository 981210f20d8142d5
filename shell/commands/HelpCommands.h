#pragma once
// The help family (100000-102999): help contents and topics, the support and home pages (opened
// through the hyperlink checks), tips, the update check and the About box. The windows come
// through IHelpCommandHost, which the program's start-up provides.
#include <cstdint>

#include "shell/CommandDispatcher.h"

#include <string_view>

// The maker's pages: the web site (core/Vocabulary.h), its support page, and any page of the site
// by its path (the site's address and the path joined by one "/").
AnsiString MakersHomePage();
AnsiString MakersSupportPage();
AnsiString MakersPage(std::string_view path);

class IHelpCommandHost {
public:
  virtual ~IHelpCommandHost() = default;
  // Help contents (topic 0) or the topic of a command.
  virtual void ShowHelp(int32_t topic) = 0;
  virtual void ShowTips() = 0;
  virtual void CheckForUpdates() = 0;
  virtual void ShowAbout() = 0;
};

class THelpCommandExecutor final : public ICommandRangeExecutor {
public:
  THelpCommandExecutor(TCommandDispatcher& commands, IHelpCommandHost& host);
  ~THelpCommandExecutor() override;
  void Register();
  void ExecuteCommand(int32_t command) override;

  // The tips window opens at the next idle pass once offered at start-up; 101100 takes the offer.
  void OfferTipsAtStartUp() { FTipsAtStartUp = true; }
  bool TipsAtStartUp() const { return FTipsAtStartUp; }

private:
  bool FTipsAtStartUp = false;
  TCommandDispatcher& FCommands;
  IHelpCommandHost& FHost;
};
