#include "language/AutocorrectDocument.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/Messages.h"
#include "core/Options.h"
#include "document/Doc.h"
#include "document/Field.h"
#include "document/Par.h"
#include "editing/AttributeQueries.h"
#include "editing/EditActionArgs.h"
#include "editing/EditDispatcher.h"
#include "editing/EditingHost.h"
#include "editing/Operation.h"
#include "editing/Selection.h"
#include "editing/TextQueries.h"
#include "editing/UndoHistory.h"
#include "language/AutocorrectLangOptions.h"
#include "language/AutocorrectManager.h"
#include "language/AutocorrectTyping.h"
#include "platform/CodePage.h"

namespace {

TAutocorrectPopup* gPopup = nullptr;

constexpr int kCaseCount = 15;
// The cases of a scan position of the first scan, in their order: the word cases and the
// replacement list at every position. The scan stops one past each word (or on each delimiter), so
// the replacement list sees the text that ends there whatever comes two characters before it, and
// the positions at a paragraph's start are covered by the first position past its first word (the
// candidates reach back to the paragraph's start). Addresses become links at any position where
// one ends.
constexpr int kScanCases[] = {acReplace, acTwoCapitals, acCapsLock,  acSentenceStart, acOrdinal,
                               acFraction, acHyperlink,  acLanguage0, acLanguage1,     acLanguage2};
// The second scan: the quotes, the spacing cases and the automatic list at the paragraph's end.
// The quotes and spaces of the whole paragraph are settled after its words, so a space added or
// removed there does not shift the word cases' scan.
constexpr int kSpacingCases[] = {acQuotes, acSpareSpaces, acMissingSpaces, acNonbreakingSpace, acAutoList};

bool LetterOrDigit(char16_t c) { return u_isalnum(c) || c == u'\''; }

// The paragraph ranges of the run: the selection's paragraphs, or the main text from the caret's
// paragraph to its end and then from its start (the edited header or footer instead, while one
// is edited).
std::vector<std::pair<int32_t, int32_t>> RunRanges(TDoc& doc) {
  if (doc.Edit.HasSelection()) {
    TDocRange bounds{};
    doc.Edit.Selection.GetBounds(bounds);
    return {{bounds.Start.Par, bounds.End.Par}};
  }
  const int32_t first = doc.EditedHeaderFooter ? doc.EditedHeaderFooter->Start.Par : doc.StoryStart(stMain);
  const int32_t last = doc.EditedHeaderFooter ? doc.EditedHeaderFooter->End.Par : doc.StoryEnd(stMain);
  const int32_t caret = std::clamp(doc.Edit.Caret.Par, first, last);
  if (caret == first) return {{first, last}};
  return {{caret, last}, {first, caret - 1}};
}

class TRun {
public:
  explicit TRun(TDoc& doc) : FDoc(doc) {}

  // Two scans of the paragraph: the word cases, then the spacing cases.
  bool ProcessParagraph(int32_t index) {
    for (const auto& cases : {std::vector<int>(std::begin(kScanCases), std::end(kScanCases)),
                              std::vector<int>(std::begin(kSpacingCases), std::end(kSpacingCases))})
      if (!ScanParagraph(index, cases)) return false;
    return true;
  }

  TAutocorrectRun Result;
  bool Asked = false;  // the pop-up was shown in this run

private:
  bool ScanParagraph(int32_t index, const std::vector<int>& cases) {
    TPar* par = FDoc.ParAt(index);
    if (!par || par->CharCount() < 2) return true;
    const int32_t language = GetLanguageAt(FDoc, index, 0);
    par->BuildUnicodeText();
    // From one past the end of the first word.
    int32_t position = 0;
    while (position < par->CharCount() - 1 && LetterOrDigit(par->UnicodeChars()[position])) ++position;
    position = std::min(position + 1, par->CharCount() - 1);
    while (position <= par->CharCount() - 1) {
      for (const int caseNumber : cases) {
        if (!RunCase(index, position, caseNumber, language)) return false;
        par = FDoc.ParAt(index);
      }
      // On past the next word.
      par->BuildUnicodeText();
      const int32_t last = par->CharCount() - 1;
      if (position >= last) break;
      if (!LetterOrDigit(par->UnicodeChars()[position])) {
        ++position;
      } else {
        while (position < last && LetterOrDigit(par->UnicodeChars()[position])) ++position;
        if (position < last) ++position;
      }
    }
    return true;
  }

  // One case at the position; false when the user cancelled.
  bool RunCase(int32_t par, int32_t& position, int caseNumber, int32_t language) {
    TAutocorrectLangOptions& options = AutocorrectManager().GetLangOptions(language);
    LastAutocorrectReport() = {};
    const uint32_t before = GetLastOperationSerial(FDoc);
    SetSelection(FDoc, par, position, 0, position, par);
    const TParagraphState was = StateOf(par);
    TAutoCorrectRangeArgs args;
    args.Range = {TDocPos{par, position, 0, 0}, TDocPos{par, position, 0, 0}};
    args.Flag = static_cast<uint8_t>(caseNumber);
    ExecuteCommand(FDoc, args);
    if (GetLastOperationSerial(FDoc) == before) return true;
    // An operation that left the paragraph as it was (a character put back in place of the same
    // one) is no change: it is taken back, neither asked about nor counted.
    if (StateOf(par) == was) {
      Undo(FDoc);
      DiscardRedoHistory(FDoc);
      SetSelection(FDoc, par, position, 0, position, par);
      return true;
    }
    const TAutocorrectReport report = LastAutocorrectReport();
    // The decision: the run's earlier answers, else the user's.
    int answer = aaNone;
    if (caseNumber == acReplace) {
      const auto mark = options.RunChoices.find(report.Left);
      if (mark != options.RunChoices.end()) answer = mark->second == 1 ? aaAccept : aaReject;
      else if (FAuto) answer = aaAccept;
    } else if (FRunTable[static_cast<size_t>(caseNumber)] != 0) {
      answer = FRunTable[static_cast<size_t>(caseNumber)] == 1 ? aaAccept : aaReject;
    } else if (FAuto) {
      answer = aaReject;
    }
    if (answer == aaNone) {
      if (caseNumber == acReplace)
        SetSelection(FDoc, par, report.Start, 0, report.End, par);
      // The blink: the last operation (the change) undone and done again; the caret and the
      // selection as the change left them afterwards.
      const TDocPos caret = FDoc.Edit.Caret;
      TCompoundFragment selection;
      selection.Assign(FDoc.Edit.Selection);
      bool blinked = false;
      const auto show = [this, &blinked](bool original) {
        blinked = true;
        if (original) Undo(FDoc);
        else Redo(FDoc);
      };
      answer = gPopup->Ask(DescribeAutocorrectCase(caseNumber, report, language), report.Word, language, show);
      if (blinked) {
        FDoc.Edit.Caret = caret;
        FDoc.Edit.Selection.Assign(selection);
      }
      Asked = true;
    }
    switch (answer) {
      case aaAcceptAll:
        if (caseNumber == acReplace) options.RunChoices[report.Left] = 1;
        else FRunTable[static_cast<size_t>(caseNumber)] = 1;
        break;
      case aaAutoCorrectAll:
        for (uint8_t& choice : FRunTable)
          if (choice == 0) choice = 1;
        FAuto = true;
        break;
      case aaRejectAll:
        if (caseNumber == acReplace) options.RunChoices[report.Left] = 2;
        else FRunTable[static_cast<size_t>(caseNumber)] = 2;
        break;
      default:
        break;
    }
    if (answer == aaReject || answer == aaRejectAll || answer == aaCancel) {
      Undo(FDoc);
      DiscardRedoHistory(FDoc);
      SetSelection(FDoc, par, position, 0, position, par);
      if (answer == aaCancel) {
        Result.Cancelled = true;
        return false;
      }
      return true;
    }
    // Kept: the scan goes on where the action left the caret; from the second kept change on each
    // is linked to the one before, so that one Undo takes the run back.
    if (++Result.Changes > 1) {
      TUndoHistory& history = UndoHistory(FDoc);
      if (FDoc.Edit.LastDoneIndex >= 0)
        history.Operations[static_cast<size_t>(FDoc.Edit.LastDoneIndex)]->LinkedToPrevious = 1;
    }
    if (FDoc.Edit.Caret.Par == par) position = FDoc.Edit.Caret.Char;
    SetSelection(FDoc, par, position, 0, position, par);
    return true;
  }

  // What a case can change of a paragraph: its content (text, attributes, fields) and its format.
  struct TParagraphState {
    std::string Stream;
    TParFormat Format{};
    bool operator==(const TParagraphState&) const = default;
  };
  TParagraphState StateOf(int32_t index) const {
    TParagraphState state;
    if (const TPar* p = FDoc.ParAt(index)) {
      state.Stream.assign(reinterpret_cast<const char*>(p->Stream.Data()), static_cast<size_t>(p->Stream.Size()));
      state.Format = p->Format;
    }
    return state;
  }

  TDoc& FDoc;
  std::array<uint8_t, kCaseCount> FRunTable{};
  bool FAuto = false;
};

}  // namespace

TAutocorrectPopup::~TAutocorrectPopup() = default;

void RegisterAutocorrectPopup(TAutocorrectPopup* popup) { gPopup = popup; }

WideString DescribeAutocorrectCase(int caseNumber, const TAutocorrectReport& report, int32_t language) {
  switch (caseNumber) {
    case acReplace: {
      if (report.RightRaw.find(u"^^") != WideString::npos) return u"Superscript the abbreviated part";
      WideString right = report.RightRaw;
      for (size_t at; (at = right.find(u"^s^")) != WideString::npos;) right.replace(at, 3, 1, u'\u00B0');
      WideString left;
      for (const char c : report.Left) left += static_cast<char16_t>(static_cast<uint8_t>(c));
      return u"Replace\r\"" + left + u"\" with\r\"" + right + u"\"";
    }
    case acTwoCapitals: return u"Correct two initial capitals";
    case acCapsLock: return u"Correct accidental use of CAPS LOCK key";
    case acSentenceStart: return u"Capitalize first letter of sentence";
    case acQuotes: {
      // An apostrophe names the quote it became; a double quote the rule set's quote style.
      if (report.StraightQuote == u'\'') return WideString(u"Replace straight '\rwith curly ") + report.CurlyQuote;
      static constexpr const char16_t* kStyles[] = {u"\u201Ccurly\u201D", u"\u00ABFrench\u00BB",
                                                    u"\u201EGerman\u201C", u"\u00BBGerman guillemets\u00AB"};
      return WideString(u"\"Straight\" quote\rReplace with ") + kStyles[report.QuoteKind & 3] + u" quote";
    }
    case acSpareSpaces: return u"Spare space(s) or tab(s) - Remove";
    case acNonbreakingSpace: return u"Replace ordinary space\rwith nonbreaking space";
    case acOrdinal: return u"Ordinal - Format abbreviation with superscript";
    case acHyperlink: return u"Format hyperlink";
    case acFraction: return u"Fraction - Format with super/sub script (\u00BD)";
    case acMissingSpaces: return u"Add missing space(s)";
    case acAutoList: return u"Replace manual bulleting or numbering with automatic";
    default: {
      // The language's own flags by their names.
      const std::vector<const char*> names = LanguageFlagNames(language);
      const size_t flag = static_cast<size_t>(caseNumber - acLanguage0);
      return flag < names.size() ? CodePageToWide(1252, names[flag]) : WideString();
    }
  }
}

TAutocorrectRun AutoCorrectDocument(TDoc& doc) {
  if (!gPopup) throw std::logic_error("no AutoCorrect pop-up is registered to ask about the corrections");
  const TDocPos caret = doc.Edit.Caret;
  const std::vector<std::pair<int32_t, int32_t>> ranges = RunRanges(doc);
  TRun run(doc);
  int32_t total = 0;
  for (const auto& [first, last] : ranges) total += last - first + 1;
  {
    gPopup->BeginRun();
    // The spaces and marks the changes touch show for the run.
    const bool symbolsHidden = !Options().View.SpecSymbols;
    if (symbolsHidden) EditingHost().RunModeCommand(doc, kModeSpecialSymbols);
    // The status bar shows how far the run got.
    EditingHost().ShowProgress(FormatProgressText("Performing %s ...", "AutoCorrect"), std::max(total, 1));
    // The other windows take input again, the progress goes and hidden symbols hide again however
    // the run ends.
    struct TRunEnd {
      TDoc& Doc;
      bool SymbolsHidden;
      ~TRunEnd() {
        EditingHost().EndProgress();
        if (SymbolsHidden && Options().View.SpecSymbols) EditingHost().RunModeCommand(Doc, kModeSpecialSymbols);
        gPopup->EndRun();
      }
    } runEnd{doc, symbolsHidden};
    int32_t done = 0;
    for (const auto& [first, last] : ranges) {
      bool going = true;
      for (int32_t par = first; par <= last && going; ++par) {
        EditingHost().StepProgress(done++);
        going = run.ProcessParagraph(par);
        // Once the pop-up was up, Cancel stays within reach between paragraphs.
        if (going && run.Asked && gPopup->Poll() == aaCancel) {
          run.Result.Cancelled = true;
          going = false;
        }
      }
      if (!going) break;
    }
    // The bar shows full before it goes, unless the run was cancelled.
    if (!run.Result.Cancelled) EditingHost().StepProgress(total);
  }
  // The run's marks go; the caret stays where the run left it.
  if (HasAutocorrectManager())
    for (const auto& [first, last] : ranges)
      for (int32_t par = first; par <= last; ++par)
        AutocorrectManager().GetLangOptions(GetLanguageAt(doc, par, 0)).RunChoices.clear();
  const TDocPos end = doc.ParAt(doc.Edit.Caret.Par) ? doc.Edit.Caret : caret;
  SetSelection(doc, end.Par, end.Char, 0, end.Char, end.Par);
  if (!run.Result.Cancelled)
    ShowMessageDlg("AutoCorrect complete.\r" + std::to_string(run.Result.Changes) + " change(s) made.", mtInformation, mbOK);
  return run.Result;
}
