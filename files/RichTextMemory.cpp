/*
 * Connects the editing code with the general document loader and saver through memory buffers.
 * WriteRichText describes a range in saving options and runs WriteDocument, while both reading
 * methods end in ReadClip, which describes the buffer in opening options and runs LoadDocument
 * with a silent user interface.
 */
#include "files/RichTextMemory.h"

#include "core/Memory.h"
#include "document/CompoundFragment.h"
#include "document/Doc.h"
#include "files/DocFormats.h"
#include "files/DocLoadTarget.h"
#include "files/DocOpening.h"
#include "files/SaveDispatcher.h"
#include "files/SavingOptions.h"

bool TFilesRichTextMemory::WriteRichText(TDoc& doc, const TCompoundFragment& source, uint32_t flags, TMemory& out) {
  TDocSavingOptions options;
  options.ToMemory = 1;
  options.Memory = &out;
  options.Format = kFormatRtf;
  // Only the low eight bits of flags reach the writer.
  options.Flags = static_cast<uint8_t>(flags);
  source.GetBounds(options.Range);
  TSaveServices services;
  services.Situation = ssClipboardCopy;
  return WriteDocument(doc, options, services) == srSaved;
}

bool TFilesRichTextMemory::ReadRichText(TDoc& target, const TMemory& text) {
  // A default request serves here; the values ReadClip hands back in it are dropped.
  TClipReadRequest request;
  return ReadClip(target, text, request);
}

bool TFilesRichTextMemory::ReadClip(TDoc& target, const TMemory& bytes, TClipReadRequest& request) {
  TSilentLoadUi ui;
  TLoadServices services;
  services.Ui = &ui;
  TDocLoadTarget load(target);
  TDocOpeningOptions options;
  options.Source = kSourceMemory;
  options.Format = request.PlainText ? kFormatPlainText : kFormatRtf;
  options.FileName = request.PlainText ? "clip.txt" : "clip.rtf";
  options.Buffer = bytes.Data();
  options.BufferSize = bytes.Size();
  options.SourceUrl = request.SourceUrl;
  options.SecondaryStory = request.SecondaryStory;
  const bool loaded = LoadDocument(load, options, services);
  // Copied back even when loading failed.
  request.ParCount = options.ParCount;
  request.TableSelectionType = options.TableSelectionType;
  return loaded;
}
