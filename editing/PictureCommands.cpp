/*
 * Changes the format or the pixels of pictures and objects through undoable records. Both commands
 * collect their objects first, skip those that need no change, build a record holding the new
 * state, apply it with Undo() and then hand it to AddSubOperation. Colour reduction also depends
 * on a reducer kept in a file-wide pointer, which must be registered before a picture is reduced.
 * Both commands finish with KeepCaretAndSelection, even when nothing was recorded.
 */
#include "editing/PictureCommands.h"

#include <algorithm>
#include <memory>
#include <string>
#include <stdexcept>

#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/DocObject.h"
#include "document/Par.h"
#include "document/PictureServices.h"
#include "document/PostActions.h"
#include "editing/EditDispatcher.h"
#include "editing/EditingHost.h"
#include "editing/Selection.h"
#include "editing/UndoHistory.h"

TPictureColourReducer::~TPictureColourReducer() = default;

namespace {

// Not owned: nothing here deletes it, so the registered reducer must outlive its use.
TPictureColourReducer* RegisteredReducer = nullptr;

TPictureColourReducer& ColourReducer() {
  if (!RegisteredReducer)
    throw std::runtime_error("No picture colour reducer is registered (the picture formats provide it)");
  return *RegisteredReducer;
}

// The paragraph whose stream holds the object's character; -1 when none does.
int32_t ParOfObject(const TDoc& doc, const TDocObject& object) {
  // The record code and the handle must both match, so the search depends on whether the object is
  // a picture or an OLE object.
  const uint8_t code = object.IsOleObject() ? rcObject : rcPicture;
  for (int32_t p = 0; p < doc.ParCount(); ++p)
    if (FindObjectRecord(*doc.ParAt(p), code, object.Handle) >= 0) return p;
  return -1;
}

// LockAspect is compared as a truth value: 1 and 2 count as the same, 0 and 1 do not.
bool SameFormat(const TObjectFormat& a, const TObjectFormat& b) {
  return a.Width == b.Width && a.Height == b.Height && a.HScale == b.HScale && a.VScale == b.VScale &&
         a.FitToPage == b.FitToPage && a.FitScale == b.FitScale && (a.LockAspect != 0) == (b.LockAspect != 0);
}

// The picture drawn as pixels: a metafile at the object's device size, a PNG or JPEG as decoded.
std::unique_ptr<TDecodedPicture> PictureBitmap(TDocObject& object) {
  // The caller must have checked that object.Image is set.
  TDocObjectImage& image = *object.Image;
  // The image may have been unloaded to save memory, so it is brought back before its data is
  // read.
  image.SetUnloaded(false);
  if (image.Kind == pkMetafile) {
    std::vector<uint8_t> data;
    if (!image.ReadData(data)) return nullptr;
    int32_t width = 0, height = 0;
    object.GetDeviceSize(width, height);
    return PictureServices().MetafileToBitmap(data.data(), data.size(), image.WindowsMetafile != 0, width, height);
  }
  if (!image.Decoded()) return nullptr;
  return std::make_unique<TDecodedPicture>(*image.Decoded());
}

}  // namespace

void RegisterPictureColourReducer(TPictureColourReducer* reducer) { RegisteredReducer = reducer; }

void FormatObjects(TDoc& doc, const TObjectFormatBlocks& blocks, const std::vector<TDocObject*>* objects) {
  std::vector<TSelectedObject> listed;
  if (objects) {
    for (TDocObject* object : *objects)
      if (object) listed.push_back(TSelectedObject{object, ParOfObject(doc, *object)});
  } else {
    GetSelectedObjects(doc, &listed);
  }
  // Stops at the shorter list: with three objects and two blocks, the third object keeps its
  // format.
  for (size_t k = 0; k < listed.size() && k < blocks.Blocks.size(); ++k) {
    TDocObject& object = *listed[k].Object;
    TObjectFormat current;
    GetObjectFormat(object, current);
    if (SameFormat(current, blocks.Blocks[k])) continue;
    // An object found in no paragraph has Par -1 and is recorded under paragraph 0.
    auto record = std::make_unique<TFormatObjOperation>(doc, object, std::max(listed[k].Par, 0), blocks.Blocks[k]);
    record->Undo();
    AddSubOperation(doc, std::move(record));
  }
  KeepCaretAndSelection(doc);
}

bool CanReducePictureColours(TDoc& doc, int32_t depth) {
  // Depth 3 gives 1 << 4 = 16 colours; the clamp keeps the result between 2 and 256.
  const int32_t target = 1 << (std::clamp(depth, 0, 7) + 1);
  std::vector<TSelectedObject> selected;
  GetSelectedObjects(doc, &selected);
  for (const TSelectedObject& each : selected) {
    TDocObject& object = *each.Object;
    if (!object.IsOleObject() && object.Image && object.Image->ColorCount() > target) return true;
  }
  return false;
}

void ReducePictureColours(TDoc& doc, int32_t depth) {
  depth = std::clamp(depth, 0, 7);
  const int32_t target = 1 << (depth + 1);
  std::vector<TSelectedObject> selected;
  GetSelectedObjects(doc, &selected);
  TEditingHost& host = EditingHost();
  bool progress = false;
  for (size_t k = 0; k < selected.size(); ++k) {
    TDocObject& object = *selected[k].Object;
    // A picture exactly at the target is skipped too, so it is not encoded again for no gain.
    if (object.IsOleObject() || !object.Image || object.Image->ColorCount() <= target) continue;
    std::unique_ptr<TDecodedPicture> bitmap = PictureBitmap(object);
    if (!bitmap || bitmap->Width <= 0 || bitmap->Height <= 0) continue;
    // Fetched only once there is a bitmap to reduce, so a missing reducer raises no error when
    // every picture is skipped.
    TPictureColourReducer& reducer = ColourReducer();
    // The number is the place in the selection, counting skipped objects: if the first of three is
    // skipped, the text starts at 2 of 3.
    const AnsiString text = selected.size() == 1 ? AnsiString("Processing image ...")
                                                 : "Processing image " + std::to_string(k + 1) + " of " +
                                                       std::to_string(selected.size()) + " ...";
    host.ShowProgress(text, bitmap->Height * 2);
    progress = true;
    std::vector<uint8_t> png;
    // A failed reduction leaves this picture as it was and goes on with the next; the progress
    // display is closed after the loop.
    if (!reducer.ReduceToPng(*bitmap, depth, png, [&host](int32_t rows) { host.StepProgress(rows); }) ||
        png.empty())
      continue;
    // Fills the bar even if the reducer passed over the rows only once: 100 of 200 steps become
    // 200.
    host.StepProgress(bitmap->Height * 2);
    // The reduced picture is stored from memory: the holder makes its own backing file,
    // created exclusively in the private temporary folder.
    auto image = std::make_unique<TDocObjectImage>(&object);
    image->Kind = pkPng;
    if (!image->StoreData({}, png.data(), png.size())) continue;
    // Taken from the depth, not counted from the PNG.
    image->ColorCountCache = target;
    auto record = std::make_unique<TChangeObjImageOperation>(doc, object, selected[k].Par, std::move(image));
    record->Undo();
    AddSubOperation(doc, std::move(record));
    // Checked after each picture, so that a large selection does not keep every new image loaded.
    if (PictureMemory().Exceeded() && object.Image) object.Image->SetUnloaded(true);
  }
  if (progress) host.EndProgress();
  KeepCaretAndSelection(doc);
}

void RegisterPictureCommandActions() {
  RegisterEditAction<TFormatObjectsArgs>([](TDoc& doc, TFormatObjectsArgs& a) {
    // Without blocks the action does nothing; without a list of objects it formats the selected
    // ones.
    if (a.Blocks) FormatObjects(doc, *a.Blocks, a.Objects);
  });
  RegisterEditAction<TReducePictureColoursArgs>(
      [](TDoc& doc, TReducePictureColoursArgs& a) { ReducePictureColours(doc, a.ColourDepth); });
}
