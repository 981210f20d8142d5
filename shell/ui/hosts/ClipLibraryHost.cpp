#include "shell/ui/hosts/ClipLibraryHost.h"

#include "dialogs/ui/StrEditForm.h"

std::filesystem::path TShellClipLibraryHost::SelectedClip() { return {}; }

void TShellClipLibraryHost::SelectClip(const std::filesystem::path&) {}

void TShellClipLibraryHost::ClipLibraryChanged() {}

bool TShellClipLibraryHost::AskString(const char* caption, AnsiString& text, int maxLength,
                                      const std::function<bool(const AnsiString&)>& validate) {
  return EditString(text, caption, maxLength, validate);
}
