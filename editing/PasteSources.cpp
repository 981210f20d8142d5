#include "editing/PasteSources.h"

#include <string>

#include "core/Memory.h"
#include "document/Doc.h"
#include "document/Par.h"
#include "editing/EditingServices.h"
#include "editing/InsertFile.h"
#include "editing/PasteClipboard.h"
#include "editing/PasteData.h"
#include "platform/Clipboard.h"

namespace {

// The text formats and RTF are read as documents; everything else is a picture.
bool IsTextFormat(int32_t format) {
  return format == cfText || format == cfUnicodeText || format == cfRichText || format == cfFileGroupDescriptor;
}

// UTF-16 text up to its first zero character, with its byte-order mark.
std::string UnicodeClip(const std::string& bytes) {
  std::string text = "\xFF\xFE";
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    if (bytes[i] == '\0' && bytes[i + 1] == '\0') break;
    text += bytes[i];
    text += bytes[i + 1];
  }
  return text;
}

// The story of the paragraph is not the main text.
bool InSecondaryStory(const TDoc& doc, int32_t par) { return doc.StoryOfPar(par) != stMain; }

// Reads the clip's bytes into the temporary document: RTF for "Rich Text Format", plain text
// otherwise.
void ReadClipBytes(TPasteState& state, const std::string& bytes, const TDocPos& pos) {
  TClipReadRequest request;
  request.PlainText = state.Result.Format != cfRichText;
  request.SourceUrl = state.HtmlSourceUrl;
  request.SecondaryStory = InSecondaryStory(state.Target, pos.Par);
  TMemory memory;
  memory.Append(bytes.data(), static_cast<int32_t>(bytes.size()));
  if (!RichTextMemory().ReadClip(*state.Temp, memory, request)) {
    state.Result.Failed = true;
    return;
  }
  state.Result.ParagraphCount = request.ParCount;
  state.Result.TableSelectionType = request.TableSelectionType;
}

// The clip's text or RTF from the buffer or the clipboard.
void LoadClipboardText(TPasteState& state, const TDocPos& pos) {
  std::string bytes;
  if (state.Data.SourceKind == psRichTextBuffer) {
    if (!state.Data.Buffer) {
      state.Result.Failed = true;
      return;
    }
    bytes.assign(reinterpret_cast<const char*>(state.Data.Buffer->Data()), static_cast<size_t>(state.Data.Buffer->Size()));
  } else {
    int32_t format = state.Result.Format;
    if (!PasteClipboard().GetDataOrFallback(format, bytes)) {
      state.Result.Failed = true;
      return;
    }
    state.Result.Format = format;
    if (format == cfUnicodeText) {
      bytes = UnicodeClip(bytes);
    } else if (format == cfText) {
      const size_t zero = bytes.find('\0');
      if (zero != std::string::npos) bytes.resize(zero);
    }
  }
  ReadClipBytes(state, bytes, pos);
}

void LoadClipboardData(TPasteState& state, const TDocPos& pos) {
  if (state.Data.SourceKind == psRichTextBuffer) {
    state.Result.Format = cfRichText;
    LoadClipboardText(state, pos);
    return;
  }
  if (state.Data.SourceKind == psClipboardHistory)
    throw std::logic_error("pasting a clipboard-history item needs the clipboard history, which is not built");
  TPasteClipboard& clipboard = PasteClipboard();
  clipboard.ParseHtmlClip();
  state.HtmlSource = clipboard.HtmlSource();
  state.HtmlSourceUrl = clipboard.HtmlSourceUrl();
  const int32_t requested = state.Data.RequestedFormat;
  if (requested != 0 && clipboard.HasFormat(requested))
    state.Result.Format = requested;
  else if (state.PlainText)
    state.Result.Format = clipboard.FindTextFormat();
  else
    state.Result.Format = clipboard.GetPasteFormat();
  if (!IsTextFormat(state.Result.Format))
    throw std::logic_error("pasting a picture or a file list from the clipboard is not built yet");
  LoadClipboardText(state, pos);
}

// The content is one table from its first paragraph to the end of the main text (an empty
// paragraph after the table's last row still counts as its end).
bool IsSingleTable(TDoc& temp) {
  const int32_t last = temp.StoryEnd(stMain);
  if (!temp.IsTablePar(temp.StoryStart(stMain))) return false;
  const int32_t tableEnd = temp.GetTableRange(temp.StoryStart(stMain)).End.Par;
  if (tableEnd == last) return true;
  const TPar* after = temp.ParAt(last);
  return tableEnd + 1 == last && after && after->CharCount() <= 1;
}

}  // namespace

TPasteState::TPasteState(TDoc& target, TPasteData& data) : Target(target), Data(data) {}
TPasteState::~TPasteState() = default;

void LoadPasteSource(TPasteState& state, const TDocPos& pos, bool keepTables) {
  (void)keepTables;
  state.Temp = std::make_unique<TDoc>(true);
  state.Result = TPasteLoadResult{};
  LoadClipboardData(state, pos);
  if (state.Result.Failed) return;
  TDoc& temp = *state.Temp;
  const int32_t first = temp.StoryStart(stMain);
  const TPar* par = temp.ParAt(first);
  if (temp.StoryEnd(stMain) == first && (!par || par->CharCount() <= 1)) {
    state.Result.Failed = true;
    return;
  }
  if (temp.StoryEnd(stMain) > first) {
    for (int32_t p = first; p <= temp.StoryEnd(stMain) && !state.Result.HasTables; ++p)
      state.Result.HasTables = temp.IsTablePar(p);
    state.Result.IsSingleTable = state.Result.HasTables && IsSingleTable(temp);
  }
}
