#pragma once
// How one pagination run (TDoc::Paginate) goes: options the run is given instead of document
// flags pushed around it.
#include "document/DocViewLink.h"

struct TPaginateOptions {
  // The header or footer being edited is laid out on its page as it stands (after an edit of it,
  // whose own work lays it out afterwards) instead of being kept aside for the run.
  bool KeepEditedHeaderFooterLayout = false;
  // How far the views follow the run.
  TViewFollow View;
};
