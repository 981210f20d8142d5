#pragma once
// Opens bytes as a file through LoadDocument with one format's reader registered for the run
// (the reader registered before is put back afterwards), with scripted answers to questions and
// recorded messages. The format's fixtures derive from it and call Load. A load asks the picture
// formats about the pictures it meets; when a test has registered none, a scripted reader that
// decodes no real picture serves for the run.
#include <cstdint>
#include <stdexcept>
#include <string>

#include "document/Doc.h"
#include "files/DocFormats.h"
#include "files/DocLoadTarget.h"
#include "files/DocOpening.h"
#include "files/LoadFakes.h"
#include "files/rtf/RtfReaderSupport.h"
#include "platform/FakeFileService.h"
#include "support/ScriptedPictureServices.h"

namespace loadfakes {

class TReaderRun {
public:
  TReaderRun(int32_t format, TDocReader reader, const std::string& name, const std::string& bytes)
      : FFormat(format), FSaved(DocReaderOf(format)) {
    RegisterDocReader(format, reader);
    Files.AddFile(name, bytes);
    Services.Files = &Files;
    Services.Ui = &Ui;
    Options.FileName = name;
    try {
      PictureServices();
    } catch (const std::logic_error&) {
      RegisterPictureServices(&FPictures);
      FOwnPictures = true;
    }
  }
  ~TReaderRun() {
    if (FOwnPictures) RegisterPictureServices(nullptr);
    RegisterDocReader(FFormat, FSaved);
  }
  TReaderRun(const TReaderRun&) = delete;
  TReaderRun& operator=(const TReaderRun&) = delete;

  // `states` are load states (a preview, a template ...) set on the target before the load.
  void Load(uint32_t states = 0) {
    if (states != 0) Doc.SetState(static_cast<TDocLoadState>(states), true);
    Ok = LoadDocument(Doc, Options, Services);
  }

  // Only the characters of a story: text, specials as {kind}, paragraph marks as "|".
  std::string StoryText(int story) const { return rtftest::StoryChars(Document, story); }
  std::string Text() const { return StoryText(stMain); }
  std::string MainPlainText() const { return rtftest::MainPlainText(Document); }

  TMessages Messages;
  TFakeFileService Files;
  TScriptedUi Ui;
  TDoc Document{true};
  TDocLoadTarget Doc{Document};
  TDocOpeningOptions Options;
  TLoadServices Services;
  bool Ok = false;

private:
  int32_t FFormat;
  TDocReader FSaved;
  testsupport::TScriptedPictureServices FPictures;
  bool FOwnPictures = false;
};

}  // namespace loadfakes
