#pragma once
// The one object through which the program reads and writes the clipboard: it lists the formats
// offered, classifies them for pasting, hands out their bytes with a preference fallback,
// renders a document selection into every format a copy offers, notices clipboard changes and,
// at program close, asks about data copied from an encrypted document.
//
// Calling order: Open, then queries and reads, then Close. Formats set between Open and Close
// go to the clipboard together at Close.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Types.h"
#include "editing/PasteClipboard.h"
#include "platform/Clipboard.h"

class TClipHistoryItem;
class TVavuroRuze;
class TDoc;
class TField;

class TClipboardManager final : public TPasteClipboard {
public:
  explicit TClipboardManager(TClipboard& clipboard);
  ~TClipboardManager() override;

  bool Open(int32_t timeoutMs) override;
  void Close() override;
  bool IsOpen() const { return FOpen; }
  bool HasFormat(int32_t format) const override;
  const std::vector<int32_t>& Formats() const { return FFormats; }
  int32_t GetDataKind() const override;
  int32_t FindTextFormat() override;
  int32_t GetPasteFormat() override;
  bool GetData(int32_t format, std::string& bytes) override;
  bool GetDataOrFallback(int32_t& format, std::string& bytes) override;
  int32_t GetClipboardLocale() override;
  void ParseHtmlClip() override;
  const std::string& HtmlSource() const override { return FHtmlSource; }
  const std::string& HtmlSourceUrl() const override { return FHtmlSourceUrl; }

  // The offered content differs from the one seen last (a file list always does). Open.
  bool ClipboardChanged();
  // Renders the selection of the document into every format a copy offers and puts them on
  // the clipboard. Open. False when there was nothing to copy.
  bool CopySelection(TDoc& doc);
  // Empties the clipboard and offers the 8-bit text alone (nothing for an empty text), marked
  // as not consisting of whole words when asked. Open.
  void SetText(const AnsiString& text, bool nonWholeWords = false);
  // Empties the clipboard and offers the text as UTF-16 and in the user's code page. Open.
  void SetUnicodeText(const WideString& text);
  // At the program's close: a modified Vavuro Ruze is saved to its file, then the question
  // about data from an encrypted document; false cancels the close.
  bool CheckOnExit();

  // The copy command's switches: no RTF; HTML first (only while an HTML writer is registered).
  bool CopyWithoutRichText = false;
  bool CopyAsHtml = false;
  // Set while hyperlinks are copied: the text formats then carry the hyperlinks' addresses
  // (the listed one when it is a single field, else every hyperlink of the selection).
  const std::vector<TField*>* HyperlinksForCopy = nullptr;
  // The document format id of the document copied last (4: encrypted).
  int32_t SourceFormat() const { return FSourceFormat; }
  // The clipboard's change counter (the idle pass compares it).
  uint32_t SequenceNumber() const { return FClipboard.SequenceNumber(); }
  void ClearHtmlClip();

  // ---- dropped and dragged data
  // The data of a drop (or of a history item) is read instead of the clipboard until nullptr
  // detaches it; an open manager is closed first.
  void AttachData(TClipboard* data);
  // One format of the document's selection, as a drag out of its window hands it out; false
  // when nothing renders.
  bool RenderSelectionFormat(TDoc& doc, int32_t format, std::string& bytes);

  // ---- the clipboard history, newest first
  // The clipboard's content joins the history (open; "DocsToKeep" items are kept; nothing while
  // the Vavuro Ruze collects). Content this program copied from an encrypted document stays in
  // memory.
  void AddHistoryItem();
  // Pastes the item instead of the clipboard (one undo step) and moves it to the front.
  void PasteHistoryItem(TDoc& doc, int32_t index);
  const std::vector<std::unique_ptr<TClipHistoryItem>>& History() const { return FHistory; }
  // Every item goes, with its file.
  void ClearHistory();
  // The Vavuro Ruze is collecting what is copied.
  bool VavuroRuzeCollecting = false;

  // ---- the Vavuro Ruze
  // Made at its first use.
  TVavuroRuze& GetVavuroRuze();
  bool VavuroRuzeLoaded() const { return FVavuroRuze != nullptr; }
  // The document is the Vavuro Ruze's.
  bool IsVavuroRuze(const TDoc& doc) const;
  // What the idle pass knows of the program around the collection.
  struct TCollectionState {
    const TDoc* ActiveDoc = nullptr;  // the active document, if any
    bool MainWindowEnabled = true;    // no modal window holds the main window
  };
  // The idle pass after a clipboard change: the history takes the new content ("ClprdHstr"),
  // and a collecting Vavuro Ruze gets it as a new paragraph at its end (header or footer editing
  // in it ended first; the default template's first style at the new paragraph unless it
  // collects plain text), as one undo step, with event sounds muted until the collected sound.
  // Content this program copied from an encrypted document or from the Vavuro Ruze itself, or
  // copied while the Vavuro Ruze is the active document, is never collected; nothing is
  // collected while the main window is disabled. True when the content was new; without a
  // change of the clipboard since the last call nothing is opened.
  bool CollectClipboard(const TCollectionState& state);
  bool CollectClipboard() { return CollectClipboard(TCollectionState{}); }
  // The Vavuro Ruze goes (its document discarded without questions); the next use makes a new
  // one. After an emergency close of its document.
  void DiscardVavuroRuze();

  static constexpr int32_t kCopyTimeout = 10000;

private:
  // The collected content goes into the Vavuro Ruze: false when the user cancelled.
  bool PasteIntoVavuroRuze(bool plainText);
  // Formats offered in a form this program cannot use are left out of the list.
  void DropUnusableFormats();
  void Empty();
  void SetData(int32_t format, std::string bytes);
  // Copy-hyperlink mode: the hyperlinks' addresses as both text formats; the UTF-16 text.
  std::string SetHyperlinkAddresses(TDoc& doc);
  TClipboard& Source() const { return FData ? *FData : FClipboard; }

  TClipboard& FClipboard;
  TClipboard* FData = nullptr;
  std::vector<std::unique_ptr<TClipHistoryItem>> FHistory;
  std::unique_ptr<TVavuroRuze> FVavuroRuze;
  int32_t FClipCounter = 0;
  bool FOpen = false;
  std::vector<int32_t> FFormats;
  // What Close publishes: formats set since the clipboard was emptied.
  bool FEmptied = false;
  std::vector<TClipItem> FPending;
  int32_t FSourceFormat = 0;
  // The selection last copied was the Vavuro Ruze's own.
  bool FCopiedFromVavuroRuze = false;
  // The clipboard's sequence number when collection last looked at it.
  uint32_t FCollectedSequence = 0;
  int32_t FLastFormat = 0;
  std::string FLastContent;
  std::string FHtmlSource;
  std::string FHtmlSourceUrl;
};

// Holds a hyperlink list in the manager for the life of a copy.
class THyperlinksForCopy {
public:
  THyperlinksForCopy(TClipboardManager& manager, const std::vector<TField*>* links)
      : FManager(manager), FSaved(manager.HyperlinksForCopy) {
    manager.HyperlinksForCopy = links;
  }
  ~THyperlinksForCopy() { FManager.HyperlinksForCopy = FSaved; }
  THyperlinksForCopy(const THyperlinksForCopy&) = delete;
  THyperlinksForCopy& operator=(const THyperlinksForCopy&) = delete;

private:
  TClipboardManager& FManager;
  const std::vector<TField*>* FSaved;
};

// The addresses of the hyperlinks, one a line ("\r\n" between): each target, with "#" and
// its bookmark when it names one.
AnsiString HyperlinkAddresses(const std::vector<TField*>& links);

// A file group descriptor (FILEGROUPDESCRIPTOR) of at most one item whose first descriptor is
// marked as a link (FD_LINKUI): what dragging a link from a browser offers.
bool IsLinkFileGroup(const std::string& bytes);

// The process-wide manager, registered by the program's start-up (and tests); nullptr clears.
void RegisterClipboardManager(TClipboardManager* manager);
// Throws an error that names the missing clipboard manager when none is registered.
TClipboardManager& ClipboardManager();

// The copy command, the cut and the paste as other commands call them: the clipboard is
// opened (waiting up to ten seconds) and closed around the work. Copy is false when the
// clipboard stayed busy or nothing was selected.
bool CopyToClipboard(TDoc& doc);
bool CutToClipboard(TDoc& doc);
// A paste of the clipboard through the edit dispatcher (one undo step): mode is the paste
// command (3360 Paste, 3380 as plain text in the surrounding format, 3381-3384 the table
// variants); requestedFormat 0 lets the manager choose.
void PasteFromClipboard(TDoc& doc, int32_t mode = 3360, int32_t requestedFormat = 0);
