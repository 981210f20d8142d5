/*
 * Edits a working copy of a document's style sheet and records which of the document's styles were
 * deleted or changed. Each copied style carries its document index in OldIndex, and new ones carry
 * -1. The lists in the info hold document indexes, whereas the methods take indexes into the copy,
 * which shift as styles are deleted; mixing the two marks the wrong style. Callers edit the copy,
 * report changes through MarkChanged, check with Validate and finish with Release, after which the
 * object is spent. FormatText fills the message patterns.
 */
#include "dialogs/StyleSheetEdit.h"

#include <algorithm>

#include "core/Messages.h"
#include "core/HotKeyServices.h"
#include "core/LangCompare.h"
#include "core/RichMessage.h"
#include "document/Doc.h"
#include "document/StyleList.h"
#include "document/StyleManager.h"

namespace {

void AddStyleOnce(std::vector<int32_t>& list, int32_t value) {
  if (std::find(list.begin(), list.end(), value) == list.end()) list.push_back(value);
}

void RemoveStyleIndex(std::vector<int32_t>& list, int32_t value) { list.erase(std::remove(list.begin(), list.end(), value), list.end()); }

}  // namespace

std::string FormatText(const char* pattern, const std::vector<std::string>& args) {
  std::string out;
  size_t next = 0;
  for (const char* p = pattern; *p; ++p) {
    // A "%s" beyond the last argument is dropped, and any other "%" is copied as it is. At the
    // last character p[1] is the terminating zero, so looking ahead stays within the string.
    if (p[0] == '%' && p[1] == 's') {
      // Style names show as typed in the message: a "^" in one is no markup.
      if (next < args.size()) out += RichLiteral(args[next++]);
      ++p;
    } else {
      out += *p;
    }
  }
  return out;
}

TStyleSheetEdit::TStyleSheetEdit(TDoc& doc) : FDoc(doc), FInfo(std::make_unique<TFormatStyleListInfo>()) {
  FInfo->Styles = std::make_unique<TStyleList>(&doc);
  FInfo->Styles->Assign(doc.Styles());
  FDocumentCount = FInfo->Styles->Count();
  // Set before anything can move: indexes in the copy shift later, while this one keeps pointing
  // at the document's style.
  for (int32_t i = 0; i < FDocumentCount; ++i) (*FInfo->Styles)[i]->OldIndex = i;
}

TStyleSheetEdit::~TStyleSheetEdit() = default;

TStyleList& TStyleSheetEdit::Styles() const { return *FInfo->Styles; }

int32_t TStyleSheetEdit::DocumentIndex(const TStyle& style) { return style.OldIndex; }

AnsiString TStyleSheetEdit::NewStyleName() const {
  const TStyleList& styles = Styles();
  for (int32_t n = 1;; ++n) {
    const AnsiString name = "Style " + std::to_string(n);
    // Both kinds of name are tested because AddNewStyle uses the same text for both. With "Style
    // 1" and "Style 2" taken the result is "Style 3".
    if (styles.IndexOfName(name) < 0 && styles.IndexOfDisplayName(name) < 0) return name;
  }
}

int32_t TStyleSheetEdit::AddNewStyle() {
  const AnsiString name = NewStyleName();
  TStyle& style = *Styles().AddNew();
  // Marks a style the document does not have: the change lists skip it, and RemoveNewStyle agrees
  // to remove it.
  style.OldIndex = -1;
  style.BasedOn = 0;
  style.NextStyle = style.Index();
  style.Name = style.DisplayName = name;
  CurrentStyleManager().IdentifyStdStyles(Styles());
  return style.Index();
}

void TStyleSheetEdit::RemoveNewStyle(int32_t index) {
  const TStyle* style = Styles().At(index);
  // A style that came from the document is left alone here; it has to go through DeleteStyle,
  // which records the deletion.
  if (!style || DocumentIndex(*style) >= 0) return;
  Styles().DeleteStyle(index);
}

void TStyleSheetEdit::MarkChanged(int32_t index) {
  const TStyle* style = Styles().At(index);
  if (!style) return;
  std::vector<int32_t> touched{index};
  // Derived styles inherit from this one, so a change to it can alter them too and they are
  // recorded with it.
  Styles().GetDerivedStyles(index, touched, true);
  for (const int32_t i : touched)
    if (const int32_t at = DocumentIndex(*Styles()[i]); at >= 0) AddStyleOnce(FInfo->RetainedStyles, at);
}

bool TStyleSheetEdit::DeleteStyle(int32_t& index) {
  TStyleList& styles = Styles();
  const TStyle* style = styles.At(index);
  if (!style) return false;
  const std::string name = style->DisplayName;
  if (style->BuiltinId == bsNormal) {
    ShowInfoMsg(FormatText(kDefaultStyleUndeletable, {name}));
    return false;
  }
  std::vector<int32_t> derived;
  styles.GetDerivedStyles(index, derived, true);
  bool withDerived = false;
  if (!derived.empty()) {
    std::string names;
    for (const int32_t d : derived) names += (names.empty() ? "" : ", ") + styles[d]->DisplayName;
    const int answer = ShowMessageDlg(FormatText(kDeleteWithDerivedQuestion, {name, names, name, name}), mtConfirmation,
                                      mbYesNoCancel);
    // Yes deletes the derived styles as well, No keeps them, and any other answer leaves the sheet
    // untouched.
    if (answer != mrYes && answer != mrNo) return false;
    withDerived = answer == mrYes;
  } else if (ShowMessageDlg(FormatText(kDeleteStyleQuestion, {name}), mtConfirmation, mbYesNo) != mrYes) {
    return false;
  }
  std::vector<int32_t> doomed{index};
  if (withDerived) doomed.insert(doomed.end(), derived.begin(), derived.end());
  // Ascending order lets the deletion at the end run from the highest index down.
  std::sort(doomed.begin(), doomed.end());
  // The next highlight: the base, moved down past every deleted style below it.
  int32_t next = std::max(style->BasedOn, 0);
  if (std::find(doomed.begin(), doomed.end(), next) != doomed.end()) next = 0;
  // With base 5 and styles 2 and 7 deleted, one of them lies below the base, so the highlight
  // moves to 4.
  next -= static_cast<int32_t>(std::count_if(doomed.begin(), doomed.end(), [next](int32_t d) { return d < next; }));
  int32_t& pending = FInfo->StyleToApply;
  // Has to happen before the deletion, while the indexes still name the doomed styles. A deleted
  // style also leaves the retained list, so that it does not stand in both.
  for (const int32_t d : doomed) {
    if (const int32_t at = DocumentIndex(*styles[d]); at >= 0) {
      AddStyleOnce(FInfo->DeletedStyles, at);
      RemoveStyleIndex(FInfo->RetainedStyles, at);
    }
  }
  // StyleToApply is an index into the copy and has to follow the shift: 6 becomes 4 when styles 2
  // and 4 go, and -1 when 6 itself goes.
  if (pending >= 0) {
    if (std::find(doomed.begin(), doomed.end(), pending) != doomed.end())
      pending = -1;
    else
      pending -= static_cast<int32_t>(std::count_if(doomed.begin(), doomed.end(), [pending](int32_t d) { return d < pending; }));
  }
  // Kept derived styles take another base.
  if (!withDerived)
    for (const int32_t d : derived)
      if (styles[d]->BasedOn == index)
        if (const int32_t at = DocumentIndex(*styles[d]); at >= 0) AddStyleOnce(FInfo->RetainedStyles, at);
  // Deleting from the highest index down keeps the indexes still to come valid. The style pointer
  // must not be read from here on.
  for (auto it = doomed.rbegin(); it != doomed.rend(); ++it) styles.DeleteStyle(*it);
  index = std::clamp(next, 0, styles.Count() - 1);
  return true;
}

// Index 0 stays where it is; AddNewStyle bases new styles on it.
bool TStyleSheetEdit::CanDrag(int32_t index) const { return index > 0 && Styles().IsValidIndex(index); }

bool TStyleSheetEdit::CanDrop(int32_t dragged, int32_t target) const {
  const TStyleList& styles = Styles();
  if (!CanDrag(dragged) || !styles.IsValidIndex(target) || target == dragged) return false;
  if (styles[dragged]->BasedOn == target) return false;
  std::vector<int32_t> derived;
  styles.GetDerivedStyles(dragged, derived, true);
  // A style may not be based on one derived from it, or the chain of bases would run in a circle.
  return std::find(derived.begin(), derived.end(), target) == derived.end();
}

bool TStyleSheetEdit::Rebase(int32_t dragged, int32_t target) {
  if (!CanDrop(dragged, target)) return false;
  Styles()[dragged]->BasedOn = target;
  MarkChanged(dragged);
  CurrentStyleManager().IdentifyStdStyles(Styles());
  return true;
}

// Returns the later style of the first matching pair, which Validate then passes on as the one to
// rename.
int32_t TStyleSheetEdit::DuplicateName() const {
  const TStyleList& styles = Styles();
  for (int32_t i = 0; i < styles.Count(); ++i)
    for (int32_t j = i + 1; j < styles.Count(); ++j)
      if (LangSameText(styles[i]->DisplayName, styles[j]->DisplayName)) return j;
  return -1;
}

bool TStyleSheetEdit::Validate(int32_t& rename) {
  rename = -1;
  const TStyleList& styles = Styles();
  if (const int32_t second = DuplicateName(); second >= 0) {
    ShowErrorMsg(FormatText(kDuplicateStyleNames, {styles[second]->DisplayName}));
    rename = second;
    return false;
  }
  for (int32_t i = 0; i < styles.Count(); ++i)
    for (int32_t j = i + 1; j < styles.Count(); ++j) {
      const uint32_t key = styles[i]->HotKey;
      if (key == 0 || key != styles[j]->HotKey) continue;
      const std::string text = FormatText(kSameStyleHotKeys, {styles[i]->DisplayName, styles[j]->DisplayName, HotKeyServices().HotKeyToText(key)});
      // The first shared hot key decides the answer: Ignore accepts the sheet, anything else
      // refuses it. Unlike a duplicate name, rename stays at -1.
      return ShowMessageDlg(text, mtWarning, mbIgnore | mbCancel) == mrIgnore;
    }
  return true;
}

bool TStyleSheetEdit::Unchanged() const {
  // Added styles appear in neither list, so the count has to be compared too. One added and one
  // document style deleted give the same count, but then DeletedStyles is not empty.
  return FInfo->DeletedStyles.empty() && FInfo->RetainedStyles.empty() && Styles().Count() == FDocumentCount;
}

std::unique_ptr<TFormatStyleListInfo> TStyleSheetEdit::Release() {
  // An unchanged sheet travels as a null style list, while the rest of the info, StyleToApply
  // included, is still handed over.
  if (Unchanged()) FInfo->Styles.reset();
  if (FInfo->Styles) CurrentStyleManager().IdentifyStdStyles(*FInfo->Styles);
  return std::move(FInfo);
}
