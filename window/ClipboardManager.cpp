/*
 * Moves document content to and from the system clipboard, and feeds a history and a collecting
 * document from it. Transfers run between Open, which takes the clipboard and lists its formats,
 * and Close, which releases it. Empty and SetData only queue content in FPending, and Close
 * publishes it in one go. AttachData lends the manager another source to read from, which is how a
 * history item goes through the normal paste command. FLastFormat and FLastContent hold what was
 * seen last, so that collecting can tell new content from old.
 */
#include "window/ClipboardManager.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "core/CodePages.h"
#include "core/Memory.h"
#include "core/OptionalMessageTable.h"
#include "core/Options.h"
#include "core/EventSounds.h"
#include "core/Messages.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/DocObject.h"
#include "document/Field.h"
#include "document/FieldSyntax.h"
#include "document/Par.h"
#include "document/StyleList.h"
#include "document/PictureServices.h"
#include "editing/Calculator.h"
#include "editing/EditActionArgs.h"
#include "editing/EditDispatcher.h"
#include "editing/FieldRegistry.h"
#include "editing/EditingHost.h"
#include "editing/Operation.h"
#include "editing/PasteData.h"
#include "editing/Selection.h"
#include "editing/SectionCommands.h"
#include "editing/UndoHistory.h"
#include "editing/TableQueries.h"
#include "files/SaveDispatcher.h"
#include "platform/CfHtml.h"
#include "window/ClipHistory.h"
#include "files/SaveCommands.h"
#include "window/VavuroRuze.h"

namespace {

// Not owned. RegisterClipboardManager sets it, and the manager's destructor clears it if it is
// still the registered one.
TClipboardManager* gManager = nullptr;

// The order in which GetDataOrFallback tries formats when the asked one gives nothing.
constexpr int32_t kFallbackFormats[] = {cfText, cfUnicodeText, cfRichText, cfEnhMetafile, cfBitmap};

constexpr uint8_t kOptMsgEncryptedData = 12;

// While a copy writes RTF, the writer asks for the selection's table kind.
class TCopySaveHost final : public TPlainSaveHost {
public:
  explicit TCopySaveHost(int32_t tableKind) : FTableKind(tableKind) {}
  int32_t TableSelectionType() const override { return FTableKind; }

private:
  // The GetTableSelType value for a selection of cells, 255 for any other.
  int32_t FTableKind;
};

// The range written into memory in the format (RTF, or plain text: UTF-16 with sfUnicode).
std::string RenderRange(TDoc& doc, const TDocRange& range, int32_t format, uint8_t flags, int32_t tableKind) {
  TMemory out;
  TDocSavingOptions options;
  options.ToMemory = 1;
  options.Memory = &out;
  options.Range = range;
  options.Format = format;
  options.Flags = static_cast<uint8_t>(flags | sfCopy);
  TCopySaveHost host(tableKind);
  TSaveServices services;
  services.Situation = ssClipboardCopy;
  services.Host = &host;
  // A failed write gives empty bytes, which SetData ignores, so a format that cannot be produced
  // is simply not offered.
  if (WriteDocument(doc, options, services) != srSaved) return {};
  return std::string(reinterpret_cast<const char*>(out.Data()), static_cast<size_t>(out.Size()));
}

// The range as a web page in a CF_HTML block; empty when the writer produced nothing.
std::string RenderHtmlClip(TDoc& doc, const TDocRange& range) {
  // The format stays RTF; the sfHtml flag is what asks for the web page.
  const std::string page = RenderRange(doc, range, kFormatRtf, sfHtml, 255);
  return page.empty() ? std::string() : MakeCfHtml(page);
}

// The picture of a range that is one picture: its PNG or JPEG bytes (a metafile as its PNG
// rendering); empty for other objects.
std::string PictureOfRange(TDoc& doc, const TDocRange& range) {
  // Only the object at the range's start is looked at. Plain text there, an OLE object or an
  // object without an image gives empty bytes.
  const TDocObject* picture = GetObjectAt(doc, range.Start);
  if (!picture || picture->IsOleObject() || !picture->Image) return {};
  TDocObjectImage& image = *picture->Image;
  if (image.Kind == pkMetafile) {
    const std::vector<uint8_t>& png = image.BuildPNGCache();
    return std::string(png.begin(), png.end());
  }
  std::vector<uint8_t> data;
  if (!image.ReadData(data)) return {};
  return std::string(data.begin(), data.end());
}

// The bytes of text formats up to their terminating zero.
std::string CutAtZero(int32_t format, std::string bytes) {
  if (format == cfText) {
    const size_t zero = bytes.find('\0');
    if (zero != std::string::npos) bytes.resize(zero);
  } else if (format == cfUnicodeText) {
    // Stepping by two keeps to whole characters. In 41 00 00 01 the two zeros in the middle belong
    // to different characters, U+0041 and U+0100, and must not end the text.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
      if (bytes[i] == '\0' && bytes[i + 1] == '\0') {
        bytes.resize(i);
        break;
      }
  }
  return bytes;
}

}  // namespace


TClipboardManager::TClipboardManager(TClipboard& clipboard) : FClipboard(clipboard) {}

TClipboardManager::~TClipboardManager() {
  if (gManager == this) gManager = nullptr;
  Close();
  FData = nullptr;
}

void TClipboardManager::AttachData(TClipboard* data) {
  // Closed before the switch, so that the source that was acquired is the one released and the
  // next Open lists the formats of the new one.
  Close();
  FData = data;
}

void TClipboardManager::ClearHtmlClip() {
  FHtmlSource.clear();
  FHtmlSourceUrl.clear();
}

// Renders one format straight from the document's selection. The clipboard need not be open, and
// nothing is queued for it.
bool TClipboardManager::RenderSelectionFormat(TDoc& doc, int32_t format, std::string& bytes) {
  bytes.clear();
  const TCompoundFragment& selection = doc.Edit.Selection;
  if (!doc.Edit.HasSelection()) return false;
  if (!HasSingleSelection(doc)) {
    // Ranges that are not one go as their texts, one line each.
    if (format != cfUnicodeText && format != cfText) return false;
    for (int32_t i = 0; i < selection.Count(); ++i) {
      const TDocRange* range = selection.GetRange(i);
      if (!range || SamePosition(range->Start, range->End)) continue;
      // The length 4 is spelled out because the literal contains zero bytes, at which the plain
      // constructor would stop.
      if (!bytes.empty()) bytes += format == cfText ? std::string("\r\n") : std::string("\r\0\n\0", 4);
      bytes += CutAtZero(format, RenderRange(doc, *range, kFormatPlainText, format == cfText ? 0 : sfUnicode, 255));
    }
    return !bytes.empty();
  }
  const TDocRange range = *selection.GetRange(0);
  // Only the RTF rendering is given the table kind; the plain text ones pass 255.
  const int32_t tableKind = IsCellSelection(doc, selection) ? static_cast<int32_t>(GetTableSelType(doc)) : 255;
  switch (format) {
    case cfRichText: bytes = RenderRange(doc, range, kFormatRtf, 0, tableKind); break;
    case cfUnicodeText: bytes = CutAtZero(format, RenderRange(doc, range, kFormatPlainText, sfUnicode, 255)); break;
    case cfText: bytes = CutAtZero(format, RenderRange(doc, range, kFormatPlainText, 0, 255)); break;
    case cfBitmap: bytes = PictureOfRange(doc, range); break;
    default: break;
  }
  return !bytes.empty();
}

TVavuroRuze& TClipboardManager::GetVavuroRuze() {
  // Loaded on first use and then kept until DiscardVavuroRuze, so merely asking IsVavuroRuze never
  // loads it.
  if (!FVavuroRuze) FVavuroRuze = LoadVavuroRuze();
  return *FVavuroRuze;
}

namespace {

constexpr int32_t kSoundCollected = 2380;
constexpr uint8_t kOptMsgWhereToCollect = 33;

}  // namespace

bool TClipboardManager::IsVavuroRuze(const TDoc& doc) const {
  return FVavuroRuze && &doc == &FVavuroRuze->Document();
}

bool TClipboardManager::CollectClipboard(const TCollectionState& state) {
  // Nothing new since the last look: the clipboard is not even opened.
  const uint32_t sequence = FClipboard.SequenceNumber();
  if (sequence == FCollectedSequence) return false;
  // A clipboard another program holds open is tried again at the next idle pass.
  if (!Open(0)) return false;
  // Stored only after a successful Open, or a busy clipboard would not be tried again. The number
  // was read before opening, so a change that slips in between is looked at once more and not
  // missed.
  FCollectedSequence = sequence;
  bool changed = false;
  try {
    if (GetDataKind() != cdkNone) changed = ClipboardChanged();
    // The history item is made while the clipboard is still open, because AddHistoryItem does
    // nothing on a closed one.
    if (changed && Options().Edit.ClprdHstr) AddHistoryItem();
  } catch (...) {
    Close();
    throw;
  }
  const bool plainText = GetDataKind() == cdkText;
  Close();
  if (!changed || !VavuroRuzeCollecting || !state.MainWindowEnabled) return changed;
  // FSourceFormat and FCopiedFromVavuroRuze describe the last copy made here, so they count only
  // while the clipboard still holds this program's content.
  const bool ownContent = FClipboard.OwnsContent();
  // What this program copied from an encrypted document stays out of the Vavuro Ruze.
  if (ownContent && FSourceFormat == kFormatEncrypted) return changed;
  // Nor does what was copied from the Vavuro Ruze itself go back into it, or anything copied
  // while it is the active document.
  if (ownContent && (FCopiedFromVavuroRuze || (state.ActiveDoc && IsVavuroRuze(*state.ActiveDoc)))) return changed;
  bool collected = false;
  {
    // The enclosing braces end the muting before the single sound below is played.
    const TMutedEventSounds muted;
    collected = PasteIntoVavuroRuze(plainText);
  }
  if (collected) EditingHost().PlayEventSound(kSoundCollected);
  // Tells whether the content was new, not whether it was collected.
  return changed;
}

namespace {

// The character and paragraph formats of the first style of the default template (of plain
// text, or of rich text) go to the caret and its paragraph.
void ApplyTemplatesFirstStyle(TDoc& doc, bool plainText) {
  TCharFormat chars;
  TParFormat paragraph;
  bool found = false;
  AnsiString styleName;
  // The formats and the style's name are copied out inside the callback and applied after it, so
  // no editing command runs while the template is in use.
  EditingHost().UseDefaultTemplate(plainText ? kFormatPlainText : kFormatRtf, [&](const TDoc& templ) {
    const TStyleList& styles = templ.Styles();
    if (styles.Count() == 0) return;
    styles[0]->GetFormats(&chars, &paragraph);
    styleName = styles[0]->Name;
    found = true;
  });
  if (!found) return;
  // The style goes along only when the document's first style is the same one.
  const TStyle* own = doc.Styles().At(0);
  paragraph[psStyle] = own && own->Name == styleName ? 0 : kUndefined;
  TFormatFontArgs font;
  font.Attrs = chars;
  ExecuteCommand(doc, font);
  TFormatParagraphsArgs format;
  format.Format = paragraph;
  ExecuteCommand(doc, format);
}

}  // namespace

bool TClipboardManager::PasteIntoVavuroRuze(bool plainText) {
  TVavuroRuze& vavuroRuze = GetVavuroRuze();
  TDoc& doc = vavuroRuze.Document();
  // The collection goes into the main text.
  if (doc.IsEditingHeaderFooter()) ToggleHeaderFooter(doc, -1, nullptr);
  const TDocPos end = vavuroRuze.ContentRange().End;
  // A caret the user put elsewhere in the Vavuro Ruze: appended at the end, or inserted there.
  const TDocPos caret = doc.Edit.Caret;
  bool atEnd = true;
  if (caret.Par != end.Par || caret.Char != end.Char) {
    // The index belongs to this one dialog and is reset right after it, as it would otherwise
    // still be set when the next dialog is shown.
    MessageDlgInfo.OptionalMsgIndex = kOptMsgWhereToCollect;
    const int answer = ShowMessageDlg(OptionalMessageText(kOptMsgWhereToCollect), mtConfirmation, mbYesNoCancel);
    MessageDlgInfo.OptionalMsgIndex = kNoIndex;
    if (answer == mrCancel) return false;
    // Yes appends at the end. No leaves the user's caret and selection alone, so the content goes
    // in there.
    atEnd = answer == mrYes;
  }
  if (atEnd) {
    doc.Edit.Caret = end;
    doc.Edit.Selection.SetRange(end.Par, end.Char, end.Par, end.Char);
  }
  // Everything the collection does is one step to undo.
  const int32_t firstStep = doc.Edit.LastDoneIndex + 1;
  // Its own paragraph, unless the Vavuro Ruze is empty or the content replaces its selection.
  if (!vavuroRuze.IsEmpty() && !doc.Edit.HasSelection()) {
    TTypeTextArgs newParagraph;
    newParagraph.Text = WideString(u"\r\n");
    ExecuteCommand(doc, newParagraph);
  }
  if (!Options().Edit.VavuroRuzeCollectsPlainText) ApplyTemplatesFirstStyle(doc, plainText);
  const int32_t mode = plainText && Options().Edit.VavuroRuzeCollectsPlainText ? 3380 : 3360;
  TPasteData data;
  data.SourceKind = psClipboard;
  data.PasteMode = mode;
  TPasteArgs args;
  args.Data = &data;
  ExecuteCommand(doc, args);
  // If the last done index was 4 beforehand, the new paragraph, the formats and the paste are
  // linked from step 5 on.
  LinkOperationsFrom(doc, firstStep);
  return true;
}

// Changes not yet saved are lost here. CheckOnExit saves them, so it has to run first if they are
// to be kept.
void TClipboardManager::DiscardVavuroRuze() {
  if (!FVavuroRuze) return;
  // Freed without a close question.
  FVavuroRuze->Document().Modified = 0;
  FVavuroRuze.reset();
  FCopiedFromVavuroRuze = false;
}

void TClipboardManager::AddHistoryItem() {
  // The history rests while collecting is on, and DocsToKeep of 0 turns it off.
  if (!FOpen || Options().General.DocsToKeep <= 0 || VavuroRuzeCollecting) return;
  // What this program copied from an encrypted document stays off the disk.
  const bool inMemory = FClipboard.OwnsContent() && FSourceFormat == kFormatEncrypted;
  auto item = std::make_unique<TClipHistoryItem>(*this, GetPasteFormat(), FClipCounter, inMemory);
  if (item->Format() == kNoClipData) return;
  // The newest item goes first, so the loop below drops the oldest: with DocsToKeep at 3, a fourth
  // item pushes out the last one.
  FHistory.insert(FHistory.begin(), std::move(item));
  while (static_cast<int32_t>(FHistory.size()) > Options().General.DocsToKeep) FHistory.pop_back();
}

void TClipboardManager::ClearHistory() { FHistory.clear(); }

void TClipboardManager::PasteHistoryItem(TDoc& doc, int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(FHistory.size())) return;
  TClipHistoryItem& item = *FHistory[static_cast<size_t>(index)];
  std::string bytes;
  if (!item.LoadData(bytes)) return;
  TMemoryClipboard data;
  std::vector<TClipItem> items{{item.Format(), std::move(bytes)}};
  if (!item.HtmlSource().empty()) items.emplace_back(cfHtml, item.HtmlSource());
  data.SetForeignContent(items);
  // The source is a local object, so it must be detached on both ways out, after the paste and
  // after an exception.
  AttachData(&data);
  try {
    PasteFromClipboard(doc);
  } catch (...) {
    AttachData(nullptr);
    throw;
  }
  AttachData(nullptr);
  // The pasted item moves to the front: with A, B, C, pasting index 2 leaves C, A, B. After an
  // exception the order stays as it was.
  auto moved = std::move(FHistory[static_cast<size_t>(index)]);
  FHistory.erase(FHistory.begin() + index);
  FHistory.insert(FHistory.begin(), std::move(moved));
}

bool TClipboardManager::Open(int32_t timeoutMs) {
  // Opens are not counted. A nested Open succeeds at once, and the first Close ends it for both
  // callers.
  if (FOpen) return true;
  const auto start = std::chrono::steady_clock::now();
  while (!Source().Acquire()) {
    // The test follows a failed attempt, so a timeout of 0 still tries once, without waiting.
    if (std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(timeoutMs)) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  FFormats = Source().OfferedFormats();
  DropUnusableFormats();
  FEmptied = false;
  FPending.clear();
  FOpen = true;
  return true;
}

void TClipboardManager::Close() {
  if (!FOpen) return;
  // Content queued without a call to Empty is dropped, and Empty with nothing queued publishes an
  // empty list, which clears the clipboard. While another source is attached, nothing is
  // published.
  if (FEmptied && !FData) FClipboard.Publish(FPending);
  FPending.clear();
  FEmptied = false;
  FOpen = false;
  Source().Release();
}

void TClipboardManager::DropUnusableFormats() {
  // A file group counts only as a dragged link: one item marked as a link.
  if (!HasFormat(cfFileGroupDescriptor)) return;
  std::string bytes;
  // Reads from the source directly: Open calls this before it sets FOpen, when GetData would still
  // refuse.
  if (Source().ReadFormat(cfFileGroupDescriptor, bytes) && IsLinkFileGroup(bytes)) return;
  std::erase(FFormats, cfFileGroupDescriptor);
}

bool TClipboardManager::HasFormat(int32_t format) const {
  return std::find(FFormats.begin(), FFormats.end(), format) != FFormats.end();
}

int32_t TClipboardManager::GetDataKind() const {
  if (HasFormat(cfRichText)) return cdkRichText;
  bool text = false;
  // Rich text has won already. Among the rest, the first picture, file list or dragged link in the
  // offered order decides, and text counts only when there is none: Unicode text followed by a DIB
  // is a picture.
  for (const int32_t format : FFormats) {
    switch (format) {
      case cfText:
      case cfUnicodeText: text = true; break;
      case cfBitmap:
      case cfMetafilePict:
      case cfDib:
      case cfEnhMetafile: return cdkPicture;
      case cfHDrop: return cdkFiles;
      case cfFileGroupDescriptor: return cdkText;  // a dragged link
      default: break;
    }
  }
  return text ? cdkText : cdkNone;
}

int32_t TClipboardManager::FindTextFormat() {
  for (const int32_t format : FFormats) {
    if (format == cfFileGroupDescriptor) return format;
    if (format != cfText && format != cfUnicodeText) continue;
    // Unicode text is preferred even when plain text is listed first. A dragged link is taken only
    // if it comes before either of them.
    if (format == cfText && HasFormat(cfUnicodeText)) return cfUnicodeText;
    return format;
  }
  return -1;
}

int32_t TClipboardManager::GetPasteFormat() {
  switch (GetDataKind()) {
    case cdkText: return FindTextFormat();
    case cdkRichText: return cfRichText;
    case cdkFiles: return cfHDrop;
    default:
      if (HasFormat(cfBitmap)) return cfBitmap;
      if (HasFormat(cfEnhMetafile)) return cfEnhMetafile;
      if (HasFormat(cfDib)) return cfDib;
      // Also the answer when nothing usable is offered, which is why CollectClipboard asks
      // GetDataKind first.
      return cfMetafilePict;
  }
}

bool TClipboardManager::GetData(int32_t format, std::string& bytes) {
  bytes.clear();
  if (!FOpen || !HasFormat(format)) return false;
  return Source().ReadFormat(format, bytes);
}

bool TClipboardManager::GetDataOrFallback(int32_t& format, std::string& bytes) {
  if (GetData(format, bytes)) return true;
  for (const int32_t other : kFallbackFormats)
    if (HasFormat(other) && GetData(other, bytes)) {
      // The caller's format is changed to the one actually read; if every attempt fails it keeps
      // its value.
      format = other;
      return true;
    }
  return false;
}

int32_t TClipboardManager::GetClipboardLocale() {
  std::string bytes;
  if (!GetData(cfLocale, bytes) || bytes.size() < 4) return 0;
  // The bytes are put together lowest first. Each goes through uint8_t because a plain char of
  // 0x80 or above could be negative and would set the higher bits.
  const uint32_t value = static_cast<uint8_t>(bytes[0]) | static_cast<uint32_t>(static_cast<uint8_t>(bytes[1])) << 8 |
                         static_cast<uint32_t>(static_cast<uint8_t>(bytes[2])) << 16 |
                         static_cast<uint32_t>(static_cast<uint8_t>(bytes[3])) << 24;
  if (value == 0) return 0;
  // A value up to 1023 is a primary language without a sublanguage, so the default sublanguage is
  // added: 9 becomes 0x409.
  return static_cast<int32_t>(value <= 1023 ? value + 0x400 : value);
}

void TClipboardManager::ParseHtmlClip() {
  FHtmlSourceUrl.clear();
  if (!HasFormat(cfHtml)) return;
  std::string block;
  if (!GetData(cfHtml, block)) return;
  FHtmlSource = std::move(block);
  FHtmlSourceUrl = CfHtmlSourceUrl(FHtmlSource);
}

bool TClipboardManager::ClipboardChanged() {
  int32_t format = GetPasteFormat();
  // Bitmaps are compared as DIBs and old metafiles as enhanced ones. If that form cannot be read,
  // GetDataOrFallback may switch to yet another format, and that one is then remembered.
  if (format == cfBitmap) format = cfDib;
  if (format == cfMetafilePict) format = cfEnhMetafile;
  std::string bytes;
  if (!GetDataOrFallback(format, bytes)) bytes.clear();
  switch (format) {
    case cfText:
    case cfUnicodeText:
    case cfRichText:
    case cfFileGroupDescriptor:
    case cfDib:
    case cfBitmap:
    // Text is cut at its terminator, so leftover bytes behind it do not pass for a change.
    case cfEnhMetafile: bytes = CutAtZero(format, std::move(bytes)); break;
    default: bytes.clear(); break;
  }
  // A file list always counts as changed, because its bytes were dropped above and there is
  // nothing to compare.
  const bool changed = format != FLastFormat || format == cfHDrop || bytes != FLastContent;
  // Remembered on every call, so asking twice about the same text answers true at most once.
  FLastFormat = format;
  FLastContent = std::move(bytes);
  return changed;
}

void TClipboardManager::Empty() {
  FEmptied = true;
  FPending.clear();
}

void TClipboardManager::SetData(int32_t format, std::string bytes) {
  if (bytes.empty()) return;
  FPending.emplace_back(format, std::move(bytes));
}

bool TClipboardManager::CopySelection(TDoc& doc) {
  // The caller opens and closes, as CopyToClipboard does; nothing reaches other programs before
  // that Close.
  if (!FOpen) throw std::logic_error("the clipboard must be open for a copy");
  const TCompoundFragment& selection = doc.Edit.Selection;
  if (!doc.Edit.HasSelection()) return false;
  Empty();
  FCopiedFromVavuroRuze = FVavuroRuze && &doc == &FVavuroRuze->Document();
  const bool oneRange = HasSingleSelection(doc);
  if (!oneRange) {
    // Several ranges are assembled in a scratch copy, one paragraph each, which is copied.
    TVavuroRuze scratch(&doc);
    scratch.AddSelectionAsItStands(doc);
    TDoc& copy = scratch.Document();
    const TDocRange range = scratch.ContentRange();
    if (!CopyWithoutRichText) SetData(cfRichText, RenderRange(copy, range, kFormatRtf, 0, 255));
    std::string text;
    if (HyperlinksForCopy) {
      // This queues both text formats itself; the returned UTF-16 bytes serve only to tell whether
      // there was any text.
      text = SetHyperlinkAddresses(doc);
    } else {
      text = CutAtZero(cfUnicodeText, RenderRange(copy, range, kFormatPlainText, sfUnicode, 255));
      SetData(cfUnicodeText, text);
      SetData(cfText, CutAtZero(cfText, RenderRange(copy, range, kFormatPlainText, 0, 255)));
    }
    if (selection.ColumnBlock) SetData(cfColumnBlock, std::string(1, '\x01'));
    SetData(cfNonWholeWords, std::string(1, '\x01'));
    // Taken from the source document and not from the scratch copy, since the history, collecting
    // and CheckOnExit test it for an encrypted origin.
    FSourceFormat = doc.FormatId;
    return !text.empty();
  }
  const TDocRange range = *selection.GetRange(0);
  const bool cells = IsCellSelection(doc, selection);
  const int32_t tableKind = cells ? static_cast<int32_t>(GetTableSelType(doc)) : 255;
  const bool richText = !CopyWithoutRichText;
  // An HTML page needs the web-page writer; without it the rendering is empty and no HTML is
  // offered.
  if (CopyAsHtml) SetData(cfHtml, RenderHtmlClip(doc, range));
  if (richText) SetData(cfRichText, RenderRange(doc, range, kFormatRtf, 0, tableKind));
  if (IsSingleObjectRange(doc, range)) {
    // One object goes as its picture instead of text.
    SetData(cfBitmap, PictureOfRange(doc, range));
  } else if (HyperlinksForCopy) {
    SetHyperlinkAddresses(doc);
  } else {
    SetData(cfUnicodeText, CutAtZero(cfUnicodeText, RenderRange(doc, range, kFormatPlainText, sfUnicode, 255)));
    SetData(cfText, CutAtZero(cfText, RenderRange(doc, range, kFormatPlainText, 0, 255)));
  }
  if (selection.ColumnBlock) SetData(cfColumnBlock, std::string(1, '\x01'));
  // A column block is marked without checking its ranges, as its edges need not follow words.
  if (selection.ColumnBlock || !AllRangesOnWordBoundaries(doc, selection)) SetData(cfNonWholeWords, std::string(1, '\x01'));
  // Goes along only with the RTF, which was rendered with the same table kind.
  if (richText && cells) SetData(cfTableSelectionType, std::string(1, static_cast<char>(tableKind)));
  FSourceFormat = doc.FormatId;
  return true;
}

std::string TClipboardManager::SetHyperlinkAddresses(TDoc& doc) {
  // HyperlinksForCopy must be set, as both callers check. A list of exactly one link is used as
  // given; with any other count the hyperlink fields in the selection are gathered instead.
  std::vector<TField*> links = *HyperlinksForCopy;
  if (links.size() != 1) {
    links.clear();
    GetFieldsInFragment(doc, doc.Edit.Selection, rtField, links, fkHyperlink);
  }
  const AnsiString text = HyperlinkAddresses(links);
  WideString wide;
  AnsiToWideCP(text, 0, wide);
  std::string unicode(reinterpret_cast<const char*>(wide.data()), wide.size() * sizeof(char16_t));
  SetData(cfUnicodeText, unicode);
  SetData(cfText, text);
  return unicode;
}

void TClipboardManager::SetText(const AnsiString& text, bool nonWholeWords) {
  // An empty text leaves everything as it was, so the clipboard keeps its old content at Close.
  if (text.empty()) return;
  Empty();
  SetData(cfText, text);
  if (nonWholeWords) SetData(cfNonWholeWords, std::string(1, '\x01'));
}

void TClipboardManager::SetUnicodeText(const WideString& text) {
  // Unlike in SetText, an empty text still empties the clipboard at Close, because SetData then
  // queues nothing.
  Empty();
  std::string utf16;
  utf16.reserve(text.size() * 2);
  for (const char16_t unit : text) {
    // The low byte goes first whatever the machine's own order: U+20AC becomes AC 20.
    utf16.push_back(static_cast<char>(unit & 0xFF));
    utf16.push_back(static_cast<char>(unit >> 8));
  }
  SetData(cfUnicodeText, std::move(utf16));
  AnsiString ansi;
  WideToAnsiCP(text, 0, ansi);
  SetData(cfText, ansi);
}

AnsiString HyperlinkAddresses(const std::vector<TField*>& links) {
  AnsiString text;
  for (const TField* link : links) {
    if (!link) continue;
    AnsiString target, bookmark, tooltip;
    ParseHyperlinkInstruction(link->Text, target, bookmark, tooltip);
    if (!text.empty()) text += "\r\n";
    text += target;
    // The target "a.htm" with the bookmark "top" gives "a.htm#top"; a link within the document has
    // no target and gives "#top".
    if (!bookmark.empty()) text += "#" + bookmark;
  }
  return text;
}

bool IsLinkFileGroup(const std::string& bytes) {
  constexpr uint32_t kLinkFlag = 0x8000;  // FD_LINKUI
  const auto word = [&](size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) value |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + i])) << (8 * i);
    return value;
  };
  // The size test must come first, as it guards both reads. The item count is at offset 0 and the
  // first item's flags at 4: a count of 1 with 0x8000 set passes, a count of 2 does not.
  return bytes.size() >= 8 && word(0) <= 1 && (word(4) & kLinkFlag) != 0;
}

bool TClipboardManager::CheckOnExit() {
  // The Vavuro Ruze keeps what it collected in its own file.
  if (VavuroRuzeLoaded() && FVavuroRuze->Document().Modified) SaveVavuroRuze(FVavuroRuze->Document(), TSaveServices{});
  // Only content this program still has on the clipboard, copied from an encrypted document, needs
  // the question.
  if (!FClipboard.OwnsContent() || FSourceFormat != kFormatEncrypted) return true;
  // An optional message with its own buttons: Yes leaves the data, No clears it, Cancel stops.
  MessageDlgInfo.OptionalMsgIndex = kOptMsgEncryptedData;
  const int answer = ShowMessageDlg(OptionalMessageText(kOptMsgEncryptedData), mtConfirmation, mbYesNoCancel);
  MessageDlgInfo.OptionalMsgIndex = kNoIndex;
  if (answer == mrCancel) return false;
  if (answer == mrNo && Open(kCopyTimeout)) {
    // With nothing queued after it, Empty makes Close publish an empty list, and that is what
    // removes the data.
    Empty();
    Close();
  }
  return true;
}

namespace {

// The Calculate command's result goes to the clipboard through the manager.
class TManagerCalculationClipboard : public TCalculationClipboard {
public:
  bool PutResult(const AnsiString& text) override {
    TClipboardManager& manager = ClipboardManager();
    if (!manager.Open(TClipboardManager::kCopyTimeout)) return false;
    try {
      manager.SetText(text, true);
    } catch (...) {
      // Closed before the exception goes on, or the clipboard would stay held and other programs
      // could not use it.
      manager.Close();
      throw;
    }
    manager.Close();
    return true;
  }
};

// Has no state and looks the manager up on each call, so one object serves whichever manager is
// registered.
TManagerCalculationClipboard gCalculationClipboard;

}  // namespace

// Pass nullptr to undo all three registrations before a registered manager is destroyed; its
// destructor resets only gManager.
void RegisterClipboardManager(TClipboardManager* manager) {
  gManager = manager;
  RegisterPasteClipboard(manager);
  RegisterCalculationClipboard(manager ? &gCalculationClipboard : nullptr);
}

TClipboardManager& ClipboardManager() {
  if (!gManager) throw std::logic_error("the clipboard needs the clipboard manager, and none is registered");
  return *gManager;
}

bool CopyToClipboard(TDoc& doc) {
  TClipboardManager& manager = ClipboardManager();
  if (!manager.Open(TClipboardManager::kCopyTimeout)) return false;
  bool copied = false;
  try {
    copied = manager.CopySelection(doc);
  } catch (...) {
    manager.Close();
    throw;
  }
  // The queued formats are published here, so the copy becomes visible to other programs only now.
  manager.Close();
  return copied;
}

bool CutToClipboard(TDoc& doc) {
  // Nothing is deleted unless the copy succeeded, so a busy clipboard or an empty selection leaves
  // the document untouched.
  if (!CopyToClipboard(doc)) return false;
  TCompoundFragment selection;
  // The command gets its own copy of the ranges, since deleting them can change the document's
  // selection while it runs.
  selection.Assign(doc.Edit.Selection);
  TDeleteRangeArgs args;
  args.Fragment = &selection;
  ExecuteCommand(doc, args);
  return true;
}

void PasteFromClipboard(TDoc& doc, int32_t mode, int32_t requestedFormat) {
  TPasteData data;
  data.SourceKind = psClipboard;
  data.PasteMode = mode;
  data.RequestedFormat = requestedFormat;
  TPasteArgs args;
  args.Data = &data;
  // The content itself is not passed along: the command reads it through the manager given to
  // RegisterPasteClipboard, which is what lets PasteHistoryItem put an old item in its place.
  ExecuteCommand(doc, args);
}
