// The numbered and outline lists of the built-in List Gallery as another program reads them from
// our RTF. tests/data/rtf/gallery-lists.rtf is the project's document whose paragraphs use each of
// them (every level of the outlines); gallery-lists-saved.rtf is what our RTF writer saves of it,
// and tests/data/rtf-text/gallery-lists-saved.txt is LibreOffice 7.4's reading of that file:
//   soffice -env:UserInstallation=file:///tmp/lo-profile --headless
//     --convert-to 'txt:Text (encoded):UTF8' --outdir tests/data/rtf-text tests/data/rtf/gallery-lists-saved.rtf
// The labels we give each paragraph of the document, and of our saved file read again, are the
// labels LibreOffice shows. QUILLORA_REWRITE_FIXTURES=1 writes gallery-lists-saved.rtf anew (then
// convert it again as above).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>

#include "support/FixedBulletPictureFolders.h"
#include "support/Fixtures.h"
#include "support/TestSupport.h"
#include "core/Memory.h"
#include "dialogs/ListGallery.h"
#include "document/AutoList.h"
#include "document/Doc.h"
#include "document/Par.h"
#include "editing/AttributeQueries.h"
#include "files/DocFormats.h"
#include "files/DocLoadTarget.h"
#include "files/SaveDispatcher.h"
#include "files/SavingOptions.h"
#include "services/DocumentServices.h"

namespace {

namespace fs = std::filesystem;

// LibreOffice 7.4 reads no "\levellegal" from RTF: the article's number stays Roman inside the
// section's label, where legal-style numbering (ours, and Word's) writes it in Arabic figures.
// Our saved file does make that level legal-style (checked below); LibreOffice reads it so from
// neither "\levellegal" nor "\levellegal1".
const std::map<std::string, std::string> kLegalNumbering = {
    {"Section I.01 level 2", "Section 1.01 level 2"},
    {"Section I.02 level 2 again", "Section 1.02 level 2 again"},
};

std::string Utf8(const WideString& text) {
  std::string out;
  for (const char16_t c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// Runs of white space as one space, none at either end.
std::string Squeezed(const std::string& text) {
  std::string out;
  for (const char c : text) {
    const bool space = c == ' ' || c == '\t' || c == '\r' || c == '\n';
    if (space) {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out += c;
    }
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// Each paragraph of the main text as its label, a space and its text.
std::vector<std::string> LabelledLines(TDoc& doc) {
  std::vector<std::string> lines;
  for (int32_t i = doc.StoryStart(stMain); i <= doc.StoryEnd(stMain); ++i) {
    TPar& par = *doc.ParAt(i);
    std::string line = par.HasListNumber() ? Utf8(par.GetListNumberText()) + " " : std::string();
    par.BuildUnicodeText();
    for (int32_t k = 0; k < par.CharCount(); ++k) {
      const char16_t c = par.UnicodeChars()[k];
      if (c >= u' ') line += Utf8(WideString(1, c));
    }
    lines.push_back(Squeezed(line));
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

std::vector<std::string> LibreOfficeLines() {
  std::string text = testsupport::ReadFileBytes(testsupport::DataDir() / "rtf-text" / "gallery-lists-saved.txt");
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);  // the byte-order mark
  // Runs of spaces come as U+2006 and a space.
  for (size_t at = text.find("\xE2\x80\x86"); at != std::string::npos; at = text.find("\xE2\x80\x86", at))
    text.replace(at, 3, " ");
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(Squeezed(line));
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

bool Read(TDoc& doc, const std::string& rtf) {
  return LoadRichTextFromMemory(doc, rtf.data(), rtf.size(), "gallery-lists.rtf");
}

std::string SaveAsRtf(TDoc& doc) {
  TMemory out;
  TDocSavingOptions options;
  options.ToMemory = 1;
  options.Memory = &out;
  options.Format = kFormatRtf;
  GetMainTextRange(doc, options.Range);
  TSaveServices services;
  if (WriteDocument(doc, options, services) != srSaved) return {};
  return std::string(reinterpret_cast<const char*>(out.Data()), static_cast<size_t>(out.Size()));
}

TEST(GalleryListLabels, TheLabelsOfOurSavedGalleryListsAreTheLabelsLibreOfficeReads) {
  TDocumentServices services;
  testsupport::TempDir noClips;
  testsupport::TFixedBulletPictureFolders folders(noClips.Path());
  const TListGallery gallery("", folders);

  TDoc doc(true);
  ASSERT_TRUE(Read(doc, testsupport::ReadFileBytes(testsupport::DataDir() / "rtf" / "gallery-lists.rtf")));
  // The document's lists are the gallery's, each numbered and outline group's list but the
  // outline of bullets.
  std::set<uint32_t> used;
  for (int32_t i = doc.StoryStart(stMain); i <= doc.StoryEnd(stMain); ++i) {
    const int32_t handle = doc.ParAt(i)->Format[psList];
    if (handle != 0 && IsDefined(handle)) used.insert(static_cast<uint32_t>(handle));
  }
  EXPECT_EQ(used.size(), 11u);
  std::set<int32_t> found;
  for (const uint32_t handle : used) {
    const TAutoList* list = doc.ListOfHandle(handle);
    ASSERT_NE(list, nullptr);
    const int32_t index = gallery.FindGalleryList(*list);
    EXPECT_GE(index, 0) << "list " << handle << " is no gallery list";
    found.insert(index);
  }
  EXPECT_EQ(found.size(), used.size()) << "each a different gallery list";

  const std::string saved = SaveAsRtf(doc);
  ASSERT_FALSE(saved.empty());
  const char* rewrite = std::getenv("QUILLORA_REWRITE_FIXTURES");
  if (rewrite && std::string(rewrite) == "1")
    testsupport::WriteFileBytes(testsupport::SourceDir() / "tests" / "data" / "rtf" / "gallery-lists-saved.rtf", saved);
  TDoc again(true);
  ASSERT_TRUE(Read(again, saved));

  const std::vector<std::string> libreOffice = LibreOfficeLines();
  ASSERT_GT(libreOffice.size(), 60u);
  const std::vector<std::string> ours = LabelledLines(doc);
  const std::vector<std::string> oursSaved = LabelledLines(again);
  ASSERT_EQ(ours.size(), libreOffice.size()) << (ours.empty() ? "" : ours.front());
  for (size_t i = 0; i < libreOffice.size(); ++i) {
    const auto legal = kLegalNumbering.find(libreOffice[i]);
    const std::string& expected = legal == kLegalNumbering.end() ? libreOffice[i] : legal->second;
    EXPECT_EQ(ours[i], expected) << "paragraph " << i;
    if (i < oursSaved.size()) {
      EXPECT_EQ(oursSaved[i], expected) << "paragraph " << i << " of our saved file";
    }
  }
  for (const auto& [theirs, legal] : kLegalNumbering)
    EXPECT_NE(std::find(libreOffice.begin(), libreOffice.end(), theirs), libreOffice.end()) << theirs;
  // The section level of our saved file is legal-style.
  bool legalSection = false;
  for (int32_t i = again.StoryStart(stMain); i <= again.StoryEnd(stMain); ++i) {
    const int32_t handle = again.ParAt(i)->Format[psList];
    const TAutoList* list = handle != 0 && IsDefined(handle) ? again.ListOfHandle(static_cast<uint32_t>(handle)) : nullptr;
    if (list && !list->IsSingleLevel() && list->Levels[1].Legal) legalSection = true;
  }
  EXPECT_TRUE(legalSection);
  EXPECT_EQ(oursSaved.size(), libreOffice.size());
  // What the lines look like.
  EXPECT_NE(std::find(libreOffice.begin(), libreOffice.end(), "Article I. level 1"), libreOffice.end());
}

}  // namespace
