/*
 * Runs a drive box and a folder list side by side on a temporary tree and checks that a change in
 * either one is followed by the other. The environment's callbacks make the subfolder "stick" look
 * like a second drive, so no real mount is needed. SetDirList links the two widgets, after which
 * SetDirectory, a click or the box's activated signal drives them.
 */
#include "core/ui/FolderLists.h"

#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QTest>
#include <QWidget>

#include <filesystem>

#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

TEST(FolderListWidgets, AClickOpensAFolderAndTheDriveListKeepsInStep) {
  testsupport::TempDir temp;
  // The canonical form matters because the paths are later compared as plain strings.
  const std::string root = fs::weakly_canonical(temp.Path()).string(), stick = root + "/stick";
  for (const char* folder : {"/Letters/2024", "/Letters/<b>bold", "/stick/Quillora/Backups"})
    fs::create_directories(root + folder);
  TFolderListEnvironment environment;
  // stick lies below root, so its prefix has to be tested first; whatever does not start with it
  // belongs to root.
  environment.MountRootOf = [root, stick](const std::string& path) { return path.rfind(stick, 0) == 0 ? stick : root; };
  environment.FileSystemTypeOf = [](const std::string&) { return std::string("ext4"); };
  environment.ProgramFolder = stick + "/Quillora";

  QWidget window;
  auto* layout = new QHBoxLayout(&window);
  auto* drives = new TDriveComboBox(TDriveKinds::All, &window);
  auto* folders = new TDirectoryListBox(environment, &window);
  layout->addWidget(drives);
  layout->addWidget(folders);
  drives->SetDirList(folders);
  drives->BuildDriveList({{root, "", false}, {stick, "", true}});
  ASSERT_EQ(drives->count(), 2);
  EXPECT_FALSE(drives->itemIcon(0).isNull());

  folders->SetDirectory(root + "/Letters");
  EXPECT_EQ(drives->Drive(), root);
  EXPECT_EQ(drives->currentIndex(), 0);
  // The four rows are the root, the open folder Letters, and its subfolders 2024 and <b>bold.
  ASSERT_EQ(folders->count(), 4);
  EXPECT_EQ(folders->item(1)->text(), "Letters");
  EXPECT_EQ(folders->currentRow(), 1);
  // Names are plain text.
  EXPECT_EQ(folders->item(3)->text(), "<b>bold");

  window.resize(560, 220);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  window.grab().save(QString::fromStdString(std::string(QUILLORA_TEST_OUTPUT_DIR) + "/folder-lists.png"));

  // One click on "2024" opens it.
  const QRect itemRect = folders->visualItemRect(folders->item(2));
  QTest::mouseClick(folders->viewport(), Qt::LeftButton, {}, itemRect.center());
  EXPECT_EQ(folders->Directory(), root + "/Letters/2024");
  // The opened folder keeps row 2, now as the last step of the path: root, Letters, 2024.
  EXPECT_EQ(folders->currentRow(), 2);

  // Choosing the program's drive opens the program's folder.
  drives->setCurrentIndex(1);
  // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user, so the test
  // emits it.
  emit drives->activated(1);
  EXPECT_EQ(folders->Directory(), stick + "/Quillora");
  EXPECT_EQ(folders->item(folders->count() - 1)->text(), "Backups");
  // Opening a folder on the other drive selects that drive.
  folders->SetDirectory(root + "/Letters");
  EXPECT_EQ(drives->currentIndex(), 0);

  // Only removable drives.
  TDriveComboBox removable(TDriveKinds::Removable);
  removable.BuildDriveList({{root, "", false}, {stick, "", true}});
  ASSERT_EQ(removable.count(), 1);
  EXPECT_EQ(removable.itemText(0).toStdString(), stick);
}

}  // namespace
