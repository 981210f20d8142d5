#pragma once
// Following a hyperlink: a web address, a mail address or a file. Targets come from documents,
// so only http, https, mailto and file targets are opened, a program, script or desktop entry
// is never started, and opening any other file asks every time.
#include <filesystem>
#include <string_view>

#include "core/Types.h"

// What following a hyperlink needs of the document dispatcher, the option store, the message
// facility, the clipboard and the desktop. The shell provides the implementation; texts are UTF-8.
class THyperlinkServices {
public:
  virtual ~THyperlinkServices() = default;

  // Brings the window of the open document with this file name to the front; false when no
  // such document is open.
  virtual bool ActivateOpenDocument(const std::filesystem::path& file) = 0;
  // The option "OpenHLinksInPlace": documents and known pictures open in the program itself.
  virtual bool OpenHyperlinksInPlace() = 0;
  virtual bool IsDocumentFileName(const std::filesystem::path& file) = 0;
  // The picture format index of the extension, 255 when it is no picture of a known format.
  virtual int PictureFormatFromFileName(const std::filesystem::path& file) = 0;
  // One of the picture extensions (known format or not).
  virtual bool IsPictureFileName(const std::filesystem::path& file) = 0;
  // A web page, script page, sound or film file by its extension ("htm", "pl", "mp3" ...).
  virtual bool IsWebOrMediaFileName(const std::filesystem::path& file) = 0;
  // Opens a document, picture or project in the program.
  virtual void OpenPath(const std::filesystem::path& file) = 0;

  // The safety question before a file is handed to another program, with No as the default;
  // true only when the user answers Yes. It is asked every time: no answer is remembered.
  virtual bool ConfirmOpenFile(const AnsiString& message) = 0;
  virtual void ShowError(const AnsiString& message) = 0;
  virtual void SetClipboardText(const AnsiString& text) = 0;

  // Hand a web or mail URL, or a local file, to the desktop; false when that failed.
  virtual bool OpenUrl(const AnsiString& url) = 0;
  virtual bool OpenFile(const std::filesystem::path& file) = 0;
};

void FollowHyperlink(std::string_view target, THyperlinkServices& services);

// A file that must not be handed to the desktop from a hyperlink: an executable file, a script
// (by extension or by a "#!" first line) or a desktop entry.
bool IsLaunchableFile(const std::filesystem::path& file);
