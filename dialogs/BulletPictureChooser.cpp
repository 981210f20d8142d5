/*
 * Asks for a picture file and turns it into the bullet of a list level. The remembered file, or
 * else a starting folder, goes into the request, and the dialog's answer comes back in it. The
 * level is touched only after the picture has been created, so a cancelled dialog or an unreadable
 * file leaves it unchanged.
 */
#include "dialogs/BulletPictureChooser.h"

#include <stdexcept>
#include <system_error>

#include "core/Options.h"
#include "dialogs/ListGallery.h"
#include "document/AutoList.h"
#include "document/DocObject.h"
#include "pictures/PictureFiles.h"

namespace {

IBulletPictureDialog* gBulletPictureDialog = nullptr;

}  // namespace

std::filesystem::path FirstBulletClipFolder(IBulletPictureFolders& folders) {
  for (const char* name : {"Bullets", "Checkmarks"}) {
    const std::vector<std::filesystem::path> clips = folders.FolderClips(name);
    if (!clips.empty()) return clips.front().parent_path();
  }
  return {};
}

bool ChooseBulletPicture(TListLevel& level, TDoc& doc, IBulletPictureDialog& dialog, IBulletPictureFolders& folders) {
  // A reference into the options: clearing or assigning it changes the remembered file itself.
  AnsiString& last = Options().Internal.LastBulPic;
  std::error_code error;
  // With the error code, a path that cannot be examined counts as missing instead of throwing.
  if (!last.empty() && !std::filesystem::is_regular_file(std::filesystem::path(last), error)) last.clear();
  TBulletPictureRequest request;
  request.FileName = std::filesystem::path(last);
  request.Kind = kDetectPictureKind;
  if (request.FileName.empty()) {
    request.InitialFolder = FirstBulletClipFolder(folders);
    if (request.InitialFolder.empty()) request.InitialFolder = dialog.PicturesFolder();
  }
  if (!dialog.ChoosePictureFile(request) || request.FileName.empty()) return false;
  last = request.FileName.string();
  TDocPicture* picture = CreatePictureFromFile(doc, request.FileName.string(), request.Kind, 0);
  if (!picture) return false;
  // A bullet level keeps its character, which programs that draw no pictures show; a number
  // level becomes a bullet level with a dot.
  if (!IsBulletFormat(level.NumberFormat) || level.LevelText.empty()) {
    level.NumberFormat = nfBullet;
    level.LevelText = WideString(1, char16_t(0x00B7));
  }
  level.BulletPicture = picture;
  return true;
}

// Only the pointer is kept, so the dialog must outlive its registration.
void SetBulletPictureDialog(IBulletPictureDialog* dialog) { gBulletPictureDialog = dialog; }

bool ChooseBulletPicture(TListLevel& level, TDoc& doc) {
  if (!gBulletPictureDialog) throw std::logic_error("no Open Picture dialog is registered for bullet pictures");
  return ChooseBulletPicture(level, doc, *gBulletPictureDialog, BulletPictureFolders());
}
