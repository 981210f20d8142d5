#pragma once
// Saving pictures of a document to files of their own: the names proposed one after another
// ("Photo12.png" chosen, then "Photo13.png", "Photo14.png" ...) and the files written. A picture
// whose stored data is already of the chosen kind is copied byte for byte.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class TDocPicture;
class TLoadUi;

// The kinds of the "Save Picture As" filters, in filter order (filter index - 1).
enum TPictureSaveKind : int32_t { pskBmp = 0, pskEmf, pskWmf, pskJpeg, pskGif, pskPng, pskTiff };
// "bmp", "emf", "wmf", "jpg", "gif", "png", "tif"; empty for another kind.
std::string PictureFileExtension(int32_t kind);

// The picture-naming settings of the Internal section.
struct TPictureNaming {
  std::string Template = "Picture%s.%s";  // "SavePict_Template": number, extension; "%%" is "%"
  int32_t Index = 1;                      // "SavePict_Index", 1..2147483647
  int32_t Digits = 3;                     // "SavePict_Digits", 1..10
};

// The template filled with the index (leading zeros to Digits) and the extension.
std::string ProposedPictureName(const TPictureNaming& naming, const std::string& extension);
// Takes the naming from the name chosen for the first picture: a name ending in a number goes
// on from that number; otherwise a single picture starts "Picture..." again and several go on
// from 1 under the chosen name.
void LearnPictureNaming(TPictureNaming& naming, const std::filesystem::path& chosen, bool singlePicture);
// One further; after 2147483647 comes 1.
void AdvancePictureIndex(TPictureNaming& naming);

// The "Save Picture As" dialog, as the program shows it (a scripted one in tests).
class IPictureSaveDialog {
public:
  virtual ~IPictureSaveDialog() = default;
  // title: "Save Picture As" or the command's own; fileName holds the proposal and comes back
  // as the choice; kind is a TPictureSaveKind. False when cancelled.
  virtual bool Run(const std::string& title, std::filesystem::path& fileName, int32_t& kind) = 0;
};

// The built-in picture dialog: a save file dialog (core/FileDialogs.h) with one filter per kind.
class TCommonPictureSaveDialog final : public IPictureSaveDialog {
public:
  bool Run(const std::string& title, std::filesystem::path& fileName, int32_t& kind) override;
};

// Writes a picture as a file of the kind. False, after its message, when it cannot be written.
bool SavePictureFile(const TDocPicture& picture, const std::filesystem::path& fileName, int32_t kind);

// Saves pictures: the first through the dialog, every further one under the next free name in
// the same folder and kind. folder is where the dialog starts; progress (when given) shows
// "Saving pictures..." over more than one picture. The number saved; 0 when the dialog was
// cancelled.
int32_t SavePictures(const std::vector<const TDocPicture*>& pictures, IPictureSaveDialog& dialog, TPictureNaming& naming,
                     const std::filesystem::path& folder, int32_t& kind, TLoadUi* progress = nullptr);
