#pragma once
// Where the windows of open documents stand: the main window's document area. The document
// dispatcher decides when a document's window enters, comes to the front, changes its caption
// or leaves; the area places it. The main window implements this over its MDI area, tests
// record the calls.
#include <string>

class TDoc;

class IDocPlacement {
public:
  virtual ~IDocPlacement() = default;
  // The window of a document just opened or created enters the area, maximised when asked.
  virtual void AddDocWindow(TDoc& doc, bool maximise) = 0;
  // Brings the document's window to the front as the active one.
  virtual void ActivateDocWindow(TDoc& doc) = 0;
  virtual void SetDocCaption(TDoc& doc, const std::string& caption) = 0;
  // The window leaves the area; the document is freed right after.
  virtual void RemoveDocWindow(TDoc& doc) = 0;
  // The window leaves the area but stays, hidden, with its document (the Vavuro Ruze's).
  virtual void HideDocWindow(TDoc& doc) = 0;
  // The document's window stands in the area and can take input.
  virtual bool IsLive(const TDoc& doc) const = 0;
  virtual bool IsMaximized(const TDoc& doc) const = 0;
};
