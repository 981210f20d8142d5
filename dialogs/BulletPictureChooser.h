#pragma once
// A picture file as the bullet of a list level: the program's "Open Picture" dialog starts at the
// file last chosen as a bullet picture or, without one, in the clip library's bullet folder, and
// the chosen file becomes a picture of the document that the level shows as its bullet.
#include <cstdint>
#include <filesystem>

class IBulletPictureFolders;
class TDoc;
struct TListLevel;

// What the chooser asks the dialog: the file to preset (empty: none) or the folder to start in;
// the file chosen and the picture kind its filter stands for (kDetectPictureKind for a filter of
// several kinds) come back.
struct TBulletPictureRequest {
  std::filesystem::path FileName;
  std::filesystem::path InitialFolder;
  int32_t Kind = 0;
};

// The program's "Open Picture" dialog, one file at a time, over every picture type it reads.
class IBulletPictureDialog {
public:
  virtual ~IBulletPictureDialog() = default;
  // True when a file was chosen (request.FileName, request.Kind).
  virtual bool ChoosePictureFile(TBulletPictureRequest& request) = 0;
  // The user's pictures folder, where the dialog starts when the clip library has no bullets.
  virtual std::filesystem::path PicturesFolder() = 0;
};

// The first of the clip folders "Bullets" and "Checkmarks" that holds clips; empty when neither
// does.
std::filesystem::path FirstBulletClipFolder(IBulletPictureFolders& folders);

// Runs the dialog for the level's bullet: true when a picture of the chosen file was made in doc
// and the level now shows it (a bullet level, its text kept). The file is remembered as the
// last bullet picture ("LastBulPic") even when it cannot be read; a remembered file that no
// longer exists is forgotten.
bool ChooseBulletPicture(TListLevel& level, TDoc& doc, IBulletPictureDialog& dialog, IBulletPictureFolders& folders);

// The same with the program's registered dialog and clip folders (an error when either is
// missing).
bool ChooseBulletPicture(TListLevel& level, TDoc& doc);
void SetBulletPictureDialog(IBulletPictureDialog* dialog);
