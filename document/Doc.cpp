/*
 * Owns a document's content and keeps its parts consistent: paragraphs, sections, fields, lists,
 * table rows, pictures and objects. Paragraphs of all stories stand in one array, story after
 * story, and per-story counts tell where each begins, so changes to the array update counts and
 * paragraph indexes together and mark the derived data stale. Objects that content refers to are
 * registered under a handle when created, and the handle is released before the object is freed.
 * Views, the window and the layout are reached through interfaces and told of changes from here.
 */
#include "document/Doc.h"

#include <algorithm>
#include <system_error>

#include "core/CodePages.h"
#include "core/LangCompare.h"
#include "document/AutoList.h"
#include "document/ContentStream.h"
#include "document/DocHost.h"
#include "document/DocObject.h"
#include "document/Field.h"
#include "document/FormatDefaults.h"
#include "document/FormatTable.h"
#include "document/Handles.h"
#include "document/LayoutHost.h"
#include "document/Par.h"
#include "document/Section.h"
#include "document/StyleList.h"
#include "document/StyleManager.h"
#include "document/TableRow.h"
#include "platform/FileService.h"

namespace {

// Only ever counts up, so a number is not given to a second document after the first has gone.
int32_t gLastSerialNumber = 0;
int32_t gLiveDocuments = 0;

// Frees the item along with its entry. An item that is not in the list is ignored, which lets
// DeleteField call this on both field lists.
template <typename T>
void EraseOwned(std::vector<std::unique_ptr<T>>& list, const T* item) {
  auto it = std::find_if(list.begin(), list.end(), [item](const auto& p) { return p.get() == item; });
  if (it != list.end()) list.erase(it);
}

}  // namespace

int32_t LiveDocumentCount() { return gLiveDocuments; }

bool SetDocumentDefaultFont(int32_t font) {
  // A document copies the default attributes when it is built, so a change while one is alive
  // would leave documents with different defaults.
  if (gLiveDocuments > 0) return false;
  ::DefaultCharAttrs[csFont] = font;
  BoldCharAttrs[csFont] = font;
  return true;
}

TDoc::TDoc(bool windowless) {
  // Stays set until the last line of the constructor, so code called in between can tell that the
  // document is not complete.
  SetFlag(dfConstructing, true);
  FSerialNumber = ++gLastSerialNumber;
  ++gLiveDocuments;
  DefaultTabWidth = 720;
  FLayout = DocLayoutFactory().CreateDocLayout(*this);
  FFormatTable = std::make_unique<TFormatTable>();
  FStyles = std::make_unique<TStyleList>(this);
  FLayoutHost = MakeDocLayoutHost(*this);

  DefaultAttrs = ::DefaultCharAttrs;
  Properties.Created = Now();
  HyphenateCaps = 1;
  HyphenationZone = 360;

  // The main story gets its first paragraph here, and DeletePars refuses to remove the last one,
  // so the main story is not empty while the document is in use.
  AppendPar(stMain, DefaultParFormat);
  AddSection();

  ClearCharFormat(NoteRefFormats[0]);
  ClearCharFormat(NoteRefFormats[1]);
  NoteRefOptions[0] = NoteRefOptions[1] = 1;

  Metrics.Prepare(100, 96);
  SetFlag(dfWindowless, windowless);
  UpdatePageTextWidths();

  SetFlag(dfSectionBoundsStale, true);
  SetFlag(dfFitColumns, true);
  SetFlag(dfFieldIndexStale, true);
  SetFlag(dfHeadingsChanged, true);
  SetFlag(dfConstructing, false);
}

void TDoc::AdoptWindow(std::unique_ptr<TDocWindow> window) {
  FWindow = std::move(window);
  SetFlag(dfOwnWindow, FWindow != nullptr);
  // A window that reports no resolution leaves the metrics at the constructor's 96 dots an inch.
  // Otherwise the page text widths are computed again from the new metrics.
  if (FWindow && FWindow->ScreenResolution() > 0) {
    Metrics.Prepare(100, FWindow->ScreenResolution());
    UpdatePageTextWidths();
  }
}

TDoc::~TDoc() {
  // What editing keeps (the undo records) goes first, while the content it refers to stands.
  Edit.Extension.reset();
  CloseFile();
  if (TempCopyFile || !TempCopyName.empty()) {
    // The file object is let go before its name is removed, because an open file cannot be deleted
    // on some systems. The error_code form keeps remove from throwing out of the destructor.
    TempCopyFile.reset();
    std::error_code ec;
    if (!TempCopyName.empty()) std::filesystem::remove(TempCopyName, ec);
  }
  // The loop runs over a copy, so a view that detaches itself in DocumentFreed does not disturb
  // it.
  OpenDocList().ForgetDocument(*this);
  // Views are freed before their document; one left over lets go of it.
  for (TDocViewLink* view : std::vector<TDocViewLink*>(FViews)) view->DocumentFreed();
  FViews.clear();
  // The window is either freed with the document or released from ownership and asked to close
  // itself; after release() the document no longer frees it.
  if (FWindow) {
    if (OpenDocList().ApplicationEnding() || Flag(dfFreeWindowWithDoc))
      FWindow.reset();
    else
      FWindow.release()->DetachAndClose();
  }
  FreeContent();
  --gLiveDocuments;
}

void TDoc::FreeContent() {
  // In the order of ownership: what refers to other objects goes before what it refers to. The
  // pages go first; a current table box on them forgets itself as it goes.
  if (FLayout) FLayout->FreePagesFrom(0);
  FTableIndex.clear();
  // Handles are released while the rows still exist, so no handle can resolve to freed memory. The
  // same order is kept for the other owned objects below.
  for (auto& row : FTableRows) ObjectHandles().Release(row->Handle);
  FTableRows.clear();
  FPars.clear();
  // The counts must add up to the number of paragraphs, so they go to zero together with the
  // array.
  for (int s = 0; s < kStoryCount; ++s) FStoryCounts[s] = 0;
  FStyles.reset();
  FLayoutHost.reset();
  FLayout.reset();
  while (!FObjects.empty()) DeleteObject(FObjects.back().get());
  // The pictures and objects went just before this, while the lists were still there, because
  // DeleteObject walks the lists to clear bullet pictures.
  for (auto& field : FUndoFields) ObjectHandles().Release(field->Handle);
  FUndoFields.clear();
  for (auto& field : FFields) ObjectHandles().Release(field->Handle);
  // Points at one of the fields freed on the next line.
  EditedHeaderFooter = nullptr;
  FFields.clear();
  for (auto& list : FLists) ObjectHandles().Release(list->Handle);
  FLists.clear();
  PastedListRefs.clear();
  RenumberPars.clear();
  FSortedSections.clear();
  for (auto& section : FSections) ObjectHandles().Release(section->Handle);
  FSections.clear();
  FFlagStack.clear();
}

// ---- lifecycle ---------------------------------------------------------------------------------

void TDoc::InitNew() {
  Properties.Author = UserAnsiToWide(DocPreferences().UserName());
  Properties.LastSavedBy = Properties.Author;
  Properties.Created = Now();
  Properties.Revised = Properties.Created;
  TPar* last = ParAt(StoryEnd(stMain));
  // Fills the empty paragraph that the constructor left. The size record comes first so that it
  // applies to the paragraph mark; a paragraph that already has characters is left as it is.
  if (last && last->CharCount() == 0) {
    last->AppendRecord(csSize, 20);
    last->AppendRecord(rcSpecialChar, ccParMark);
  }
  // The views are shown once the document is ready: the first layout leaves them alone.
  TViewFollow quiet;
  quiet.Repaint = false;
  quiet.Bars = false;
  FLayout->LayOut(quiet);
  FStyles->Assign(DefaultStyleSheet());
  MakeDocPos(0, 0, Edit.Caret);
  Edit.Selection.Clear();
  // With dfNewDocument set, NeedsSaving answers true even before the first edit, unless dfNotSaved
  // is set.
  for (int code : {dfInitialized, dfWindowReady, dfInputLanguageChanged, dfNewDocPrepared, dfNewDocument,
                   dfNewDocument2})
    SetFlag(code, true);
}

bool TDoc::IsTemplateFile() const {
  return !FileName.empty() && DocPreferences().IsInTemplatesFolder(FileName.string());
}

bool TDoc::NeedsSaving() const {
  // dfNotSaved outweighs the other conditions: a modified document with that flag does not need
  // saving.
  return (Modified || Flag(dfNewDocument) || IsTemplateFile()) && !Flag(dfNotSaved);
}

void TDoc::BeginSensitiveOperation() { OpenDocList().EnterSensitiveOperation(*this); }

void TDoc::EndSensitiveOperation() { OpenDocList().LeaveSensitiveOperation(); }

void TDoc::CloseFile() { File.reset(); }

void TDoc::SetModified(uint8_t flag) {
  // Views are told only of a real change, so setting the same value repeatedly costs nothing. The
  // flag is a number, and going from 1 to 2 counts as a change.
  const bool changed = Modified != flag;
  Modified = flag;
  if (changed) ViewNotifications().InvalidateCommandStates();
}

// ---- scoped flags -----------------------------------------------------------------------------

void TDoc::SetFlag(int code, bool on) {
  // A code outside the table is ignored, so callers need not check it.
  if (code >= 0 && code < kDocFlagCount) FFlags[code] = on ? 1 : 0;
}

// Saves the old value and sets the flag until PopFlags. The entry holds the code in the low bits
// and the old value at bit 16: code 5 that was on is saved as 0x10005. A code outside the table
// pushes nothing and must not be counted in the later PopFlags.
void TDoc::PushFlagOn(int code) {
  if (code < 0 || code >= kDocFlagCount) return;
  FFlagStack.push_back(static_cast<uint32_t>(code) | static_cast<uint32_t>(FFlags[code]) << 16);
  FFlags[code] = 1;
}

void TDoc::PushFlagOff(int code) {
  if (code < 0 || code >= kDocFlagCount) return;
  FFlagStack.push_back(static_cast<uint32_t>(code) | static_cast<uint32_t>(FFlags[code]) << 16);
  FFlags[code] = 0;
}

// Restores the newest entry first, so when one flag was pushed twice it ends with the value it had
// before the first push. An empty stack ends the loop early.
void TDoc::PopFlags(int count) noexcept {
  for (; count > 0 && !FFlagStack.empty(); --count) {
    const uint32_t entry = FFlagStack.back();
    FFlagStack.pop_back();
    FFlags[entry & 0xFF] = static_cast<uint8_t>((entry >> 16) & 1);
  }
}

// ---- paragraphs and stories -------------------------------------------------------------------

TPar* TDoc::ParAt(int32_t index) const {
  return index >= 0 && index < ParCount() ? FPars[static_cast<size_t>(index)].get() : nullptr;
}

// Adds up the counts until the index falls below the sum. With counts 5, 0, 2 index 5 is in story
// 2, as the empty story 1 adds nothing. The index is not checked: a negative one gives story 0 and
// one past the end gives the headers and footers.
int32_t TDoc::StoryOfPar(int32_t index) const {
  int32_t end = 0;
  for (int32_t story = 0; story < kStoryCount - 1; ++story) {
    end += FStoryCounts[story];
    if (index < end) return story;
  }
  return stHeadersFooters;
}

// An empty story starts where the next one does.
int32_t TDoc::StoryStart(int32_t story) const {
  int32_t start = 0;
  for (int32_t s = 0; s < story && s < kStoryCount; ++s) start += FStoryCounts[s];
  return start;
}

// The index is inclusive, so an empty story ends one before its start, which is -1 for an empty
// first story. ParAt turns that into nullptr.
int32_t TDoc::StoryEnd(int32_t story) const {
  return StoryStart(story) + (story >= 0 && story < kStoryCount ? FStoryCounts[story] : 0) - 1;
}

TPar* TDoc::InsertPar(int32_t index, int32_t story, const TParFormat& format) {
  if (story < 0 || story >= kStoryCount) return nullptr;
  const int32_t start = StoryStart(story);
  // An index equal to the story's end is allowed and appends. At a border between stories the same
  // index fits both, which is why the story has to be given.
  if (index < start || index > start + FStoryCounts[story]) return nullptr;
  auto par = std::make_unique<TPar>(this);
  par->Format = format;
  // Taken before the move empties the smart pointer. The paragraph itself stays at its address
  // when the array grows.
  TPar* result = par.get();
  FPars.insert(FPars.begin() + index, std::move(par));
  ++FStoryCounts[story];
  // Paragraphs before the insertion point keep their index, so renumbering starts there.
  for (int32_t k = index; k < ParCount(); ++k) FPars[static_cast<size_t>(k)]->Index = k;
  SetFlag(dfSectionBoundsStale, true);
  SetFlag(dfFieldIndexStale, true);
  SetFlag(dfHeadingsChanged, true);  // headings may have come, gone or moved
  ClearTableIndex();
  return result;
}

TPar* TDoc::AppendPar(int32_t story, const TParFormat& format) {
  if (story < 0 || story >= kStoryCount) return nullptr;
  return InsertPar(StoryStart(story) + FStoryCounts[story], story, format);
}

// Removes up to count paragraphs, across story borders if need be. When nothing of the main story
// would be left it returns false with the document unchanged.
bool TDoc::DeletePars(int32_t index, int32_t count) {
  if (index < 0 || index >= ParCount() || count <= 0) return false;
  // Cuts the range at the last paragraph; the subtraction cannot overflow as index + count could.
  count = std::min(count, ParCount() - index);
  int32_t removed[kStoryCount] = {};
  // Counted before anything is erased, since StoryOfPar depends on the current counts.
  for (int32_t k = index; k < index + count; ++k) ++removed[StoryOfPar(k)];
  if (removed[stMain] >= FStoryCounts[stMain]) return false;
  FPars.erase(FPars.begin() + index, FPars.begin() + index + count);
  for (int s = 0; s < kStoryCount; ++s) FStoryCounts[s] -= removed[s];
  for (int32_t k = index; k < ParCount(); ++k) FPars[static_cast<size_t>(k)]->Index = k;
  SetFlag(dfSectionBoundsStale, true);
  SetFlag(dfFieldIndexStale, true);
  SetFlag(dfHeadingsChanged, true);  // headings may have come, gone or moved
  ClearTableIndex();
  return true;
}

// The story counts stay as they are: each position keeps its story, so two paragraphs from
// different stories change places in membership too.
void TDoc::ExchangePars(int32_t a, int32_t b) {
  if (a == b || !ParAt(a) || !ParAt(b)) return;
  std::swap(FPars[static_cast<size_t>(a)], FPars[static_cast<size_t>(b)]);
  FPars[static_cast<size_t>(a)]->Index = a;
  FPars[static_cast<size_t>(b)]->Index = b;
  SetFlag(dfSectionBoundsStale, true);
  SetFlag(dfFieldIndexStale, true);
  SetFlag(dfHeadingsChanged, true);  // headings may have come, gone or moved
  ClearTableIndex();
}

// Takes a block out and puts it back at to, an index counted after the removal. Of 10 paragraphs,
// moving 2 from 1 to 5 puts them before the former paragraph 7. The caller must name the stories
// that from and to really lie in, as only the counts are checked against them.
bool TDoc::MovePars(int32_t from, int32_t count, int32_t to, int32_t fromStory, int32_t toStory) {
  if (count <= 0 || from < 0 || from + count > ParCount() || to < 0 || to > ParCount() - count) return false;
  if (fromStory < 0 || fromStory >= kStoryCount || toStory < 0 || toStory >= kStoryCount) return false;
  if (fromStory != toStory && FStoryCounts[fromStory] < count) return false;
  std::vector<std::unique_ptr<TPar>> block;
  // The slots moved from hold null until the erase below, so nothing may look at the paragraphs in
  // between.
  for (int32_t k = 0; k < count; ++k) block.push_back(std::move(FPars[static_cast<size_t>(from + k)]));
  FPars.erase(FPars.begin() + from, FPars.begin() + from + count);
  FPars.insert(FPars.begin() + to, std::make_move_iterator(block.begin()), std::make_move_iterator(block.end()));
  FStoryCounts[fromStory] -= count;
  FStoryCounts[toStory] += count;
  // A move shifts indexes on either side of the block, so the whole array is renumbered.
  for (int32_t k = 0; k < ParCount(); ++k) FPars[static_cast<size_t>(k)]->Index = k;
  SetFlag(dfSectionBoundsStale, true);
  SetFlag(dfFieldIndexStale, true);
  SetFlag(dfHeadingsChanged, true);  // headings may have come, gone or moved
  ClearTableIndex();
  return true;
}

bool TDoc::IsParInactive(int32_t index) const {
  if (PrintPreview) return false;
  // While a header or footer is edited the body text is inactive, otherwise the headers and
  // footers are. In print preview nothing is inactive.
  return (StoryOfPar(index) == stHeadersFooters) != IsEditingHeaderFooter();
}

// ---- pictures and objects ---------------------------------------------------------------------

TDocObject* TDoc::AddObject(std::unique_ptr<TDocObject> object) {
  if (!object) return nullptr;
  TDocObject* result = object.get();
  result->Owner = this;
  // Registered with this document as owner, so a lookup that names an owner finds the object only
  // through the document that holds it.
  result->Handle = ObjectHandles().Register(
      result->IsOleObject() ? THandleKind::OleObject : THandleKind::Picture, result, this);
  FObjects.push_back(std::move(object));
  // A loaded picture already counts against the budget; make room when it is exceeded.
  if (result->Image && !result->Image->Unloaded && PictureMemory().Exceeded()) result->Image->SetUnloaded(true);
  return result;
}

TDocPicture* TDoc::NewPicture() {
  // AddObject returns the very object passed in, so the cast is exact.
  return static_cast<TDocPicture*>(AddObject(std::make_unique<TDocPicture>(this)));
}

// Makes an independent copy owned by this document, with its own handle; the source may belong to
// another document. Placement and scaling are copied field by field, so a new property of that
// sort has to be added here as well.
TDocObject* TDoc::CloneDocObject(TDocObject& source) {
  std::unique_ptr<TDocObject> copy;
  if (source.IsOleObject()) {
    auto ole = std::make_unique<TDocOLEObject>(this);
    ole->NativeData = static_cast<const TDocOLEObject&>(source).NativeData;
    copy = std::move(ole);
  } else {
    copy = std::make_unique<TDocPicture>(this);
  }
  copy->Width = source.Width;
  copy->Height = source.Height;
  copy->HScale = source.HScale;
  copy->VScale = source.VScale;
  copy->Inline = source.Inline;
  copy->FitToPage = source.FitToPage;
  copy->FitScale = source.FitScale;
  if (source.Image) {
    TDocObjectImage& from = *source.Image;
    from.SetUnloaded(true);
    // Relies on a newly built object already having an image to fill.
    TDocObjectImage& to = *copy->Image;
    to.Kind = from.Kind;
    to.MemoryEstimate = from.MemoryEstimate;
    to.MetafileHeader = from.MetafileHeader;
    to.WindowsMetafile = from.WindowsMetafile;
    std::vector<uint8_t> data;
    // When the source's bytes cannot be read, the copy is still added, only without image data.
    if (from.ReadData(data)) to.StoreData({}, data.data(), data.size());
  }
  return AddObject(std::move(copy));
}

// Removes what points at the object within the lists before freeing it. Null is ignored.
void TDoc::DeleteObject(TDocObject* object) {
  if (!object) return;
  if (object->Image) object->Image->SetUnloaded(true);
  ObjectHandles().Release(object->Handle);
  for (auto& list : FLists)
    for (TListLevel& level : list->Levels)
      if (level.BulletPicture == object) level.BulletPicture = nullptr;
  EraseOwned(FObjects, object);
}

TDocObject* TDoc::ObjectAt(int32_t index) const {
  return index >= 0 && index < ObjectCount() ? FObjects[static_cast<size_t>(index)].get() : nullptr;
}

// ---- range objects ----------------------------------------------------------------------------

TField* TDoc::NewField(uint8_t type) {
  auto field = std::make_unique<TField>();
  field->Type = type;
  field->Handle = ObjectHandles().Register(THandleKind::Field, field.get(), this);
  FFields.push_back(std::move(field));
  SetFlag(dfFieldIndexStale, true);
  // The vector may move its pointers as it grows, but the field stays at its address, so callers
  // can hold on to the result.
  return FFields.back().get();
}

void TDoc::DeleteField(TField* field) {
  if (!field) return;
  // Nothing may keep pointing at the freed object.
  for (auto* list : {&FFields, &FUndoFields})
    for (auto& other : *list) {
      // Both lists are searched because a live field and one kept for undo may refer to each
      // other.
      if (other->Reference == field) other->Reference = nullptr;
      if (other->NoteText == field) other->NoteText = nullptr;
    }
  // Header and footer slots in the sections are plain pointers as well, so they must be cleared
  // before the field is freed.
  for (auto& section : FSections)
    for (TField*& slot : section->HeaderFooter)
      if (slot == field) slot = nullptr;
  if (EditedHeaderFooter == field) EditedHeaderFooter = nullptr;
  ObjectHandles().Release(field->Handle);
  // The field is in at most one of the lists. The second call only compares addresses, so it does
  // no harm that the field may be gone by then.
  EraseOwned(FFields, field);
  EraseOwned(FUndoFields, field);
}

TField* TDoc::FieldAt(int32_t index) const {
  return index >= 0 && index < FieldCount() ? FFields[static_cast<size_t>(index)].get() : nullptr;
}

namespace {

// Hands over ownership without touching the field, so its address and handle stay valid. False
// when from does not hold it.
bool MoveOwned(std::vector<std::unique_ptr<TField>>& from, std::vector<std::unique_ptr<TField>>& to,
               const TField* field) {
  auto it = std::find_if(from.begin(), from.end(), [field](const auto& p) { return p.get() == field; });
  if (it == from.end()) return false;
  to.push_back(std::move(*it));
  from.erase(it);
  return true;
}

}  // namespace

// The handle stays registered, so range records that carry it still resolve while the field is
// kept. The field index is marked stale only when the field really moved.
void TDoc::KeepFieldForUndo(TField* field) {
  if (MoveOwned(FFields, FUndoFields, field)) SetFlag(dfFieldIndexStale, true);
}

void TDoc::RestoreFieldFromUndo(TField* field) {
  if (MoveOwned(FUndoFields, FFields, field)) SetFlag(dfFieldIndexStale, true);
}

// Looks at live fields only: a bookmark kept for undo is not found. With several matches the first
// in the list wins, and an empty name finds nothing.
TField* TDoc::FindBookmark(const AnsiString& name) const {
  if (name.empty()) return nullptr;
  for (const auto& field : FFields)
    if (field->Type == rtBookmark && LangSameText(field->Text, name)) return field.get();
  return nullptr;
}

// Finds the innermost note range around a position. With ranges 0 to 50 and 10 to 20 in one
// paragraph, position 15 gives the second, in whichever order they are listed. Of two equal ranges
// the later one in the list wins.
TField* TDoc::FindNoteRangeAt(const TDocPos& pos, int type) const {
  TField* found = nullptr;
  for (const auto& field : FFields) {
    // A type of 255 accepts any note range.
    if (!IsNoteRangeType(field->Type) || (type != 255 && field->Type != type)) continue;
    // The start belongs to the range and the end does not, so an empty range is never found.
    if (ComparePositions(field->Start, pos) > 0 || ComparePositions(pos, field->End) >= 0) continue;
    if (!found || (ComparePositions(field->Start, found->Start) >= 0 &&
                   ComparePositions(field->End, found->End) <= 0))
      found = field.get();
  }
  return found;
}

bool TDoc::SetNoteNumber(TField& reference, TSection* section, int32_t number) {
  // The leading :: picks the free function; without it the method would call itself.
  return ::SetNoteNumber(reference, section, number);
}

// ---- list definitions -------------------------------------------------------------------------

TAutoList* TDoc::NewList() {
  auto list = std::make_unique<TAutoList>();
  list->Handle = ObjectHandles().Register(THandleKind::List, list.get(), this);
  FLists.push_back(std::move(list));
  return FLists.back().get();
}

// Content may still carry the handle afterwards. It no longer resolves, so the text then counts as
// unnumbered and ListLevelFollow gives 0.
void TDoc::DeleteList(TAutoList* list) {
  if (!list) return;
  ObjectHandles().Release(list->Handle);
  EraseOwned(FLists, list);
}

TAutoList* TDoc::ListAt(int32_t index) const {
  return index >= 0 && index < ListCount() ? FLists[static_cast<size_t>(index)].get() : nullptr;
}

TAutoList* TDoc::ListOfHandle(uint32_t handle) const {
  // The owner is part of the lookup, so a list handle of another document gives nullptr.
  return static_cast<TAutoList*>(ObjectHandles().Resolve(handle, THandleKind::List, this));
}

bool TDoc::IsNumberedListLevel(uint32_t list, int32_t level) const {
  const TAutoList* definition = ListOfHandle(list);
  return definition && definition->IsNumberedLevel(level);
}

int32_t TDoc::ListLevelFollow(uint32_t list, int32_t level) const {
  const TAutoList* definition = ListOfHandle(list);
  return definition ? definition->Level(level).Follow : 0;
}

void TDoc::TableBoxFreed(const TTableBox* box) {
  // Lets views drop a pointer to the box before it dangles.
  for (TDocViewLink* view : FViews) view->TableBoxFreed(box);
}

// ---- views --------------------------------------------------------------------------------------

TDocViewLink::~TDocViewLink() = default;

void TDoc::AttachView(TDocViewLink& view) {
  // A view attached twice would be notified twice, so a second call does nothing.
  if (std::find(FViews.begin(), FViews.end(), &view) == FViews.end()) FViews.push_back(&view);
}

void TDoc::DetachView(TDocViewLink& view) {
  FViews.erase(std::remove(FViews.begin(), FViews.end(), &view), FViews.end());
}

int32_t TDoc::LastShownPage() const {
  int32_t last = 0;
  // Gives the highest page that any view shows, and 0 when no view is attached.
  for (const TDocViewLink* view : FViews) last = std::max(last, view->LastVisiblePage());
  return last;
}

void TDoc::RepaintViews() {
  for (TDocViewLink* view : FViews) view->Repaint();
}

// ---- pages ------------------------------------------------------------------------------------

int32_t TDoc::PageCount() const { return FLayout ? FLayout->PageCount() : 0; }

// The layout goes early in FreeContent, so page queries made during the rest of the teardown get
// null or a count of 0.
TPage* TDoc::PageAt(int32_t index) const { return FLayout ? FLayout->PageAt(index) : nullptr; }

void TDoc::FreePagesFrom(int32_t index) {
  if (FLayout) FLayout->FreePagesFrom(index);
  // Cleared even without a layout, so that the pages are not taken for complete.
  SetFlag(dfLayoutComplete, false);
}
