#pragma once
// The list gallery: the user's ready-made list formats, apart from any document: simple bulleted
// (character and picture bullets), simple numbered and outline lists, each group with its
// default. The gallery is the list table of a hidden windowless document, loaded once from the
// settings' "ListGallery" text or, when that is empty or unreadable, from the built-in gallery
// with the clip library's bullet pictures added; it is stored again as rich text.
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/Types.h"

class TAutoList;
class TDoc;

inline constexpr int kListGalleryKinds = 3;  // 0 bulleted, 1 numbered, 2 outline

// The kind names messages give, by kind.
extern const char* const kListKindNames[kListGalleryKinds];

// Where the pictures of picture bullets come from: the clip folders "Images/Bullets" and
// "Images/Checkmarks" of the clip library, as the program's clip library scan knows them.
class IBulletPictureFolders {
public:
  virtual ~IBulletPictureFolders() = default;
  // The picture files of the clip folder "Images/<name>" in clip order; empty when the clip
  // library does not know the folder or it holds no clips.
  virtual std::vector<std::filesystem::path> FolderClips(const std::string& name) = 0;
};

class TListGallery {
public:
  // From the stored text; an empty or unreadable one (or one that lacks a kind altogether)
  // gives the built-in gallery with the bullet pictures of pictures. Default indexes beyond
  // their group become 0.
  TListGallery(const AnsiString& stored, IBulletPictureFolders& pictures);
  ~TListGallery();
  TListGallery(const TListGallery&) = delete;
  TListGallery& operator=(const TListGallery&) = delete;

  TDoc& Doc() const { return *FDoc; }
  int32_t Count(int kind) const;
  // The group's list at the index; nullptr outside the group.
  const TAutoList* List(int kind, int32_t index) const;
  TAutoList* List(int kind, int32_t index);
  // The position of a list in its group; -1 when it is none of the gallery's.
  int32_t IndexInGroup(const TAutoList* list) const;
  // The group's default index ("DefBulList", "DefNumList", "DefOutlList").
  int32_t DefaultIndex(int kind) const;
  // The list the default index names, the first when the index lies outside the group; -1
  // gives none.
  const TAutoList* DefaultList(int kind) const;
  bool IsDefault(const TAutoList* list) const;
  // A line of text standing for the list: its bullets or its first numbers.
  WideString Preview(int kind, int32_t index) const;

  // The index in the gallery's list table of the first list equal to list (start values
  // compared), or -1.
  int32_t FindGalleryList(const TAutoList& list) const;
  // The last list, scanning from the start, before the first list of a greater kind (0 when
  // the first list already is).
  int32_t LastGalleryIndexOfKind(int kind) const;
  // The first list of the kind (the list count when there is none).
  int32_t FirstGalleryIndexOfKind(int kind) const;

  // ---- edits; each marks the gallery modified
  // A copy of list (its bullet pictures copied into the gallery document) after the last list
  // of its kind; the new gallery list.
  TAutoList* InsertGalleryList(const TAutoList& list);
  // False (and nothing changes) for the group's default or a list that is none of the gallery's.
  bool DeleteGalleryList(const TAutoList* list);
  // Swaps the list with its neighbour in its group (delta -1 or +1) and in the list table; the
  // default follows the list that was the default. False at the group's ends.
  bool MoveGalleryList(const TAutoList* list, int delta);
  void SetDefaultGalleryList(const TAutoList* list);
  // Copies list's formatting into the gallery's list (pictures copied into the gallery).
  void ReplaceGalleryList(TAutoList* target, const TAutoList& list);
  bool Modified() const;
  // The built-in gallery again (with the picture bullets), defaults 0, unmodified; lists of the
  // gallery held elsewhere are gone.
  void Restore();

  // The whole gallery document as rich text (every list kept), as the settings store it.
  AnsiString SaveToText() const;

private:
  bool Load(const AnsiString& text);
  void LoadDefault(IBulletPictureFolders& pictures);
  void AddPictureBullets(IBulletPictureFolders& pictures);
  void FileGroups();
  void SetModified();

  IBulletPictureFolders& FPictures;
  std::unique_ptr<TDoc> FDoc;
  std::array<std::vector<TAutoList*>, kListGalleryKinds> FGroups;
};

// The default index of a kind in the option store (Internal "DefBulList" ...).
int32_t& ListGalleryDefault(int kind);

// The program's gallery, loaded on first use from the option store's "ListGallery" text with
// the registered bullet picture folders (an error when none is registered).
TListGallery& ListGallery();
// Whether the gallery was loaded in this run (the option store saves it only then).
bool ListGalleryLoaded();
void FreeListGallery();
// The built-in gallery again: freed and loaded without the stored text.
void RestoreListGallery();
void SetBulletPictureFolders(IBulletPictureFolders* folders);
// The registered folders (an error when none is registered).
IBulletPictureFolders& BulletPictureFolders();
