#pragma once
// The field lists of the document window's context menu (the fields, hyperlinks or tables of
// contents under the mouse, or in the selection there): selecting them and copying them.
#include <vector>

class TDoc;
class TField;

// The selection becomes the fields' ranges in order of their starts, merged where they meet;
// the current format and the command states are refreshed, the changed ranges repainted (unless
// selection repainting is held).
void SelectFields(TDoc& doc, const std::vector<TField*>& fields);
// The fields are selected and copied with the copy command; the selection comes back
// afterwards. For a list of hyperlinks the clipboard manager holds the list while the copy
// runs, so the text it offers is their addresses.
void CopyFields(TDoc& doc, const std::vector<TField*>& fields, bool hyperlinks);
