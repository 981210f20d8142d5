#include "shell/ui/hosts/ClipLibraryHost.h"

std::filesystem::path TShellClipLibraryHost::SelectedClip() { return {}; }

void TShellClipLibraryHost::SelectClip(const std::filesystem::path&) {}

void TShellClipLibraryHost::ClipLibraryChanged() {}

bool TShellClipLibraryHost::AskString(const char*, AnsiString&, int, const std::function<bool(const AnsiString&)>&) {
  return false;
}
