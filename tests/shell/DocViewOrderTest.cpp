// The dispatcher's documents are made first, then the view that shows each, then its window,
// which is handed the view; a second view of a document is made the same way, beside the first.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document/Doc.h"
#include "document/DocFlags.h"
#include "document/DocHost.h"
#include "document/view/DocView.h"
#include "document/view/DocWindowFactory.h"
#include "shell/ShellDocumentsTest.h"
#include "support/ViewWindowFactory.h"

namespace {

class DocViewOrderTest : public ShellDocumentsTest {
protected:
  void SetUp() override {
    ShellDocumentsTest::SetUp();
    RegisterDocWindowFactory(&windows);
  }
  void TearDown() override {
    ShellDocumentsTest::TearDown();
    RegisterDocWindowFactory(nullptr);
  }
  testsupport::TViewWindowFactory windows;  // windows of 800 by 600 pixels; each request noted
};

TEST_F(DocViewOrderTest, TheDispatcherMakesTheDocumentThenItsViewThenTheWindowThatShowsIt) {
  const std::string file = Write("a.rtf", "{\\rtf1 Alpha\\par Beta\\par}").string();
  struct Way {
    const char* Name;
    std::function<bool()> Open;
  };
  const Way ways[] = {
      {"a file", [this, &file] { return dispatcher.OpenPath(file); }},
      {"a new document", [this] { return dispatcher.NewDocumentQuietly(); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.Name);
    const size_t before = windows.Requests.size();
    ASSERT_TRUE(way.Open());
    ASSERT_EQ(windows.Requests.size(), before + 1) << "one window per document";
    const testsupport::TViewWindowFactory::TRequest& request = windows.Requests.back();
    TDoc& doc = *dispatcher.ActiveDoc();
    ASSERT_EQ(request.Doc, &doc);
    // When the window was asked for, the document was finished and had no window, and the view
    // it was handed stood, attached to the document, at the screen's resolution, in no window.
    EXPECT_FALSE(request.Constructing);
    EXPECT_FALSE(request.DocHadWindow);
    EXPECT_EQ(request.Views, std::vector<TDocViewLink*>{request.Handed});
    EXPECT_EQ(request.HandedViewsWindow, nullptr);
    EXPECT_EQ(request.Resolution, 96);

    // The window shows that view: the view works through the window, and it is the view the
    // caret and edits act in.
    testsupport::TViewWindow* window = windows.Made.back();
    EXPECT_EQ(doc.Window(), window);
    EXPECT_EQ(window->View.get(), request.Handed);
    EXPECT_EQ(request.Handed->Window(), window);
    EXPECT_EQ(FirstView(doc), request.Handed);
    EXPECT_EQ(DocViews(doc).size(), 1u);
    const int32_t arranged = window->ScrollBarRanges;
    request.Handed->ArrangePages();
    EXPECT_GT(window->ScrollBarRanges, arranged) << "the view arranges its pages in that window";
  }
  // Closing a document frees its window and the view with it.
  EXPECT_EQ(windows.WindowsGone(), 0);
  dispatcher.CloseDocument(*dispatcher.ActiveDoc());
  EXPECT_EQ(windows.WindowsGone(), 1);
}

// A preview beside the page view: a second view of the open document, at a whole-page zoom in a
// smaller window, is made and handed to its window as the first one was; neither disturbs the
// other, and the document's window keeps showing the first.
TEST_F(DocViewOrderTest, ASecondViewOfADocumentIsMadeAndShownTheSameWayBesideTheFirst) {
  std::string text = "{\\rtf1 ";
  for (int i = 0; i < 120; ++i) text += "A paragraph of text that the pages hold.\\par ";
  text += "}";
  ASSERT_TRUE(dispatcher.OpenPath(Write("long.rtf", text).string()));
  TDoc& doc = *dispatcher.ActiveDoc();
  doc.Paginate(0, TDoc::kPaginateAll);
  ASSERT_GT(doc.PageCount(), 1);
  TDocView& page = *FirstView(doc);
  page.ArrangePages();
  const int32_t pageZoom = page.ZoomPercent;
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  page.GetPageRect(1, left, top, right, bottom);
  const int32_t pageWidth = right - left;

  {
    std::unique_ptr<TDocWindow> previewWindow =
        windows.CreateDocWindow(std::make_unique<TDocView>(doc, windows.ScreenResolution()));
    auto& preview = *static_cast<testsupport::TViewWindow*>(previewWindow.get());
    preview.Width = 400;
    preview.Height = 300;
    TDocView& second = *preview.View;
    EXPECT_EQ(second.Window(), &preview);
    EXPECT_EQ(DocViews(doc), (std::vector<TDocView*>{&page, &second}));
    second.ZoomMode = zmWholePage;
    second.SetZoom(second.CalcZoom());
    second.ArrangePages();
    EXPECT_LT(second.ZoomPercent, pageZoom);
    second.GetPageRect(1, left, top, right, bottom);
    EXPECT_LT(right - left, pageWidth);

    // The page view and the document's window are as they were.
    EXPECT_EQ(doc.Window(), windows.Made.front());
    EXPECT_EQ(FirstView(doc), &page);
    EXPECT_EQ(page.ZoomPercent, pageZoom);
    page.GetPageRect(1, left, top, right, bottom);
    EXPECT_EQ(right - left, pageWidth);
  }
  // The preview window gone with its view, the page view is the document's only one.
  EXPECT_EQ(DocViews(doc), std::vector<TDocView*>{&page});
  EXPECT_EQ(doc.Window(), windows.Made.front());
}

}  // namespace
