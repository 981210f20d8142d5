#pragma once
// The window list without its widget: one line per open document (the dispatcher's order) but
// the one left out, and the line chosen at the start: the active document's place in the list
// of all documents, kept within the lines (with the active document left out, the document
// opened after it, or the last one).
#include <string>
#include <vector>

class TDoc;

struct TWindowListLine {
  TDoc* Doc;
  std::string Caption;  // the document window's caption
};

class TWindowListModel {
public:
  // docs: every open document in order; active and excluded may be nullptr.
  TWindowListModel(const std::vector<TWindowListLine>& docs, const TDoc* active, const TDoc* excluded);

  const std::vector<TWindowListLine>& Lines() const { return FLines; }
  // The chosen line; -1 when the list is empty.
  int Selected() const { return FSelected; }
  void Select(int line);
  // OK: the chosen line's document; nullptr when nothing is chosen.
  TDoc* Chosen() const;

private:
  std::vector<TWindowListLine> FLines;
  int FSelected = -1;
};
