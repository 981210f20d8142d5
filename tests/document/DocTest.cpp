/*
 * Exercises the document model: creation, scoped flags, stories, sections, zoom, naming, handles
 * and the answers given to line layout. Most tests use a windowless TDoc, with a TDocView or a
 * shown window attached where view behaviour matters. A fake host and a fake layout factory stand
 * behind the document, recording its calls and supplying names, ticks and pages. Section bounds
 * and column widths are worked out on lookup while a flag marks them stale, so tests that edit
 * streams or formats directly set that flag. Tests that change global defaults or registrations
 * put them back before they end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DocTestSupport.h"
#include "ViewTestSupport.h"
#include "core/CharClasses.h"
#include "document/AutoList.h"
#include "document/Field.h"
#include "document/Handles.h"
#include "document/Section.h"
#include "document/view/DocWindowFactory.h"
#include "platform/CodePage.h"
#include "support/ViewWindowFactory.h"

using namespace doctest;

namespace {

// Services is declared last because it holds pointers to the two fakes, and so it is destroyed
// before them. Documents local to a test are gone earlier still, which lets their destructors
// reach the host.
class DocTest : public testing::Test {
protected:
  // The character tables are built once for the suite, not for each test, since they do not depend
  // on a document.
  static void SetUpTestSuite() { BuildCharClasses(false); }
  FakeHost Host;
  FakeLayoutFactory Layouts;
  ScopedDocServices Services{&Host, &Layouts};
};

std::string StreamBytes(const TPar& par) {
  // The length is passed explicitly because control records may contain zero bytes, which would
  // end a plain C string early.
  return std::string(reinterpret_cast<const char*>(par.Stream.Data()), static_cast<size_t>(par.Stream.Size()));
}

// Builds the expected bytes of one control record with the same writer the document uses, so tests
// can compare whole streams without spelling out the encoding.
std::string Record(uint8_t code, int32_t value) {
  uint8_t bytes[kRecordSize];
  WriteControlRecord(bytes, code, value);
  return std::string(reinterpret_cast<const char*>(bytes), kRecordSize);
}

// ---- creation, initialisation and destruction

TEST_F(DocTest, NewWindowlessDocumentHoldsOneEmptyParagraphAndOneSection) {
  TDoc doc(true);
  EXPECT_EQ(doc.ParCount(), 1);
  EXPECT_EQ(doc.StoryCount(stMain), 1);
  EXPECT_EQ(doc.ParAt(0)->CharCount(), 0);
  EXPECT_EQ(doc.ParAt(0)->Format, DefaultParFormat);
  EXPECT_EQ(doc.SectionCount(), 1);
  EXPECT_EQ(doc.SavedView.Scale, 100);
  EXPECT_EQ(doc.DefaultTabWidth, 720);
  EXPECT_EQ(doc.Edit.LastDoneIndex, -1);
  EXPECT_EQ(doc.Edit.SaveIndex, -1);
  EXPECT_EQ(doc.Edit.SafeCopyIndex, kUndefined);
  EXPECT_TRUE(doc.Views().empty());
  // The stale flags start set, so the first lookup computes bounds and column widths instead of
  // trusting empty ones.
  for (int code : {dfWindowless, dfSectionBoundsStale, dfFitColumns, dfFieldIndexStale, dfHeadingsChanged})
    EXPECT_TRUE(doc.Flag(code)) << code;
  EXPECT_FALSE(doc.Flag(dfConstructing));
  EXPECT_FALSE(doc.Flag(dfOwnWindow));
  EXPECT_EQ(doc.NoteRefFormats[0][csBold], kUndefined);
  EXPECT_EQ(doc.NoteRefOptions[1], 1);
  EXPECT_EQ(doc.Edit.SearchStart.FirstRange()->Start.Par, kUndefined);
  EXPECT_EQ(doc.HyphenationZone, 360);
  EXPECT_EQ(doc.FieldStatistics[2], 1);
  EXPECT_EQ(doc.DefaultAttrs, DefaultCharAttrs);
  EXPECT_NE(doc.Properties.Created, 0);
}

TEST_F(DocTest, SerialNumbersFollowEachOther) {
  TDoc a(true);
  TDoc b(true);
  // Serial numbers run on through the whole process, so the test compares neighbours and expects
  // no particular number.
  EXPECT_EQ(b.SerialNumber(), a.SerialNumber() + 1);
}

TEST_F(DocTest, InitNewFillsTheParagraphAndMarksTheDocumentNew) {
  TDoc doc(true);
  // A document that has been constructed but not initialised has nothing to save; InitNew changes
  // that below.
  EXPECT_FALSE(doc.NeedsSaving());
  doc.InitNew();
  EXPECT_EQ(StreamBytes(*doc.ParAt(0)), Record(csSize, 20) + Record(rcSpecialChar, ccParMark));
  // The stream holds two records but one character: the size record is formatting and takes no
  // position, while the paragraph mark does.
  EXPECT_EQ(doc.ParAt(0)->CharCount(), 1);
  EXPECT_EQ(doc.Properties.Author, u"Ann Author");
  EXPECT_EQ(doc.Properties.LastSavedBy, u"Ann Author");
  EXPECT_EQ(Layouts.LayOuts, 1);
  // The first layout leaves the views alone: no repaint, no bars; only the caret may follow.
  ASSERT_EQ(Layouts.Follows.size(), 1u);
  EXPECT_FALSE(Layouts.Follows[0].Repaint);
  EXPECT_FALSE(Layouts.Follows[0].Bars);
  EXPECT_TRUE(Layouts.Follows[0].Caret);
  for (int code : {dfInitialized, dfWindowReady, dfInputLanguageChanged, dfNewDocPrepared, dfNewDocument, dfNewDocument2})
    EXPECT_TRUE(doc.Flag(code)) << code;
  // No flag is left changed for the run: a windowless document stays windowless.
  EXPECT_TRUE(doc.IsWindowless());
  // InitNew changes flags by pushing them; depth 0 shows that each push was matched by a pop.
  EXPECT_EQ(doc.FlagStackDepth(), 0);
  EXPECT_TRUE(doc.NeedsSaving());
  // dfNotSaved outweighs the reasons for saving that InitNew has just set.
  doc.SetFlag(dfNotSaved, true);
  EXPECT_FALSE(doc.NeedsSaving());
}

TEST_F(DocTest, TemplatesAndModifiedDocumentsNeedSaving) {
  TDoc doc(true);
  doc.Modified = 1;
  EXPECT_TRUE(doc.NeedsSaving());
  // Clearing Modified leaves the template path as the reason why the document still needs saving.
  doc.Modified = 0;
  doc.FileName = "/templates/Letter.rtf";
  EXPECT_TRUE(doc.IsTemplateFile());
  EXPECT_TRUE(doc.NeedsSaving());
}

TEST_F(DocTest, ViewsAttachToTheirDocumentAndLetGoOfIt) {
  TDoc doc(false);
  EXPECT_TRUE(doc.Views().empty());  // the document makes no window of its own
  EXPECT_FALSE(doc.IsWindowless());
  {
    ShownDoc first(doc);
    ShownDoc second(doc, 400, 300);
    // Views are listed in the order they were attached, and destroying them at the end of the
    // block takes them off the list again.
    ASSERT_EQ(doc.Views().size(), 2u);
    EXPECT_EQ(doc.Views()[0], &first.View);
    EXPECT_EQ(doc.Views()[1], &second.View);
    EXPECT_EQ(first.View.Window(), &first.Window);
    first.View.ActivateWindow();
    EXPECT_EQ(first.Window.Activations, 1);
    EXPECT_EQ(second.Window.Activations, 0);
  }
  EXPECT_TRUE(doc.Views().empty());

  // A view left over when its document goes lets go of it instead of pointing at freed memory.
  auto other = std::make_unique<TDoc>(false);
  // Declared after the document, this view would normally be destroyed first. The explicit reset
  // reverses that order and leaves the view without a document.
  ShownDoc leftOver(*other);
  other.reset();  // the sanitizer catches a view that still reaches it
}

// A window is made for a finished document, never while it is being built, and never for a
// windowless one: the view comes first, at the factory's screen resolution, then the window that
// is handed it; the document frees the window and the window its view.
TEST_F(DocTest, TheViewAndThenTheWindowAreMadeAfterTheDocumentAndOnlyWhenAsked) {
  testsupport::TViewWindowFactory factory;
  factory.Resolution = 144;
  factory.Width = 640, factory.Height = 480;
  TDoc unopened(false);
  // Tried before a factory is registered: the call returns null and must not leave a half-made
  // view behind.
  EXPECT_EQ(OpenDocWindow(unopened), nullptr) << "no factory, no window";
  EXPECT_TRUE(unopened.Views().empty());
  RegisterDocWindowFactory(&factory);
  {
    // The block ends the document, and with it the window and view, while the factory is still
    // registered and alive.
    TDoc doc(false);
    EXPECT_EQ(doc.Window(), nullptr);
    EXPECT_TRUE(factory.Requests.empty());
    TDocWindow* window = OpenDocWindow(doc);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(doc.Window(), window);
    // The second call returns the existing window; the factory still counts one request
    // afterwards.
    EXPECT_EQ(OpenDocWindow(doc), window);  // one window per document
    ASSERT_EQ(factory.Requests.size(), 1u);
    const testsupport::TViewWindowFactory::TRequest& call = factory.Requests[0];
    // The request holds what the factory saw at the moment it was called, so the checks below are
    // about the order of steps and not the final state.
    EXPECT_FALSE(call.Constructing);
    EXPECT_EQ(call.Sections, 1);
    EXPECT_FALSE(call.DocHadWindow);
    EXPECT_EQ(call.Views, std::vector<TDocViewLink*>{call.Handed}) << "the view is made and attached first";
    EXPECT_EQ(call.HandedViewsWindow, nullptr);
    EXPECT_EQ(call.Resolution, 144);
    // The window shows the view it was handed; it is the document's first view.
    EXPECT_EQ(static_cast<testsupport::TViewWindow*>(window)->View.get(), call.Handed);
    EXPECT_EQ(call.Handed->Window(), window);
    EXPECT_EQ(FirstView(doc), call.Handed);
    EXPECT_TRUE(doc.Flag(dfOwnWindow));
    EXPECT_EQ(doc.Metrics.Resolution, 144);  // the window's screen sets the document's metrics

    TDoc windowless(true);
    EXPECT_EQ(OpenDocWindow(windowless), nullptr);
    EXPECT_TRUE(windowless.Views().empty());
    EXPECT_EQ(factory.Requests.size(), 1u);
  }
  // The factory is a local object, so its registration has to end before it goes out of scope.
  RegisterDocWindowFactory(nullptr);
}

TEST_F(DocTest, DestructionTellsTheDispatcherAndTouchesNoWindowWhenWindowless) {
  int32_t serial = 0;
  {
    TDoc doc(true);
    // Copied while the document exists, because the comparison happens after its destruction.
    serial = doc.SerialNumber();
  }
  ASSERT_EQ(Host.Forgotten.size(), 1u);
  EXPECT_EQ(Host.Forgotten[0], serial);
}

TEST_F(DocTest, SensitiveOperationsReachTheDispatcher) {
  TDoc doc(true);
  doc.BeginSensitiveOperation();
  EXPECT_EQ(Host.Sensitive, 1);
  doc.EndSensitiveOperation();
  // The counter returns to 0, so a begin has to be paired with an end.
  EXPECT_EQ(Host.Sensitive, 0);
}

TEST(DocDefaults, SerifFontIsSetBeforeAnyDocumentExists) {
  const int32_t old = DefaultCharAttrs[csFont];
  // A precondition: the default font can be changed only while no document is alive. A document
  // left over from another test would make the next step fail.
  ASSERT_EQ(LiveDocumentCount(), 0);
  ASSERT_TRUE(SetDocumentDefaultFont(5));
  EXPECT_EQ(DefaultCharAttrs[csFont], 5);
  EXPECT_EQ(BoldCharAttrs[csFont], 5);
  {
    TDoc doc(true);
    EXPECT_EQ(doc.DefaultAttrs[csFont], 5);
    // Refused because doc is alive; the defaults stay at 5, in step with what the document copied
    // when it was made.
    EXPECT_FALSE(SetDocumentDefaultFont(7));
    EXPECT_EQ(DefaultCharAttrs[csFont], 5);
  }
  // Later tests share these tables, so the old font is put back once the document is gone.
  EXPECT_TRUE(SetDocumentDefaultFont(old));
}

// ---- scoped flags

TEST_F(DocTest, ScopedFlagsNestAndRestoreNewestFirst) {
  TDoc doc(true);
  doc.PushFlagOn(dfNoSelectionRepaint);
  // The stack saves the value from before each push: first 0, then 1. One pop therefore leaves the
  // flag on and the second turns it off.
  doc.PushFlagOn(dfNoSelectionRepaint);
  doc.PopFlag();
  EXPECT_TRUE(doc.Flag(dfNoSelectionRepaint));
  doc.PopFlag();
  EXPECT_FALSE(doc.Flag(dfNoSelectionRepaint));

  doc.PushFlagOn(dfNoSelectionRepaint);
  doc.PushFlagOff(dfNoSelectionRepaint);
  EXPECT_FALSE(doc.Flag(dfNoSelectionRepaint));
  doc.PopFlags(2);  // newest first: 1 comes back, then the first value 0
  EXPECT_FALSE(doc.Flag(dfNoSelectionRepaint));

  doc.PushFlagOff(dfWindowless);
  // Two different flags are changed here, and the excessive PopFlags below has to restore both and
  // then stop at the empty stack.
  doc.PushFlagOn(147);
  EXPECT_TRUE(doc.Flag(147));
  doc.PopFlags(10);  // more than the stack holds
  EXPECT_TRUE(doc.Flag(dfWindowless));
  EXPECT_FALSE(doc.Flag(147));
  EXPECT_EQ(doc.FlagStackDepth(), 0);

  // Flag numbers 148 and -1 are out of range, while 147 above was accepted. A refused push adds no
  // entry to the stack.
  doc.PushFlagOn(148);
  doc.PushFlagOn(-1);
  EXPECT_EQ(doc.FlagStackDepth(), 0);
  EXPECT_FALSE(doc.Flag(148));
}

// ---- stories

TEST_F(DocTest, StoriesStandOneAfterAnother) {
  TDoc doc(true);
  // Paragraphs are added in a different order from the one they end up in: main text, footnotes,
  // endnotes, then headers and footers.
  TextPar(doc, stHeadersFooters, "header");
  TextPar(doc, stFootnotes, "note");
  TextPar(doc, stMain, "second");
  TextPar(doc, stEndnotes, "end");
  ASSERT_EQ(doc.ParCount(), 5);
  const int32_t stories[] = {stMain, stMain, stFootnotes, stEndnotes, stHeadersFooters};
  for (int32_t p = 0; p < 5; ++p) {
    EXPECT_EQ(doc.StoryOfPar(p), stories[p]) << p;
    EXPECT_EQ(doc.ParAt(p)->Index, p);
  }
  // An index beyond the last paragraph is answered with the last story instead of an error.
  EXPECT_EQ(doc.StoryOfPar(99), stHeadersFooters);
  EXPECT_EQ(doc.StoryStart(stEndnotes), 3);
  // The end is inclusive: two main paragraphs occupy 0 and 1, so the end is 1.
  EXPECT_EQ(doc.StoryEnd(stMain), 1);
  EXPECT_EQ(doc.InsertPar(4, stMain, DefaultParFormat), nullptr);  // not within the main text
  EXPECT_EQ(doc.InsertPar(-1, stMain, DefaultParFormat), nullptr);
  // The main text now has three paragraphs, and those behind it move up by one: the footnote to 3,
  // the endnote to 4 and the header to 5.
  ASSERT_NE(doc.InsertPar(0, stMain, DefaultParFormat), nullptr);
  EXPECT_EQ(doc.ParAt(4)->Index, 4);
  EXPECT_EQ(doc.StoryStart(stHeadersFooters), 5);

  EXPECT_FALSE(doc.DeletePars(0, 3));  // would leave no main text
  EXPECT_TRUE(doc.DeletePars(1, 2));
  EXPECT_EQ(doc.StoryCount(stMain), 1);
  EXPECT_EQ(doc.StoryCount(stFootnotes), 1);
  // The footnote has moved down to 1, and its stored Index has to follow its new place.
  EXPECT_EQ(doc.ParAt(1)->Index, 1);
}

TEST_F(DocTest, InactiveParagraphsFollowHeaderFooterEditing) {
  TDoc doc(true);
  TextPar(doc, stHeadersFooters, "header");
  EXPECT_FALSE(doc.IsParInactive(0));
  EXPECT_TRUE(doc.IsParInactive(1));
  // While a header or footer container is being edited, the two groups swap: the main text becomes
  // inactive and the header text active.
  TField* container = doc.NewField(rtHeaderFooter);
  doc.EditedHeaderFooter = container;
  EXPECT_TRUE(doc.IsParInactive(0));
  EXPECT_FALSE(doc.IsParInactive(1));
  // Print preview shows every story alike.
  doc.PrintPreview = true;
  EXPECT_FALSE(doc.IsParInactive(0));
  doc.PrintPreview = false;
  EXPECT_TRUE(doc.IsParInactive(0));
  // Deleting the container also has to clear the document's pointer to it, or the next activity
  // check would use a freed field.
  doc.DeleteField(container);
  EXPECT_EQ(doc.EditedHeaderFooter, nullptr);
}

// ---- sections

// Main text: "a"|break s0, "b", "c"|break s1, "d"; s2 takes the rest.
class SectionsTest : public DocTest {
protected:
  // Builds four paragraphs in three sections. A section break record carries the handle of the
  // section it ends and stands where the paragraph mark would be. The last section needs no break,
  // because it takes what remains.
  void SetUp() override {
    S0 = Doc.SectionAt(0);
    S1 = Doc.AddSection();
    S2 = Doc.AddSection();
    TPar* first = Doc.ParAt(0);
    first->AppendText("a");
    first->AppendRecord(rcSectionBreak, static_cast<int32_t>(S0->Handle));
    TextPar(Doc, stMain, "b");
    TPar* third = Doc.AppendPar(stMain, DefaultParFormat);
    third->AppendText("c");
    third->AppendRecord(rcSectionBreak, static_cast<int32_t>(S1->Handle));
    TextPar(Doc, stMain, "d");
  }
  // As a member of the derived class, the document is destroyed before the fakes of the base
  // class. It owns the three sections that the pointers below refer to.
  TDoc Doc{true};
  TSection* S0 = nullptr;
  TSection* S1 = nullptr;
  TSection* S2 = nullptr;
};

TEST_F(SectionsTest, BoundsComeFromTheSectionBreaks) {
  // This first lookup reads the breaks and fills in the bounds of the sections; the checks below
  // read those stored values.
  EXPECT_EQ(Doc.SectionOfPar(0), S0);
  EXPECT_EQ(Doc.SectionOfPar(1), S1);
  EXPECT_EQ(Doc.SectionOfPar(2), S1);
  EXPECT_EQ(Doc.SectionOfPar(3), S2);
  EXPECT_FALSE(Doc.Flag(dfSectionBoundsStale));
  EXPECT_EQ(S1->FirstPar, 1);
  EXPECT_EQ(S1->LastPar, 2);
  EXPECT_EQ(S1->Number, 1);
  EXPECT_EQ(S2->Number, 2);
  // The break of S1 is character 1 of paragraph 2. Range ends are exclusive, so a range up to {2,
  // 2} contains the break and one up to {2, 1} stops just before it.
  EXPECT_TRUE(S1->EndInRange(TDocRange{{2, 1}, {3, 0}}));
  EXPECT_TRUE(S1->EndInRange(TDocRange{{1, 0}, {2, 2}}));
  EXPECT_FALSE(S1->EndInRange(TDocRange{{1, 0}, {2, 1}}));

  std::vector<TSection*> sections = Doc.SectionsInRange(TDocRange{{0, 0}, {2, 0}});
  EXPECT_EQ(sections, (std::vector<TSection*>{S0, S1}));
  Doc.Edit.Selection.SetRange(0, 0, 0, 1);
  // Two separate ranges, in paragraphs 0 and 3. S1 lies between them and must not be reported,
  // although one range from start to end would include it.
  Doc.Edit.Selection.Insert(1, TDocRange{{3, 0}, {3, 1}});
  sections = Doc.SectionsInFragment(Doc.Edit.Selection);
  EXPECT_EQ(sections, (std::vector<TSection*>{S0, S2}));
}

TEST_F(SectionsTest, ContinuousBreaksJoinPageSections) {
  // The break kind describes the break at the end of its own section. Making it continuous on S0
  // lets S1 go on with the page of S0.
  S0->Format.BreakKind = sbContinuous;
  S0->Page.Width = 15840;
  S1->Page.Width = 12240;
  EXPECT_EQ(Doc.PageSectionOfPar(2), S0);
  EXPECT_EQ(Doc.PageSectionOfPar(3), S2);
  Doc.Edit.Caret = TDocPos{1, 0};
  TPageParams page;
  Doc.GetPageParamsOfPar(Doc.Edit.Caret.Par, page);
  // Paragraph 1 is in S1, yet the page width is that of S0, which opens the page they share.
  EXPECT_EQ(page.Width, 15840);

  // Now all three sections hang together, so a range inside paragraph 2 grows to paragraphs 0
  // through 3.
  S1->Format.BreakKind = sbContinuous;
  TDocRange extended;
  Doc.ExtendRangeToSections(TDocRange{{2, 1}, {2, 1}}, extended);
  EXPECT_EQ(extended.Start.Par, 0);
  EXPECT_EQ(extended.End.Par, 3);
  EXPECT_EQ(extended.End.Char, 1);  // the end character is kept
}

TEST_F(SectionsTest, NoteParagraphsBelongToTheSectionOfTheirReference) {
  TPar* note = TextPar(Doc, stFootnotes, "footnote");
  TField* text = Doc.NewField(rtNoteText);
  TField* reference = Doc.NewField(rtNoteRef);
  // A note paragraph holds no section break, so its section is found through the fields: from the
  // note text to the reference, then to the paragraph where that reference stands. Here that is
  // paragraph 1, in S1.
  text->Reference = reference;
  reference->NoteText = text;
  text->Start = TDocPos{note->Index, 0};
  text->End = TDocPos{note->Index, 8};
  reference->Start = TDocPos{1, 1};
  reference->End = TDocPos{1, 2};
  EXPECT_EQ(Doc.SectionOfPar(note->Index), S1);
  Doc.StoreViewMode(vmDraft1);
  EXPECT_EQ(Doc.SectionOfPar(note->Index), S2);  // draft views put notes at the end

  Doc.StoreViewMode(vmPageLayout);
  TPar* endnote = TextPar(Doc, stEndnotes, "endnote");
  EXPECT_EQ(Doc.SectionOfPar(endnote->Index), S2);  // endnotes at the end of the document
}

TEST_F(SectionsTest, ColumnWidthsAreFittedOnFirstLookup) {
  S1->Format.EqualWidths = 0;
  S1->Format.ColumnCount = 2;
  // Widths 1000 and 3000 with a gap of 640 are fitted to a text width of 8640 twips. The remaining
  // 8000 are shared out 1 to 3, giving 2000 and 6000, so the second column starts at 2000 + 640.
  S1->Format.Columns[0] = {0, 1000, 640, 0, 0};
  S1->Format.Columns[1] = {0, 3000, 0, 0, 0};
  Doc.SetFlag(dfFitColumns, true);
  // Called for its side effect: any section lookup fits the columns while the flag is set.
  Doc.SectionOfPar(0);
  EXPECT_FALSE(Doc.Flag(dfFitColumns));
  EXPECT_EQ(S1->Format.Columns[0].Width, 2000);
  TColumnRecord column;
  S1->GetColumn(1, column);
  EXPECT_EQ(column.Left, 2640);
}

TEST_F(SectionsTest, SelectedSectionFormatShowsWhatDiffers) {
  S1->Format.ColumnCount = 2;
  S1->Format.LineBetween = 1;
  Doc.Edit.Caret = TDocPos{1, 0};
  TSectFormat format;
  Doc.GetSelSectFormat(format);
  // Without a selection the format is that of the caret's section.
  EXPECT_EQ(format.ColumnCount, 2);
  Doc.Edit.Selection.SetRange(0, 0, 2, 0);
  Doc.GetSelSectFormat(format);
  // The selection covers S0 and S1. A value on which they disagree comes back as kUndefined, while
  // equal widths, the same in both, keep their value.
  EXPECT_EQ(format.ColumnCount, kUndefined);
  EXPECT_EQ(format.LineBetween, kUndefined);
  EXPECT_EQ(format.EqualWidths, 1);
}

TEST_F(SectionsTest, PagesAndSectionsMeetThroughTheLayout) {
  EXPECT_EQ(Doc.SectionOfPage(3), S0);  // no pages yet
  EXPECT_EQ(S1->CountPages(), 0);
  Layouts.Pages = {{S0, 0, 1}, {S1, 1, 2}, {S1, 2, 2}, {S2, 3, 3}};
  // The two numbers after the section are the first and last paragraph of a page. S1 holds
  // paragraphs 1 and 2, which appear on pages 0, 1 and 2. Page 0 counts too, although it is listed
  // under S0.
  EXPECT_EQ(S1->CountPages(), 3);
  EXPECT_EQ(S2->CountPages(), 1);
  EXPECT_EQ(Doc.SectionOfPage(1), S1);
  EXPECT_EQ(Doc.SectionOfPage(99), S2);  // clamped to the last page
}

TEST_F(SectionsTest, ABreakNamingAForeignSectionEndsNothing) {
  TDoc other(true);
  TPar* second = Doc.ParAt(1);
  second->DeleteStream(0, second->Stream.Size());
  second->AppendText("b");
  second->AppendRecord(rcSectionBreak, static_cast<int32_t>(other.SectionAt(0)->Handle));
  // The stream was edited directly, so the bounds are marked stale to force a new reading of the
  // breaks.
  Doc.SetFlag(dfSectionBoundsStale, true);
  // The foreign break is passed over: S1 still ends at paragraph 2 and paragraph 3 stays in S2.
  EXPECT_EQ(Doc.SectionOfPar(3), S2);
  EXPECT_EQ(other.SectionAt(0)->LastPar, 0);  // untouched
}

TEST_F(DocTest, ApplyToChoicesFollowSelectionAndSections) {
  TDoc doc(true);
  doc.ParAt(0)->AppendText("first");
  doc.ParAt(0)->AppendRecord(rcSpecialChar, ccParMark);
  TextPar(doc, stMain, "second");
  // Returns just the codes, in the order offered, which keeps the comparisons independent of the
  // display names. The default choice travels both ways through def.
  auto codes = [&doc](int32_t mode, int32_t& def) {
    TApplyToChoices choices;
    doc.GetApplyToChoices(mode, choices, def);
    std::vector<int32_t> result;
    for (const auto& c : choices) result.push_back(c.second);
    return result;
  };
  int32_t def = 255;
  doc.Edit.Caret = TDocPos{0, 2};
  EXPECT_EQ(codes(0, def), (std::vector<int32_t>{atWholeDocument, atThisPointForward}));
  EXPECT_EQ(def, atWholeDocument);
  TApplyToChoices named;
  doc.GetApplyToChoices(0, named, def);
  EXPECT_EQ(named[1].first, "This point forward");

  doc.Edit.Caret = TDocPos{0, 0};
  // From the very start, "this point forward" would cover the same text as the whole document, so
  // it is not offered.
  EXPECT_EQ(codes(0, def), (std::vector<int32_t>{atWholeDocument}));
  doc.Edit.Caret = TDocPos{1, 6};  // before the last paragraph mark: the very end
  EXPECT_EQ(codes(0, def), (std::vector<int32_t>{atWholeDocument}));

  doc.Edit.Selection.SetRange(0, 1, 0, 3);
  def = 0;
  EXPECT_EQ(codes(1, def), (std::vector<int32_t>{atSelectedText, atWholeDocument}));
  EXPECT_EQ(def, atSelectedText);
  // The second paragraph has 6 letters and its mark, so 7 is its end. With everything selected,
  // the separate choice for selected text disappears.
  doc.Edit.Selection.SetRange(0, 0, 1, 7);  // the whole main text
  EXPECT_EQ(codes(1, def), (std::vector<int32_t>{atWholeDocument}));

  // Two sections: the first paragraph ends the first one.
  TSection* second = doc.AddSection();
  TPar* par = doc.ParAt(0);
  // Cuts off the last record, the paragraph mark, and puts a section break in its place, so the
  // paragraph now ends the first section.
  par->DeleteStream(par->Stream.Size() - kRecordSize, kRecordSize);
  par->AppendRecord(rcSectionBreak, static_cast<int32_t>(doc.SectionAt(0)->Handle));
  (void)second;
  doc.Edit.Selection.Clear();
  doc.Edit.Caret = TDocPos{1, 2};
  def = 0;
  EXPECT_EQ(codes(1, def), (std::vector<int32_t>{atThisSection, atWholeDocument, atThisPointForward}));
  EXPECT_EQ(def, atThisSection);
  doc.Edit.Selection.SetRange(1, 1, 1, 3);
  EXPECT_EQ(codes(1, def), (std::vector<int32_t>{atSelectedText, atThisSection, atWholeDocument}));
  doc.Edit.Selection.SetRange(0, 1, 1, 3);
  // The range reaches into both sections, so the choice for a single section gives way to the one
  // for the selected sections.
  EXPECT_EQ(codes(2, def), (std::vector<int32_t>{atSelectedSections, atSelectedText, atWholeDocument}));
  doc.Edit.Selection.Insert(1, TDocRange{{1, 4}, {1, 5}});
  EXPECT_EQ(codes(1, def), (std::vector<int32_t>{atSelectedSections, atSelectedText, atWholeDocument}));
  EXPECT_EQ(codes(0, def), (std::vector<int32_t>{atWholeDocument}));  // page mode: single ranges only
  TField* container = doc.NewField(rtHeaderFooter);
  doc.EditedHeaderFooter = container;
  // Editing a header or footer narrows the choices to the section, whatever is selected in the
  // main text.
  EXPECT_EQ(codes(1, def), (std::vector<int32_t>{atThisSection}));
}

// ---- zoom, view and device units

TEST_F(DocTest, DeviceMetricsFollowThePageParameters) {
  TDoc doc(true);
  TDocView view(doc);  // without a window: no view work
  view.SetZoom(50);
  EXPECT_EQ(view.ZoomPercent, 50);
  EXPECT_EQ(view.TwipsToDevX(1440), 48);
  // TwipsToDev ignores the zoom and TwipsToDevX includes it: one inch is 96 units at first and 48
  // at 50 %.
  EXPECT_EQ(view.TwipsToDev(1440), 96);
  EXPECT_EQ(view.ApplyDeviceZoom(view.TwipsToDev(doc.SectionAt(0)->Page.Left)), 60);
  // The extent is kept in unzoomed units: 12240 twips / 15 = 816, although the view stands at 50
  // %.
  EXPECT_EQ(view.Extent.DevPageWidth, 816);
  EXPECT_EQ(view.Extent.DevTextWidth, 576);
  // The document's own device is never scaled: line layout measures at it.
  EXPECT_EQ(doc.Metrics.Zoom, 100);
  EXPECT_EQ(doc.TwipsToDev(1440), 96);
  EXPECT_TRUE(view.RowTops.empty());
  view.SetZoom(5000);
  // A zoom above the upper limit is cut to 500, not rejected.
  EXPECT_EQ(view.ZoomPercent, 500);
}

TEST_F(DocTest, ZoomModesComputeFromTheWindow) {
  TDoc doc(false);
  ShownDoc shown(doc);
  TDocView& view = shown.View;
  const struct {
    int32_t mode, width, height, expect;
  } cases[] = {
      {zmFixed, 800, 600, 100},
      {zmPageWidth, 800, 600, 95},      // (800 - 20) x 100 / 816
      {zmTextWidth, 800, 600, 132},     // (800 - 40) x 100 / 576, rounded
      {zmWholePage, 800, 600, 54},      // lowered by the height: 580 x 100 / 1056
      {zmTwoPages, 800, 600, 46},       // (800 - 33) x 100 / 1632
      {zmWholePage, 100, 100, 10},      // never below 10
      {zmPageWidth, 10000, 600, 500},   // nor above 500
  };
  for (const auto& c : cases) {
    shown.Window.Width = c.width;
    shown.Window.Height = c.height;
    view.ZoomMode = c.mode;
    // Put back for each case because the fixed mode returns the current percent, while the fitting
    // modes compute a new one.
    view.ZoomPercent = 100;
    EXPECT_EQ(view.CalcZoom(), c.expect) << c.mode << " " << c.width;
  }
  view.ZoomMode = zmPageWidth;
  shown.Window.Width = 800;
  const int arranged = shown.Window.ScrollBarRanges;
  // The requested 100 does not hold: in a fitting mode SetZoom works out the percent from the
  // window, which gives 95.
  view.SetZoom(100);
  EXPECT_EQ(view.ZoomPercent, 95);
  // 96 x 95 / 100 = 91.2, rounded to 91.
  EXPECT_EQ(view.Metrics.ZoomedResX, 91);
  EXPECT_EQ(shown.Window.ScrollBarRanges, arranged + 1);
  EXPECT_EQ(doc.SavedView.Scale, 95);  // saving records the zoom shown
  EXPECT_EQ(doc.SavedView.Fit, zmPageWidth);
}

TEST_F(DocTest, SettingTheZoomModeAppliesItOnlyWhenSomethingChanged) {
  TDoc doc(false);
  ShownDoc shown(doc);
  TDocView& view = shown.View;
  const struct {
    const char* name;
    int32_t mode, width, zoom;
    bool applied;
  } steps[] = {
      {"a fit mode", zmPageWidth, 800, 95, true},
      {"the same mode and zoom", zmPageWidth, 800, 95, false},
      {"the same mode, a wider window", zmPageWidth, 1000, 120, true},
      {"back to a fixed percent: it stays", zmFixed, 1000, 120, true},
      {"the fixed percent again", zmFixed, 800, 120, false},
  };
  // The steps share one view, so each starts from the mode and zoom the previous one left. The
  // table's order matters.
  for (const auto& step : steps) {
    shown.Window.Width = step.width;
    const int arranged = shown.Window.ScrollBarRanges;
    view.SetZoomMode(step.mode);
    EXPECT_EQ(view.ZoomMode, step.mode) << step.name;
    EXPECT_EQ(view.ZoomPercent, step.zoom) << step.name;
    // The scroll bar range is set once when a zoom is applied, so this counter tells an applied
    // change from a skipped one.
    EXPECT_EQ(shown.Window.ScrollBarRanges, arranged + (step.applied ? 1 : 0)) << step.name;
  }
}

TEST_F(DocTest, PrintPreviewSavesAndRestoresTheZoom) {
  TDoc doc(true);
  TDocView view(doc);
  view.SetZoom(150);
  view.ZoomMode = zmFixed;
  // The preview flag is set before SaveZoom and cleared before RestoreZoom, so each call runs in
  // the state it switches to.
  doc.PrintPreview = 1;
  view.SaveZoom();
  EXPECT_EQ(view.ZoomPercent, 75);
  EXPECT_EQ(view.SavedZoomPercent, 150);
  EXPECT_EQ(doc.SavedView.Scale, 150);  // the file keeps the zoom of before the preview
  doc.PrintPreview = 0;
  view.RestoreZoom();
  EXPECT_EQ(view.ZoomPercent, 150);
}

TEST_F(DocTest, ANewViewStartsFromTheViewTheFileRecorded) {
  TDoc doc(true);
  // Set before the view exists, because the view takes its zoom and mode from here while it is
  // constructed.
  doc.SavedView = {180, zmFixed};
  TDocView view(doc);
  EXPECT_EQ(view.ZoomPercent, 180);
  EXPECT_EQ(view.ZoomMode, zmFixed);
}

TEST_F(DocTest, ViewModeIsRememberedForNewDocuments) {
  TDoc doc(true);
  TDocView view(doc);
  view.SetViewMode(vmDraft2);
  EXPECT_EQ(doc.ViewMode(), vmDraft2);
  // The host receives the mode as well, which is how later documents can start with it.
  EXPECT_EQ(Host.ViewMode, vmDraft2);
  EXPECT_EQ(Layouts.LayOuts, 1);
  EXPECT_EQ(doc.FlagStackDepth(), 0);
  view.SetViewMode(vmDraft2);
  EXPECT_EQ(Layouts.LayOuts, 1);  // unchanged: nothing happens
}

TEST_F(DocTest, ScrollOriginStaysInsideTheExtent) {
  TDoc doc(false);
  ShownDoc shown(doc);
  TDocView& view = shown.View;
  view.Extent.Width = 1000;
  view.Extent.Height = 5000;
  int32_t x = 900, y = -4;
  view.ClampScrollOrigin(x, y);
  // The window is 800 wide and the extent 1000, so the origin can go no further than 200. The
  // negative y is raised to 0.
  EXPECT_EQ(x, 200);
  EXPECT_EQ(y, 0);
  x = 900;
  doc.PushFlagOn(dfNoScrollClamp);
  view.ClampScrollOrigin(x, y);
  EXPECT_EQ(x, 900);
  doc.PopFlag();

  // Fitting the text width puts the caret page's left margin 20 units from the window edge.
  TSection* section = doc.SectionAt(0);
  section->Page.Left = 1800;  // 120 units
  // The last value is the page's horizontal place: -1 means none yet, and page 1 stands at 350.
  Layouts.Pages = {{section, 0, 0, -1}, {section, 1, 1, 350}};
  view.ZoomMode = zmTextWidth;
  doc.Edit.CaretPage = 1;
  x = 0;
  view.ClampScrollOrigin(x, y);
  // The result of 450 lies beyond the plain limit of 200: in this mode the origin follows the page
  // margin and not the extent.
  EXPECT_EQ(x, 350 + 120 - 20);
  struct Case {
    int32_t caretPage, zoomMode, viewMode;
  } const unchanged[] = {
      {0, zmTextWidth, vmPageLayout},   // the page has no place yet
      {5, zmTextWidth, vmPageLayout},   // no such page
      {1, zmPageWidth, vmPageLayout},
      {1, zmTextWidth, vmDraft1},
  };
  // Each case breaks one condition of the margin rule and has to fall back to the plain limit of
  // 200.
  for (const Case& c : unchanged) {
    doc.Edit.CaretPage = c.caretPage;
    view.ZoomMode = c.zoomMode;
    view.SetViewMode(c.viewMode);
    x = 900;
    view.ClampScrollOrigin(x, y);
    EXPECT_EQ(x, 200) << c.caretPage << " " << c.zoomMode << " " << c.viewMode;
  }
}

// ---- naming and editing time

TEST_F(DocTest, NewDocumentNamesCountUpAndWrap) {
  TDoc doc(true);
  Host.Counter = 99;
  EXPECT_EQ(doc.MakeNewDocName(), "/docs/Doc99.rtf");
  // After 99 the counter starts again at 1, which keeps the number in the name at two digits.
  EXPECT_EQ(Host.Counter, 1);
  Host.OpenNames = {"/docs/Doc01.rtf", "/docs/Doc02.rtf"};
  EXPECT_EQ(doc.MakeNewDocName(), "/docs/Doc03.rtf");
  // Numbers 1 and 2 are in use, so 3 is taken and the counter moves to the number after it.
  EXPECT_EQ(Host.Counter, 4);
  doc.FormatId = 6;
  EXPECT_EQ(doc.MakeNewDocName(), "/docs/Doc04.txt");
  for (int k = 0; k < 100; ++k) {
    // Adding 100 and dropping the first digit pads with a zero: 7 becomes 107 and then "07".
    const std::string digits = std::to_string(100 + k).substr(1);
    Host.OpenNames.insert("/docs/Doc" + digits + ".txt");
  }
  EXPECT_EQ(doc.MakeNewDocName(), "/docs/Doc100.txt");  // the try number takes over
}

TEST_F(DocTest, SuggestedNamesAreSafeFileNames) {
  TDoc doc(true);
  TPar* first = doc.ParAt(0);
  first->AppendRecord(rcSpecialChar, ccParMark);  // an empty paragraph is passed over
  TPar* text = TextPar(doc, stMain, "Report: a/b*c Final. More text");
  // With true the result is a title: the characters a file name cannot hold stay and no extension
  // is added. With false each becomes a space, so the colon and the space after it give two.
  EXPECT_EQ(doc.SuggestName("Untitled.rtf", true), "Report: a/b*c Final");
  EXPECT_EQ(doc.SuggestName("Untitled.rtf", false), "Report  a b c Final.rtf");

  text->DeleteStream(0, text->Stream.Size());
  text->AppendText("..");
  text->AppendRecord(rcSpecialChar, ccParMark);
  EXPECT_EQ(doc.SuggestName("Untitled.rtf", false), "Untitled.rtf");  // only sentence ends
  for (const char* dots : {" ./", "../"}) {
    text->DeleteStream(0, text->Stream.Size());
    text->AppendText(dots);
    text->AppendRecord(rcSpecialChar, ccParMark);
    EXPECT_EQ(doc.SuggestName("Untitled.rtf", false), "Untitled.rtf") << dots;  // "." and ".." are refused
  }

  text->DeleteStream(0, text->Stream.Size());
  // The euro sign takes three bytes in UTF-8, so 120 of them make 360 bytes, more than a file name
  // may have.
  for (int k = 0; k < 120; ++k) text->AppendRecord(rcWideChar, 0x20AC);
  text->AppendRecord(rcSpecialChar, ccParMark);
  const std::string name = doc.SuggestName("Untitled.rtf", false);
  EXPECT_LE(name.size(), 255u);
  EXPECT_EQ(name.substr(name.size() - 4), ".rtf");
  const std::u16string back = CodePageToWide(kCodePageUtf8, name.substr(0, name.size() - 4));
  // The extension leaves 251 of 255 bytes. 83 signs fill 249 and another would need 252, so the
  // cut comes before it. Converting back shows that no sign was split.
  EXPECT_EQ(back, std::u16string(83, u'\u20AC'));  // whole characters only
}

TEST(DocNames, SanitizeKeepsFileCharactersOnlyWhenAsked) {
  // The tab becomes a space in both modes, and spaces at either end are removed.
  EXPECT_EQ(SanitizeNameText(u"  a\tb/c:d  ", false), u"a b c d");
  EXPECT_EQ(SanitizeNameText(u"  a\tb/c:d  ", true), u"a b/c:d");
  // Text made up entirely of refused characters ends up empty, so a caller needs a name to fall
  // back on.
  EXPECT_EQ(SanitizeNameText(u"<>|\"\\*?", false), u"");
  EXPECT_EQ(SanitizeNameText(u"\u0085x\u007F", false), u"x");
}

TEST_F(DocTest, LongPausesCountAsOneSecond) {
  TDoc doc(true);
  doc.FileName = "/docs/a.rtf";
  // The tick is in milliseconds and set by hand, so the test can pass through a long pause without
  // waiting.
  Host.Tick = 1000;
  doc.CountEditingTime();  // the first count: one second
  Host.Tick = 3500;
  doc.CountEditingTime();
  Host.Tick = 43500;  // a pause of 40 seconds
  doc.CountEditingTime();
  EXPECT_EQ(doc.EditingTimeMs, 1000 + 2500 + 1000);
  doc.TypedChars = 12;
  doc.StoreEditingTime();
  ASSERT_EQ(Host.Records.size(), 1u);
  EXPECT_EQ(Host.Records[0].file, "/docs/a.rtf");
  EXPECT_EQ(Host.Records[0].seconds, 5);  // 4.5 rounded
  EXPECT_EQ(Host.Records[0].typed, 12);
  EXPECT_GT(Host.Records[0].day, 0);
}

TEST_F(DocTest, SearchStartIsRememberedOnce) {
  TDoc doc(true);
  doc.Edit.Caret = TDocPos{0, 3};
  doc.Edit.MarkSearchStart();
  doc.Edit.Caret = TDocPos{0, 9};
  // The second call finds a start already marked and leaves it, so a search can tell when it has
  // come round to character 3.
  doc.Edit.MarkSearchStart();
  EXPECT_EQ(doc.Edit.SearchStart.FirstRange()->Start.Char, 3);
  doc.Edit.ResetSearchStart();
  EXPECT_EQ(doc.Edit.SearchStart.FirstRange()->Start.Par, kUndefined);
}

// ---- registries of owned objects

TEST_F(DocTest, OwnedObjectsResolveOnlyThroughTheirOwnDocument) {
  TDoc doc(true);
  TDoc other(true);
  TAutoList* list = doc.NewList();
  TField* field = doc.NewField(rtBookmark);
  field->Text = "Intro";
  EXPECT_EQ(doc.ListOfHandle(list->Handle), list);
  // The handle is valid in the process but belongs to another document, so the lookup must refuse
  // it.
  EXPECT_EQ(other.ListOfHandle(list->Handle), nullptr);
  EXPECT_EQ(FieldFromHandle(field->Handle), field);
  // Bookmark names are matched without regard to case, and the empty name below finds nothing.
  EXPECT_EQ(doc.FindBookmark("intro"), field);
  EXPECT_EQ(doc.FindBookmark(""), nullptr);

  list->Levels[1].NumberFormat = 23;
  list->Levels[1].Follow = lfNothing;
  EXPECT_TRUE(doc.IsNumberedListLevel(list->Handle, 0));
  EXPECT_FALSE(doc.IsNumberedListLevel(list->Handle, 1));
  EXPECT_EQ(doc.ListLevelFollow(list->Handle, 1), lfNothing);
  EXPECT_FALSE(other.IsNumberedListLevel(list->Handle, 0));

  // The handle is copied first, because the field may not be read once it has been deleted.
  const uint32_t fieldHandle = field->Handle;
  // The field leaves the document's live fields but is not freed. That is why the same pointer can
  // be handed back for restoring.
  doc.KeepFieldForUndo(field);
  EXPECT_EQ(doc.FieldCount(), 0);
  EXPECT_EQ(doc.FindBookmark("Intro"), nullptr);
  doc.RestoreFieldFromUndo(field);
  EXPECT_EQ(doc.FieldCount(), 1);
  doc.DeleteField(field);
  EXPECT_EQ(FieldFromHandle(fieldHandle), nullptr);
  const uint32_t listHandle = list->Handle;
  doc.DeleteList(list);
  EXPECT_EQ(ListFromHandle(listHandle), nullptr);
}

TEST_F(DocTest, DestroyingReleasesEveryHandle) {
  // Handles are counted for the whole process, so the test looks at the change and not at the
  // total.
  const int32_t before = ObjectHandles().LiveCount();
  {
    TDoc doc(true);
    doc.AddSection();
    doc.NewList();
    doc.NewTableRow();
    doc.NewPicture();
    TField* kept = doc.NewField(rtField);
    doc.NewField(rtBookmark);
    doc.KeepFieldForUndo(kept);
    // Seven handles: the first section and the added one, a list, a table row, a picture and two
    // fields. The field kept for undo still counts.
    EXPECT_EQ(ObjectHandles().LiveCount(), before + 7);
  }
  EXPECT_EQ(ObjectHandles().LiveCount(), before);
}

}  // namespace

#include "core/FontManager.h"
#include "platform/FakeFontSystem.h"

namespace {

TEST(DocDefaults, TheFontManagersSerifFontIsTheDefaultFont) {
  TFakeFontSystem system;
  system.AddFace("Arial");
  system.AddFace("Symbol", 2);
  system.AddFace("Times New Roman");
  TFontManager::TOptions options;
  options.FontSystem = &system;
  TFontManager manager(options);
  ASSERT_GT(manager.SerifFont(), 0);
  // The global pointer is saved because the manager of this test is a local object and must not
  // stay installed after it.
  TFontManager* saved = FontManager;
  FontManager = &manager;
  // Takes the serif font of the installed manager into the default tables, so the manager has to
  // be in place before the call.
  InitDocumentModel(0x0409);
  EXPECT_EQ(DefaultCharAttrs[csFont], manager.SerifFont());
  EXPECT_EQ(BoldCharAttrs[csFont], manager.SerifFont());
  {
    TDoc doc(true);
    EXPECT_EQ(doc.DefaultAttrs[csFont], manager.SerifFont());
  }
  FontManager = saved;
  // Run again so the tables do not keep a font number from the manager that is about to be
  // destroyed. The default falls back to 0.
  InitDocumentModel(0x0409);
  EXPECT_EQ(DefaultCharAttrs[csFont], 0);
}

}  // namespace

#include "document/LayoutHost.h"

namespace {

TEST(DocLayoutAnswers, LineFormattingAsksTheDocument) {
  TDoc doc(true);
  doc.DefaultTabWidth = 360;
  doc.HyphenationZone = 100;
  doc.AutoHyphenation = 1;
  TDocView view(doc);
  // The document has no zoom of its own, so the host's percentages below come from this view.
  view.SetZoom(200);
  TLayoutHost& host = LayoutHostOf(*doc.ParAt(0));
  EXPECT_EQ(&host, doc.LayoutHost());
  EXPECT_EQ(host.DefaultTabWidth(), 360);
  EXPECT_EQ(host.ZoomPercent(), 200);
  EXPECT_EQ(host.DeviceScalePercent(), 200);
  EXPECT_EQ(host.ScreenResolution(), 96);
  EXPECT_TRUE(host.HyphenationOptions().AutoHyphenation);
  EXPECT_EQ(host.HyphenationOptions().Zone, 100);
  EXPECT_EQ(&host.FormatTable(), &doc.FormatTable());

  // Objects of this document only; the fit scale is kept on the object.
  TDocPicture* picture = doc.NewPicture();
  picture->Width = 2880;
  picture->HScale = 50;
  TLayoutObject object;
  ASSERT_TRUE(host.GetLayoutObject(rcPicture, picture->Handle, object));
  EXPECT_EQ(object.Width, 2880);
  EXPECT_EQ(object.ScaleX, 50);
  // The kind of record must match the kind of object: a picture handle asked for as another object
  // is refused.
  EXPECT_FALSE(host.GetLayoutObject(rcObject, picture->Handle, object));
  TDoc other(true);
  EXPECT_FALSE(other.LayoutHost()->GetLayoutObject(rcPicture, picture->Handle, object));
  host.StoreFitScale(rcPicture, picture->Handle, 42);
  EXPECT_EQ(picture->FitScale, 42);

  TPar* par = doc.ParAt(0);
  par->AppendRecord(rcPicture, static_cast<int32_t>(picture->Handle));
  par->AppendRecord(rcSpecialChar, ccParMark);
  // The picture is one character, so this range holds it and nothing else. Adding the paragraph
  // mark below makes it an ordinary selection.
  doc.Edit.Selection.SetRange(0, 0, 0, 1);
  int32_t p = -1, c = -1;
  EXPECT_TRUE(host.SelectedObject(p, c));
  EXPECT_EQ(p, 0);
  doc.Edit.Selection.SetRange(0, 0, 0, 2);
  EXPECT_FALSE(host.SelectedObject(p, c));

  TSection* section = doc.SectionAt(0);
  EXPECT_TRUE(host.SectionBreakStartsPage(section->Handle));
  section->Format.BreakKind = sbContinuous;
  EXPECT_FALSE(host.SectionBreakStartsPage(section->Handle));
  // Page height less the top and bottom margins: 15840 - 2880 = 12960 twips.
  EXPECT_EQ(host.FitHeight(*par), 15840 - 2880);

  TPar* header = TextPar(doc, stHeadersFooters, "header");
  EXPECT_EQ(host.StoryOfPar(header->Index), stHeadersFooters);
  // Header text may take a third of the page height, less 1440: 5280 - 1440 = 3840 twips.
  EXPECT_EQ(host.FitHeight(*header), 15840 / 3 - 1440);

  TTableRow* row = AppendTableRow(doc, stMain, {3000});
  row->RowHeight = -1000;
  row->CellMargins[1] = 50;
  row->Cells[0].Margins[3] = 70;
  // The negative row height counts by its amount, 1000. One margin comes from the row and the
  // other from the cell itself, leaving 880. The row's paragraph is number 1 because the main text
  // comes before the header.
  EXPECT_EQ(host.FitHeight(*doc.ParAt(1)), 1000 - 50 - 70);

  TPar* note = TextPar(doc, stFootnotes, "note");
  TField* text = doc.NewField(rtNoteText);
  TField* reference = doc.NewField(rtNoteRef);
  text->Reference = reference;
  text->Start = TDocPos{note->Index, 0};
  text->End = TDocPos{note->Index, 4};
  // The note paragraph is matched by the span of its note text field, which leads to the
  // reference. A main text paragraph has no such field and gives null.
  EXPECT_EQ(host.NoteReferenceOfPar(*note), reference);
  EXPECT_EQ(host.NoteReferenceOfPar(*par), nullptr);

  doc.ManualHyphenation.Running = true;
  doc.ManualHyphenation.Par = 0;
  doc.ManualHyphenation.Line = 2;
  EXPECT_TRUE(host.ManualHyphenationLine(*par, 2));
  EXPECT_FALSE(host.ManualHyphenationLine(*par, 1));
  host.RecordManualHyphenation({5, 9, 3});
  EXPECT_EQ(doc.ManualHyphenation.WordLength, 9);
}

}  // namespace
