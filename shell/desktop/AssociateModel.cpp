/*
 * Keeps the two lists behind a file association dialog: extensions that now open with this
 * application, and common ones still on offer. Refresh rebuilds both from FAssociations, and
 * Associate and Dissociate ask the user first, then change the association and refresh.
 */
#include "shell/desktop/AssociateModel.h"

#include <algorithm>
#include <cctype>

#include "core/Messages.h"
#include "core/TextRoutines.h"
#include "shell/desktop/FileAssociations.h"

namespace {

// "ini" files are plain text to the desktop: associating them would take "txt" along.
constexpr const char* kOfferedExtensions[] = {"qdpr", "cod", "doc", "docx", "dot", "rtf", "txt", "wri"};

// The cast to unsigned char is needed because tolower is undefined for negative char values.
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

TAssociateModel::TAssociateModel(TFileAssociations& associations) : FAssociations(associations) { Refresh(); }

// Drops one leading dot, so ".docx" gives "docx"; "." and "..docx" give an empty string, which
// means invalid.
std::string TAssociateModel::CleanExtension(const std::string& typed) {
  const std::string text = !typed.empty() && typed[0] == '.' ? typed.substr(1) : typed;
  return !text.empty() && text[0] != '.' && IsValidExtension(text) ? text : std::string();
}

// A remembered extension counts only while the desktop's default for its type is still this
// application's entry.
void TAssociateModel::Refresh() {
  FAssociated.clear();
  for (const std::string& extension : FAssociations.RememberedExtensions())
    if (FAssociations.QueryDefault(TFileAssociations::MimeTypeOf(extension)) == kDesktopEntryName)
      FAssociated.push_back(extension);
  std::sort(FAssociated.begin(), FAssociated.end());
  // unique removes only neighbouring duplicates, hence the sort before it.
  FAssociated.erase(std::unique(FAssociated.begin(), FAssociated.end()), FAssociated.end());
  FOffered.clear();
  // The offered names are lower case, so an associated "DOCX" also takes "docx" off the offer.
  for (const char* extension : kOfferedExtensions)
    if (std::none_of(FAssociated.begin(), FAssociated.end(), [&](const std::string& shown) { return Lower(shown) == extension; }))
      FOffered.push_back(extension);
}

bool TAssociateModel::Associate(const std::string& typed) {
  const std::string extension = CleanExtension(typed);
  if (extension.empty()) {
    ShowInfoMsg("Please specify file extension.");
    return false;
  }
  if (ShowMessageDlg(FillIn("Are you sure that you want Quillora to be the default application for files with the \"%s\" extension?", extension),
                     mtConfirmation, mbYesNo) != mrYes)
    return false;
  FAssociations.RegisterDocumentClasses();
  const bool done = FAssociations.AssociateExtension(extension, true);
  // Runs before the result is checked, so the lists show the actual state after a failure too.
  Refresh();
  if (!done) return false;
  ShowInfoMsg(FillIn("File association complete. Quillora is now the default application for files with \"%s\" extension.", extension));
  return true;
}

// Returns false only for an empty extension or when the user declines.
bool TAssociateModel::Dissociate(const std::string& extension) {
  if (extension.empty()) return false;
  if (ShowMessageDlg(FillIn("Are you sure that you want Quillora to dissociate itself from files with \"%s\" extension?", extension),
                     mtConfirmation, mbYesNo) != mrYes)
    return false;
  FAssociations.UnassociateExtension(extension);
  ShowInfoMsg(FillIn("Operation complete. Quillora is no longer associated with \"%s\" files.", extension));
  Refresh();
  return true;
}
