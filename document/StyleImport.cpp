// TStyleList::ImportStyles and the merging of single styles.
#include "document/StyleImport.h"

#include <algorithm>
#include <memory>
#include <string>

#include "core/CodePages.h"
#include "core/LangCompare.h"
#include "core/Messages.h"
#include "core/RichMessage.h"
#include "document/StyleList.h"
#include "document/StyleManager.h"

namespace {

class TStyleMerger {
public:
  TStyleMerger(TImportStylesInfo& info, TStyleList& work, bool ask) : FInfo(info), FWork(work), FAsk(ask) {
    FPending = info.Requested;
  }

  // False when the user cancelled a question: the work list is then to be thrown away.
  bool Run() {
    while (!FPending.empty() && !FCancelled) MergeWithLinks(FPending.front());
    return !FCancelled;
  }

private:
  struct TResult {
    int32_t Index;
    bool NeedsLinks;  // a copied or replaced style whose links still name source styles
  };
  struct TFrame {
    int32_t Index;
    int Stage;
  };

  static bool Contains(const std::vector<int32_t>& list, int32_t value) {
    return std::find(list.begin(), list.end(), value) != list.end();
  }

  // Depth first, as the links are met: the base (and its links) before the next style. Kept on
  // an explicit stack, since a sheet from a file may chain any number of styles.
  void MergeWithLinks(int32_t p) {
    std::vector<TFrame> stack;
    const TResult first = Merge(p);
    if (first.NeedsLinks) stack.push_back({first.Index, 0});
    while (!stack.empty() && !FCancelled) {
      TFrame& frame = stack.back();
      TStyle& style = *FWork[frame.Index];
      int32_t* link = frame.Stage == 0 ? &style.BasedOn : frame.Stage == 1 ? &style.NextStyle : nullptr;
      ++frame.Stage;
      if (!link) {
        stack.pop_back();
        continue;
      }
      if (*link == -1) continue;
      const TResult linked = Merge(*link);
      *link = linked.Index;
      if (linked.NeedsLinks) stack.push_back({linked.Index, 0});
    }
  }

  TResult Merge(int32_t p) {
    FPending.erase(std::remove(FPending.begin(), FPending.end(), p), FPending.end());
    const TStyle* source = FInfo.Source->At(p);
    if (!source) return {-1, false};
    const int32_t r = FWork.IndexOfName(source->Name);
    if (r == -1) {
      const TStyle* added = FWork.Add(std::make_unique<TStyle>(&FWork, *source));
      const int32_t index = added->Index();
      FHandled.push_back(index);
      FInfo.Added.push_back(index);
      return {index, true};
    }
    if (Contains(FHandled, r)) return {r, false};
    if (FInfo.ReplaceMode == 1 && !FNoMoreReplacing && (Contains(FInfo.Requested, p) || !FInfo.RequestedOnly)) {
      FHandled.push_back(r);
      if (!ConfirmReplace(*source)) return {r, false};  // also when cancelled
      TStyle& target = *FWork[r];
      target.Assign(*source);
      target.ParFormat[psStyle] = r;
      FInfo.Replaced.push_back(r);
      return {r, true};
    }
    return {r, false};
  }

  bool ConfirmReplace(const TStyle& source) {
    if (!FAsk) return true;
    std::string name;
    WideToUtf8(TextLocaleToWide(source.DisplayName.data(), source.DisplayName.size()), name);
    const std::string question = FillInValues(kReplaceStyleQuestion, {name});
    MessageDlgInfo.LastButton = mbkCancel;
    switch (ShowMessageDlg(question, mtConfirmation, mbYes | mbNo | mbCancel | mbNoToAll | mbYesToAll)) {
      case mrYes:
        return true;
      case mrNo:
        return false;
      case mrNoToAll:
        FNoMoreReplacing = true;
        FAsk = false;
        return false;
      case mrYesToAll:
        FAsk = false;
        return true;
      default:
        FCancelled = true;
        return false;
    }
  }

  TImportStylesInfo& FInfo;
  TStyleList& FWork;
  bool FAsk;
  bool FNoMoreReplacing = false;
  bool FCancelled = false;
  std::vector<int32_t> FPending;
  std::vector<int32_t> FHandled;
};

}  // namespace

bool TStyleList::ImportStyles(TImportStylesInfo& info, bool ask) {
  TStyleList work;
  work.Assign(*this);
  info.Added.clear();
  info.Replaced.clear();
  // The styles are merged into a copy, so a cancelled question (or a failure) leaves the
  // destination as it was.
  const bool done = TStyleMerger(info, work, ask).Run();
  if (done) {
    for (int32_t i = 0; i < Count(); ++i) (*this)[i]->Assign(*work[i]);
    for (int32_t i = Count(); i < work.Count(); ++i) Add(std::make_unique<TStyle>(this, *work[i]));
  }
  CurrentStyleManager().IdentifyStdStyles(*this);
  return done;
}
