#pragma once
// The program's place on the desktop: a ".desktop" entry that opens documents, the MIME types
// of its own files, and the extensions whose files it opens by default. Every change of a
// default remembers what was there before, and undoing puts that back only while the default is
// still the program's (another program may have taken the type over since).
//
// Helper programs (xdg-mime, update-mime-database) run from argument lists through IHelperRunner;
// the user's defaults are read from their "mimeapps.list".
#include <filesystem>
#include <string>
#include <vector>

class IHelperRunner {
public:
  virtual ~IHelperRunner() = default;
  // The exit code, -1 when the program could not start; output receives its standard output.
  virtual int Run(const std::string& program, const std::vector<std::string>& args, std::string* output) = 0;
};

struct TDocumentClass {
  const char* Extension;  // without the dot
  const char* MimeType;
  const char* Description;
};
// rtf, cod, qdpr, qsc, qsn: the first three are documents, the last two packages the program
// installs.
extern const TDocumentClass kDocumentClasses[5];

inline constexpr const char* kDesktopEntryName = "quillora.desktop";

// 1 to 15 ASCII letters and digits, after an optional leading dot.
bool IsValidExtension(const std::string& extension);

class TFileAssociations {
public:
  // dataHome and configHome: the XDG data and config folders (~/.local/share, ~/.config).
  TFileAssociations(IHelperRunner& runner, std::filesystem::path dataHome, std::filesystem::path configHome);
  // From $XDG_DATA_HOME and $XDG_CONFIG_HOME, else their defaults under $HOME.
  static TFileAssociations ForCurrentUser(IHelperRunner& runner);

  // Writes the desktop entry (its MimeType naming the document classes and every associated
  // type) and the MIME types and refreshes the MIME database.
  void RegisterDocumentClasses();
  // Makes the program the default for the extension's type. False for an invalid extension.
  bool AssociateExtension(const std::string& extension, bool remember);
  void UnassociateExtension(const std::string& extension);
  // Undoes every association, then removes the desktop entry and the MIME types.
  void UnassociateAll();
  // The action of the Associate switch: "rtf_doc_txt", or all classes for an empty list.
  void AssociateFileTypes(const std::string& extensionList);
  // The remembered extensions, in the order they were associated.
  std::vector<std::string> RememberedExtensions() const;

  static std::string MimeTypeOf(const std::string& extension);
  // The user's default program (desktop entry) of a type, "" when the user has set none.
  std::string QueryDefault(const std::string& mimeType);

private:
  struct TEntry {
    std::string Extension, MimeType, Previous;
    bool Remembered = false;
  };
  std::vector<TEntry> LoadState() const;
  void SaveState(const std::vector<TEntry>& entries) const;
  void RemoveDefaultEntry(const std::string& mimeType);
  void WriteDesktopEntry(const std::vector<TEntry>& entries);
  void WriteMimePackage(const std::vector<TEntry>& entries);
  void RefreshMimeDatabase();

  IHelperRunner& FRunner;
  std::filesystem::path FDataHome, FConfigHome;
};
