#pragma once
// Text dragged out of a document window and data dropped into one. Inside its own window a drag
// of the selection is the window's mouse work (the drop caret follows the pointer, the release
// moves or copies with edit action 18); once the pointer leaves the window the toolkit's drag
// takes over through the drag runner, and it is cancelled again when the pointer comes back.
// The drop target reads what is dropped through the clipboard manager, as it reads the
// clipboard.
#include <cstdint>

#include "platform/Clipboard.h"
#include "platform/Geometry.h"

class TDoc;
class TDocForm;
class TOperation;

// What a drop does with the data.
inline constexpr uint8_t deNone = 0, deCopy = 1, deMove = 2;

// The effect the keys ask for among those the source allows: Ctrl alone copies, anything else
// moves; an effect the source does not allow gives way to the other one; none when neither is.
uint8_t DropEffectFor(uint16_t keyState, uint8_t allowed);

// The one drag out of a document window that runs at a time: the document whose window
// started it and the operation a drop into another document recorded.
struct TDragState {
  TDoc* SourceDoc = nullptr;
  TOperation* DroppedOperation = nullptr;
};
TDragState& DragState();

// Runs the toolkit's drag of a window's selection until a drop, a cancel, or the pointer's
// return to the window (cameBack). The result is the effect the drop reported (deNone for none).
class IDragRunner {
public:
  virtual ~IDragRunner();
  virtual uint8_t RunDrag(TDocForm& source, uint8_t allowed, bool& cameBack) = 0;
};
// nullptr: none (a drag out of the window then names the missing runner).
void RegisterDragRunner(IDragRunner* runner);

// The drop target of one document window.
class TDocDropTarget {
public:
  explicit TDocDropTarget(TDocForm& form) : FForm(form) {}
  // The data enters the window: the effect offered (deNone when it cannot be dropped here).
  uint8_t DragEnter(TClipboard& data, uint16_t keyState, TPoint point, uint8_t allowed);
  uint8_t DragOver(uint16_t keyState, TPoint point);
  void DragLeave();
  // The drop at a client point: text, rich text and pictures are pasted there, files inserted
  // (with Ctrl as hyperlinks to them). The effect reported is deNone unless the drop recorded
  // an operation, so that a source never deletes what did not arrive.
  uint8_t Drop(TClipboard& data, uint16_t keyState, TPoint point);
  bool Accepting() const { return FAccept; }
  uint8_t LastEffect() const { return FLastEffect; }

private:
  TDocForm& FForm;
  bool FAccept = false;
  bool FIsClip = false;
  uint8_t FAllowed = 0;
  uint8_t FLastEffect = deNone;
};

// The local file paths of a file list (cfHDrop bytes).
std::vector<std::string> DroppedFiles(const std::string& bytes);
