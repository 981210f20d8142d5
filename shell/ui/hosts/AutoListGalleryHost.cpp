/*
 * Hands out pointers to the gallery's own lists in index order, so they are good only while the
 * gallery keeps those lists.
 */
#include "shell/ui/hosts/AutoListGalleryHost.h"

#include "dialogs/ListGallery.h"

std::vector<const TAutoList*> TShellAutoListGallery::Lists(int kind) {
  std::vector<const TAutoList*> lists;
  const TListGallery& gallery = ListGallery();
  for (int32_t i = 0; i < gallery.Count(kind); ++i) lists.push_back(gallery.List(kind, i));
  return lists;
}

const TAutoList* TShellAutoListGallery::Current(int kind) { return ListGallery().DefaultList(kind); }
