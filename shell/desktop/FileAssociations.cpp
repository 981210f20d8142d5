/*
 * Makes the program the default for file extensions on a freedesktop.org desktop and gives them
 * back later. A state file of its own records each association with its MIME type and the default
 * that stood before. Associating saves that record, refreshes the desktop entry and has xdg-mime
 * set the default; dissociating drops the record and restores the earlier default or removes the
 * line. The desktop entry and the MIME package are written anew from the state, which is read from
 * disk for each operation.
 */
#include "shell/desktop/FileAssociations.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/AtomicFile.h"

// The order counts: WriteMimePackage skips the first row, and AssociateFileTypes remembers the
// first three by default and treats the last two apart.
const TDocumentClass kDocumentClasses[5] = {
    {"rtf", "application/rtf", "Quillora Document"},
    {"cod", "application/x-quillora-encrypted", "Quillora Encrypted Document"},
    {"qdpr", "application/x-quillora-project", "Quillora Document Project"},
    {"qsc", "application/x-quillora-spellchecker", "Quillora Spellchecker"},
    {"qsn", "application/x-quillora-sound-scheme", "Quillora Sound Scheme"},
};

namespace {

// Only one leading dot goes: ".RTF" gives "rtf". State entries are looked up in this form, so an
// extension has to pass through here before it is compared.
std::string Normalised(const std::string& extension) {
  std::string text = !extension.empty() && extension[0] == '.' ? extension.substr(1) : extension;
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string TrimmedLine(std::string text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
  return text;
}

// A file that is missing or cannot be opened gives an empty text, which the callers read as no
// entries.
std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteText(const std::filesystem::path& file, const std::string& text) {
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  SaveFileAtomically(file, text);
}

// Types of the other formats the program reads; anything else gets a type of the program's own.
struct TKnownType {
  const char* Extension;
  const char* MimeType;
};
// Extensions listed here use a shared type, so WriteMimePackage does not declare them.
constexpr TKnownType kKnownTypes[] = {
    {"doc", "application/msword"},
    {"docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
    {"odt", "application/vnd.oasis.opendocument.text"},
    {"txt", "text/plain"},
    {"wri", "application/x-mswrite"},
};

// Names reach the package only after IsValidExtension; escaping keeps the file well formed all the
// same should a description ever carry markup.
std::string XmlEscaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace

bool IsValidExtension(const std::string& extension) {
  const std::string text = !extension.empty() && extension[0] == '.' ? extension.substr(1) : extension;
  if (text.empty() || text.size() > 15) return false;
  // The test below 128 keeps out letters that isalnum may accept in some locales. With only
  // letters and digits let through, an extension can hold neither the tab that parts the state
  // file's fields nor the underscore that parts a list.
  return std::all_of(text.begin(), text.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) && static_cast<unsigned char>(c) < 128; });
}

TFileAssociations::TFileAssociations(IHelperRunner& runner, std::filesystem::path dataHome,
                                     std::filesystem::path configHome)
    : FRunner(runner), FDataHome(std::move(dataHome)), FConfigHome(std::move(configHome)) {}

TFileAssociations TFileAssociations::ForCurrentUser(IHelperRunner& runner) {
  const char* home = std::getenv("HOME");
  const std::filesystem::path base = home ? home : "/";
  const char* data = std::getenv("XDG_DATA_HOME");
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // A variable counts only when it holds an absolute path; unset, empty or relative ones give way
  // to the folders under HOME.
  return TFileAssociations(runner, data && data[0] == '/' ? std::filesystem::path(data) : base / ".local/share",
                           config && config[0] == '/' ? std::filesystem::path(config) : base / ".config");
}

std::string TFileAssociations::MimeTypeOf(const std::string& extension) {
  const std::string ext = Normalised(extension);
  for (const TDocumentClass& documentClass : kDocumentClasses)
    if (ext == documentClass.Extension) return documentClass.MimeType;
  for (const TKnownType& known : kKnownTypes)
    if (ext == known.Extension) return known.MimeType;
  // An unlisted extension gets a type built from its own name: "md" gives
  // "application/x-quillora-md". Other methods recognise such a type by building the same string
  // again, so the prefix must stay the same in each place.
  return "application/x-quillora-" + ext;
}

// Each line holds extension, MIME type, previous default and the remembered mark, parted by tabs.
// Lines with fewer than three fields or an invalid extension are passed over, and a line without
// the fourth field counts as not remembered.
std::vector<TFileAssociations::TEntry> TFileAssociations::LoadState() const {
  std::vector<TEntry> entries;
  std::istringstream in(ReadText(FConfigHome / "Quillora Word Processor" / "FileAssoc"));
  std::string line;
  while (std::getline(in, line)) {
    std::vector<std::string> fields;
    std::istringstream parts(line);
    std::string field;
    while (std::getline(parts, field, '\t')) fields.push_back(field);
    if (fields.size() < 3 || !IsValidExtension(fields[0])) continue;
    entries.push_back({fields[0], fields[1], fields[2], fields.size() > 3 && fields[3] == "1"});
  }
  return entries;
}

void TFileAssociations::SaveState(const std::vector<TEntry>& entries) const {
  const std::filesystem::path file = FConfigHome / "Quillora Word Processor" / "FileAssoc";
  // No associations means no state file, and LoadState reads its absence as an empty list.
  if (entries.empty()) {
    std::error_code error;
    std::filesystem::remove(file, error);
    return;
  }
  std::string text;
  // The mark comes last and is always written, which protects an empty previous default: "md", its
  // type, nothing and "1" read back as four fields. Were the empty field at the end of the line,
  // getline would not return it and LoadState would drop the entry for having only two.
  for (const TEntry& entry : entries)
    text += entry.Extension + "\t" + entry.MimeType + "\t" + entry.Previous + "\t" + (entry.Remembered ? "1" : "0") + "\n";
  WriteText(file, text);
}

std::string TFileAssociations::QueryDefault(const std::string& mimeType) {
  // The user's own default, as "xdg-mime default" writes it (the query of xdg-mime skips
  // entries whose program it cannot find on the path).
  std::istringstream in(ReadText(FConfigHome / "mimeapps.list"));
  std::string line, section;
  while (std::getline(in, line)) {
    line = TrimmedLine(line);
    if (!line.empty() && line[0] == '[') section = line;
    // The section is checked because the same type may also stand under other headings of this
    // file, where it does not name the default.
    if (section == "[Default Applications]" && line.rfind(mimeType + "=", 0) == 0) {
      const std::string value = line.substr(mimeType.size() + 1);
      // A value may list several programs, of which the first counts: "a.desktop;b.desktop;" gives
      // "a.desktop". Without a semicolon find returns npos and the whole value is taken.
      return value.substr(0, value.find(';'));
    }
  }
  return {};
}

void TFileAssociations::RemoveDefaultEntry(const std::string& mimeType) {
  // xdg-mime cannot unset a default: the line goes from the user's list itself.
  const std::filesystem::path file = FConfigHome / "mimeapps.list";
  std::istringstream in(ReadText(file));
  std::string text, line, section;
  bool changed = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line[0] == '[') section = line;
    // Only a line that names this program and nothing else goes; the remaining lines are copied in
    // their order.
    if (section == "[Default Applications]" && line == mimeType + "=" + kDesktopEntryName) {
      changed = true;
      continue;
    }
    text += line + "\n";
  }
  // The user's list is left untouched when no line was dropped.
  if (changed) WriteText(file, text);
}

void TFileAssociations::WriteMimePackage(const std::vector<TEntry>& entries) {
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                    "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
  auto addType = [&](const std::string& type, const std::string& comment, const std::string& extension) {
    xml += "  <mime-type type=\"" + XmlEscaped(type) + "\">\n    <comment>" + XmlEscaped(comment) +
           "</comment>\n    <glob pattern=\"*." + XmlEscaped(extension) + "\"/>\n  </mime-type>\n";
  };
  // Starts at 1 because the first class, rtf, uses the general type application/rtf, while the
  // others have types of the program's own that need a declaration.
  for (size_t i = 1; i < std::size(kDocumentClasses); ++i)
    addType(kDocumentClasses[i].MimeType, kDocumentClasses[i].Description, kDocumentClasses[i].Extension);
  // Extensions without a type of their own elsewhere (names are checked: letters and digits).
  for (const TEntry& entry : entries)
    if (entry.MimeType == "application/x-quillora-" + entry.Extension) addType(entry.MimeType, "Quillora Document", entry.Extension);
  xml += "</mime-info>\n";
  WriteText(FDataHome / "mime" / "packages" / "quillora.xml", xml);
  // The package takes effect only once update-mime-database has rebuilt the database from the
  // packages folder, so the refresh follows the write.
  RefreshMimeDatabase();
}

void TFileAssociations::RefreshMimeDatabase() { FRunner.Run("update-mime-database", {(FDataHome / "mime").string()}, nullptr); }

void TFileAssociations::WriteDesktopEntry(const std::vector<TEntry>& entries) {
  // The entry names every type it is the default for, so that menus offer it for them too.
  std::vector<std::string> types;
  for (const TDocumentClass& documentClass : kDocumentClasses) types.push_back(documentClass.MimeType);
  // An associated rtf, for instance, has a type already in the list from the document classes; the
  // search keeps it from being named twice.
  for (const TEntry& entry : entries)
    if (std::find(types.begin(), types.end(), entry.MimeType) == types.end()) types.push_back(entry.MimeType);
  std::string typeList;
  for (const std::string& type : types) typeList += type + ";";
  WriteText(FDataHome / "applications" / kDesktopEntryName,
            "[Desktop Entry]\n"
            "Type=Application\n"
            "Name=Quillora Word Processor\n"
            "Comment=Write and edit documents\n"
            "Exec=quillora %F\n"
            "Icon=quillora\n"
            "Terminal=false\n"
            "Categories=Office;WordProcessor;\n"
            "MimeType=" + typeList + "\n");
}

// Puts the desktop entry and the MIME package in place without touching any default. Associations
// recorded earlier are included, so running it again does not lose them.
void TFileAssociations::RegisterDocumentClasses() {
  const std::vector<TEntry> entries = LoadState();
  WriteDesktopEntry(entries);
  WriteMimePackage(entries);
}

bool TFileAssociations::AssociateExtension(const std::string& extension, bool remember) {
  if (!IsValidExtension(extension)) return false;
  const std::string ext = Normalised(extension);
  std::vector<TEntry> entries = LoadState();
  auto found = std::find_if(entries.begin(), entries.end(), [&](const TEntry& entry) { return entry.Extension == ext; });
  // An extension already on record keeps its first entry, so associating it again does not
  // overwrite the previous default noted back then.
  if (found == entries.end()) {
    const std::string type = MimeTypeOf(ext);
    // The earlier default has to be read before xdg-mime replaces it below.
    std::string previous = QueryDefault(type);
    // If the program is the default already, there is no other one to give back. Noting itself
    // would make UnassociateExtension restore the very default it is to remove.
    if (previous == kDesktopEntryName) previous.clear();
    entries.push_back({ext, type, previous, remember});
    // push_back may move the elements, so the iterator is taken anew afterwards.
    found = entries.end() - 1;
    if (found->MimeType == "application/x-quillora-" + ext) WriteMimePackage(entries);
  }
  // The mark is only ever raised: a later call with remember false does not clear it.
  found->Remembered = found->Remembered || remember;
  // Saved before the default changes, so that the previous program is already on record when
  // xdg-mime runs.
  SaveState(entries);
  // An existing desktop entry is brought up to date, but none is made here;
  // RegisterDocumentClasses does that.
  if (std::filesystem::exists(FDataHome / "applications" / kDesktopEntryName)) WriteDesktopEntry(entries);
  FRunner.Run("xdg-mime", {"default", kDesktopEntryName, found->MimeType}, nullptr);
  return true;
}

void TFileAssociations::UnassociateExtension(const std::string& extension) {
  if (!IsValidExtension(extension)) return;
  const std::string ext = Normalised(extension);
  std::vector<TEntry> entries = LoadState();
  auto found = std::find_if(entries.begin(), entries.end(), [&](const TEntry& entry) { return entry.Extension == ext; });
  if (found == entries.end()) return;
  // A copy, because erase ends the life of the element that is still needed for giving the default
  // back.
  const TEntry entry = *found;
  entries.erase(found);
  SaveState(entries);
  if (std::filesystem::exists(FDataHome / "applications" / kDesktopEntryName)) WriteDesktopEntry(entries);
  // Only a default that is still the program's is given back.
  if (QueryDefault(entry.MimeType) != kDesktopEntryName) return;
  // With "editor.desktop" on record for text/plain, that program becomes the default again; with
  // nothing on record the program's own line is taken out.
  if (!entry.Previous.empty())
    FRunner.Run("xdg-mime", {"default", entry.Previous, entry.MimeType}, nullptr);
  else
    RemoveDefaultEntry(entry.MimeType);
}

// Walks a copy of the state, since each UnassociateExtension call loads and saves the file itself.
// The desktop entry goes last because those calls rewrite it as long as it exists, and the package
// goes before the refresh so that the rebuilt database no longer has its types.
void TFileAssociations::UnassociateAll() {
  const std::vector<TEntry> entries = LoadState();
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) UnassociateExtension(it->Extension);
  std::error_code error;
  std::filesystem::remove(FDataHome / "mime" / "packages" / "quillora.xml", error);
  RefreshMimeDatabase();
  std::filesystem::remove(FDataHome / "applications" / kDesktopEntryName, error);
}

void TFileAssociations::AssociateFileTypes(const std::string& extensionList) {
  // Comes first so that the desktop entry exists when AssociateExtension names it to xdg-mime and
  // adds types to it.
  RegisterDocumentClasses();
  if (extensionList.empty()) {
    // An empty list stands for the program's own five classes, of which rtf, cod and qdpr are
    // remembered and the two others are not.
    for (size_t i = 0; i < std::size(kDocumentClasses); ++i) AssociateExtension(kDocumentClasses[i].Extension, i < 3);
    return;
  }
  std::istringstream in(extensionList);
  std::string extension;
  // The list is parted by underscores: "doc_txt" associates and remembers doc and txt. Empty parts
  // are skipped, and qsc and qsn follow unremembered whatever the list holds.
  while (std::getline(in, extension, '_'))
    if (!extension.empty()) AssociateExtension(extension, true);
  AssociateExtension(kDocumentClasses[3].Extension, false);
  AssociateExtension(kDocumentClasses[4].Extension, false);
}

std::vector<std::string> TFileAssociations::RememberedExtensions() const {
  std::vector<std::string> list;
  // Reports the program's own record in the order of associating and does not ask whether the
  // program is still the default for each extension.
  for (const TEntry& entry : LoadState())
    if (entry.Remembered) list.push_back(entry.Extension);
  return list;
}
