#include "document/layout/PageFields.h"

#include <algorithm>
#include <string>
#include <vector>

#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/Field.h"
#include "document/Handles.h"
#include "document/Par.h"
#include "document/Positions.h"

namespace {

// The byte offsets just behind the field's start record and at its end record in one paragraph;
// false when the field does not start and end there.
bool ResultBounds(const TPar& par, uint32_t handle, int32_t& from, int32_t& to) {
  from = to = -1;
  TStreamWalker walker(par.Stream);
  TStreamItem item;
  while (walker.Next(item)) {
    if (item.Kind != TStreamItemKind::Record || static_cast<uint32_t>(item.Value) != handle) continue;
    if (item.Code == rcRangeStart && from < 0) from = item.Offset + item.Length;
    if (item.Code == rcRangeEnd && from >= 0) {
      to = item.Offset;
      return true;
    }
  }
  return false;
}

const TPageFieldUpdater* gUpdater = nullptr;

bool BuiltInUpdatePageFields(TDoc& doc, const TDocRange& range, int32_t pageIndex);

}  // namespace

TPageFieldUpdater::~TPageFieldUpdater() = default;

void RegisterPageFieldUpdater(const TPageFieldUpdater* updater) { gUpdater = updater; }

bool UpdatePageFields(TDoc& doc, const TDocRange& range, int32_t pageIndex) {
  return gUpdater ? gUpdater->UpdatePageFields(doc, range, pageIndex) : BuiltInUpdatePageFields(doc, range, pageIndex);
}

namespace {

bool BuiltInUpdatePageFields(TDoc& doc, const TDocRange& range, int32_t pageIndex) {
  const std::string number = std::to_string(pageIndex + 1);
  bool changed = false;
  const int32_t last = std::min(range.End.Par, doc.ParCount() - 1);
  for (int32_t p = std::max(range.Start.Par, 0); p <= last; ++p) {
    TPar* par = doc.ParAt(p);
    if (!par) continue;
    // The PAGE fields that start in this paragraph.
    std::vector<uint32_t> fields;
    TStreamWalker walker(par->Stream);
    TStreamItem item;
    while (walker.Next(item)) {
      if (item.Kind != TStreamItemKind::Record || item.Code != rcRangeStart) continue;
      const TField* field = FieldFromHandle(static_cast<uint32_t>(item.Value));
      if (field && field->Type == rtField && field->Kind == fkPage) fields.push_back(field->Handle);
    }
    for (const uint32_t handle : fields) {
      int32_t from = 0, to = 0;
      // A result that runs over paragraphs is left to the field update command.
      if (!ResultBounds(*par, handle, from, to)) continue;
      const std::string current(reinterpret_cast<const char*>(par->Stream.Data()) + from,
                                static_cast<size_t>(to - from));
      if (current == number) continue;
      // The result keeps no records of its own here: text only is replaced.
      bool plain = true;
      for (const char c : current)
        if (c == 0) plain = false;
      if (!plain) continue;
      const int32_t at = par->CharIndexAtOffset(to);
      if (!par->DeleteStream(from, to - from)) continue;
      par->InsertStream(from, reinterpret_cast<const uint8_t*>(number.data()), static_cast<int32_t>(number.size()));
      par->InvalidateLines();
      changed = true;
      // Range objects behind the result keep their place in the text.
      const int32_t delta = static_cast<int32_t>(number.size()) - static_cast<int32_t>(current.size());
      for (int32_t i = 0; i < doc.FieldCount() && delta != 0; ++i) {
        TField* other = doc.FieldAt(i);
        if (!other) continue;
        for (TDocPos* pos : {&other->Start, &other->End})
          if (pos->Par == p && pos->Char >= at) pos->Char += delta;
      }
    }
  }
  return changed;
}

}  // namespace
