/*
 * Answers the questions asked while a hyperlink is followed by passing them to the program's
 * documents, its file-type tests, its message boxes and the desktop. Opening or activating a
 * document goes through Documents(), so ProvideDocuments must have been called before; the other
 * answers work without it.
 */
#include "shell/ui/HyperlinkServices.h"

#include <QClipboard>
#include <QGuiApplication>

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "core/BuiltinNames.h"
#include "core/Messages.h"
#include "core/Options.h"
#include "core/ui/DesktopServices.h"
#include "pictures/PictureFormats.h"
#include "shell/documents/DocDispatcher.h"

namespace {

// Gives the extension without its dot in lower case: "Photo.JPG" becomes "jpg", and a name without
// an extension gives an empty string. The cast to unsigned char is needed because tolower is
// undefined for negative values.
std::string LowerExtension(const std::filesystem::path& file) {
  std::string extension = file.extension().string();
  if (!extension.empty()) extension.erase(0, 1);
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension;
}

}  // namespace

IHyperlinkDocuments& TShellHyperlinkServices::Documents() const {
  if (!FDocuments) throw std::logic_error("a followed link needs the program's documents, which are not made");
  return *FDocuments;
}

bool TShellHyperlinkServices::ActivateOpenDocument(const std::filesystem::path& file) {
  return Documents().ActivateInProgram(file);
}

bool TShellHyperlinkServices::OpenHyperlinksInPlace() { return Options().LoadSave.OpenHLinksInPlace; }

// The dispatcher's own tests, so that what a link opens in place is what OpenPath opens as a
// document, a project or a picture.
bool TShellHyperlinkServices::IsDocumentFileName(const std::filesystem::path& file) {
  // The leading :: matters here and in the two tests below: without it the member would be found,
  // the string would convert to a path, and the method would call itself without end.
  return ::IsDocumentFileName(file.string()) || IsProjectFile(file.string());
}

int TShellHyperlinkServices::PictureFormatFromFileName(const std::filesystem::path& file) {
  return ::PictureFormatFromFileName(file.string());
}

bool TShellHyperlinkServices::IsWebOrMediaFileName(const std::filesystem::path& file) {
  return ::IsWebOrMediaFileName(file.string());
}

bool TShellHyperlinkServices::IsPictureFileName(const std::filesystem::path& file) {
  const std::string extension = LowerExtension(file);
  // Either source is enough: a picture kind known for the extension or an entry in the list, which
  // is searched in lower case.
  return PictureKindOfExtension(extension) >= 0 ||
         std::find(PictureFileExtensions.begin(), PictureFileExtensions.end(), extension) != PictureFileExtensions.end();
}

void TShellHyperlinkServices::OpenPath(const std::filesystem::path& file) { Documents().OpenInProgram(file); }

bool TShellHyperlinkServices::ConfirmOpenFile(const AnsiString& message) {
  // Set before the dialog is shown, so that a hasty Enter does not open the file.
  MessageDlgInfo.DefaultButton = mbkNo;
  return ShowMessageDlg(message, mtConfirmation, mbYesNo) == mrYes;
}

void TShellHyperlinkServices::ShowError(const AnsiString& message) { ShowErrorMsg(message); }

void TShellHyperlinkServices::SetClipboardText(const AnsiString& text) {
  QGuiApplication::clipboard()->setText(QString::fromLatin1(text.data(), static_cast<int>(text.size())));
}

bool TShellHyperlinkServices::OpenUrl(const AnsiString& url) { return OpenUrlOnDesktop(url); }

bool TShellHyperlinkServices::OpenFile(const std::filesystem::path& file) { return OpenFileOnDesktop(file); }
