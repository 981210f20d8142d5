#pragma once
// Rich text to and from memory for the editing primitives (the move of text and the built-in
// paste): a range written by the RTF writer into a buffer, a buffer read by the RTF reader into
// a windowless document. Registered with editing at start-up.
#include "editing/EditingServices.h"

class TFilesRichTextMemory final : public TRichTextMemory {
public:
  bool WriteRichText(TDoc& doc, const TCompoundFragment& source, uint32_t flags, TMemory& out) override;
  bool ReadRichText(TDoc& target, const TMemory& text) override;
  bool ReadClip(TDoc& target, const TMemory& bytes, TClipReadRequest& request) override;
};
