#pragma once
// The editing dialogs as a person would answer them. Document Properties: OK sets the title
// given, Cancel changes nothing. List format: the first list copy at level 1, or Cancel; each
// request's caption is kept. Both count as OK unless the test cancels; showings are counted.
#include <string>
#include <vector>

#include "document/AutoList.h"
#include "document/Doc.h"
#include "editing/EditingServices.h"

namespace testsupport {

class TScriptedEditingDialogs final : public TEditingDialogs {
public:
  bool PropertiesOk = false;
  WideString Title = u"Changed";
  int PropertiesShown = 0;
  bool ListOk = true;
  std::vector<std::string> ListRequests;

  bool EditDocProperties(TDoc& doc) override {
    ++PropertiesShown;
    if (PropertiesOk) doc.Properties.Title = Title;
    return PropertiesOk;
  }
  bool EditListFormat(TDoc&, TListFormatRequest& request) override {
    ListRequests.push_back(request.Caption);
    if (!ListOk) return false;
    request.Chosen = request.Lists->front().get();
    request.Level = 1;
    return true;
  }
};

}  // namespace testsupport
