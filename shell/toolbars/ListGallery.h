#pragma once
// The list gallery: the user's ready-made list formats, apart from any document: simple bulleted,
// simple numbered and outline lists, each group with its default. The gallery is the list table
// of a hidden windowless document, loaded once from the settings' "ListGallery" text or, when
// that is empty or unreadable, from the built-in gallery.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/Types.h"

class TAutoList;
class TDoc;

inline constexpr int kListGalleryKinds = 3;  // 0 bulleted, 1 numbered, 2 outline

class TListGallery {
public:
  // From the stored text; an empty or unreadable one (or a group left empty) gives the built-in
  // gallery.
  explicit TListGallery(const AnsiString& stored = AnsiString());
  ~TListGallery();
  TListGallery(const TListGallery&) = delete;
  TListGallery& operator=(const TListGallery&) = delete;

  TDoc& Doc() const { return *FDoc; }
  int32_t Count(int kind) const;
  // The group's list at the index; nullptr outside the group.
  const TAutoList* List(int kind, int32_t index) const;
  // The list of the kind that its default index ("DefBulList", "DefNumList", "DefOutlList")
  // names, the first when the index lies outside the group; -1 gives none.
  const TAutoList* DefaultList(int kind) const;
  // A line of text standing for the list: its bullets or its first numbers ("1.", "a)", "I.",
  // for an outline list its first three levels).
  WideString Preview(int kind, int32_t index) const;

private:
  bool Load(const AnsiString& text);

  std::unique_ptr<TDoc> FDoc;
  std::array<std::vector<const TAutoList*>, kListGalleryKinds> FGroups;
};

// The default index of a kind in the option store (Internal "DefBulList" ...).
int32_t& ListGalleryDefault(int kind);

// The program's gallery, loaded on first use from the option store's "ListGallery" text.
TListGallery& ListGallery();
void FreeListGallery();
