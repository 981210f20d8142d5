#pragma once
// The program started as a user starts it (its folders in a temporary home) with a copy of a
// corpus document opened into a window of the document area.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMdiArea>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "document/Doc.h"
#include "document/DocHost.h"
#include "document/view/DocWindowFactory.h"
#include "files/DocLoadTarget.h"
#include "files/DocOpening.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/Startup.h"
#include "support/Fixtures.h"
#include "support/TestSupport.h"
#include "window/DocForm.h"
#include "window/ui/DocFormPlacement.h"
#include "window/ui/DocFormWidget.h"

namespace {

// The program started as a user starts it, its folders in a temporary home.
class DocWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    testsupport::UseAsHome(home);
    TDocFormWidget::SetCaretBlinking(false);
    ASSERT_TRUE(Startup({"-dls", "-dss", "-n"}));  // no new document of its own
    MainForm().resize(780, 560);
  }
  void TearDown() override {
    Docs.clear();
    Shutdown();
  }

  // A copy of the document of tests/data/rtf opened into a new window of the document area.
  void Open(const std::string& name) {
    // Each window its own copy: an open document keeps its file locked.
    const std::filesystem::path copy = home / (std::to_string(Docs.size()) + "-" + name);
    std::filesystem::copy_file(testsupport::DataDir() / "rtf" / name, copy);
    Docs.push_back(std::make_unique<TDoc>(false));
    Doc = Docs.back().get();
    OpenDocWindow(*Doc);
    TSilentLoadUi ui;
    TLoadServices services;
    services.Ui = &ui;
    TDocLoadTarget target(*Doc);
    TDocOpeningOptions options;
    options.FileName = copy.string();
    ASSERT_TRUE(LoadDocument(target, options, services));
    AddDocFormToArea(MainForm().MdiArea(), *Doc, false);
    QApplication::processEvents();
  }

  TDocFormWidget& Widget() const { return *DocFormWidgetOf(*Doc); }

  // Pixels of the surface's text area that are darker than the page: the painted text.
  int64_t InkPixels() const { return InkPixels(Widget()); }
  static int64_t InkPixels(const TDocFormWidget& widget) {
    const QImage& surface = widget.SurfaceImage();
    const TRect area = widget.Form()->TextArea();
    const int ratio = static_cast<int>(surface.devicePixelRatio());
    int64_t ink = 0;
    for (int y = area.Top * ratio; y < area.Bottom * ratio; ++y)
      for (int x = area.Left * ratio; x < area.Right * ratio; ++x)
        if (qGray(surface.pixel(x, y)) < 100) ++ink;
    return ink;
  }

  testsupport::TempDir home;
  std::vector<std::unique_ptr<TDoc>> Docs;
  TDoc* Doc = nullptr;  // the last opened
};

}  // namespace
