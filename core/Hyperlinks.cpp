/*
 * Decides what a clicked hyperlink target is and passes it to the matching service.
 * FollowHyperlink trims the target, then tries it as a "file:" URL, as a plain file name, as a web
 * address and finally as a mail address; the first match ends the search. Both file routes meet in
 * FollowFile, which prefers documents already open, then opening in place, then the system's
 * handler. Failures and refusals are reported through ShowError, not returned.
 */
#include "core/Hyperlinks.h"

#include <algorithm>
#include <fstream>
#include <system_error>

#include "core/HexDigits.h"
#include "core/TextRoutines.h"
#include "core/Url.h"

namespace {

constexpr std::string_view kBrowserError =
    "Error launching Web browser.\rYou might wish to visit this URL manually:\r\r%s\r\r"
    "Quillora has placed this URL onto the clipboard.";
constexpr std::string_view kMailError = "Error launching Mail client.";
constexpr std::string_view kFileQuestion =
    "Opening %s\r\rSome files can contain viruses or otherwise be harmful to your computer.\r"
    "It is important to be certain that this file is from a trustworthy source.\r\r"
    "Would you like to open this file?";
constexpr std::string_view kFileError = "Unable to open \"%s\".\rHyperlink might be associated with an obsolete file.";
constexpr std::string_view kSchemeRefused =
    "Unable to open \"%s\".\rQuillora only follows web (http, https), mail and file hyperlinks.";
constexpr std::string_view kProgramRefused =
    "Unable to open \"%s\".\rIt is a program or a script, and Quillora never starts programs from hyperlinks.";

AnsiString Format(std::string_view pattern, std::string_view value) {
  return FillIn(AnsiString(pattern), AnsiString(value));
}

AnsiString Lower(std::string_view s) {
  // Changes ASCII letters alone, so the result does not depend on the locale and bytes of
  // multi-byte characters stay intact.
  AnsiString out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  return out;
}

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

AnsiString PercentDecode(std::string_view s) {
  AnsiString out;
  for (size_t i = 0; i < s.size(); ++i) {
    // An escape needs two hex digits after the percent sign: "%20" becomes a blank, while a
    // cut-off "%4" or a malformed "%zz" is copied as it stands.
    if (s[i] == '%' && i + 2 < s.size() && HexDigitOf(s[i + 1]) >= 0 && HexDigitOf(s[i + 2]) >= 0) {
      out += static_cast<char>(HexDigitOf(s[i + 1]) * 16 + HexDigitOf(s[i + 2]));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

// The local file a "file:" URL names. Read here rather than through SplitUrl, which folds
// "///" and so would take the first folder for a host. Another host cannot be a local file.
bool FileUrlToPath(std::string_view url, std::filesystem::path& file) {
  std::string_view rest = url.substr(5);
  if (rest.substr(0, 3) == "///") {
    // Drops two of the three slashes, so "///home/a" becomes the absolute path "/home/a".
    rest.remove_prefix(2);
  } else if (rest.substr(0, 2) == "//") {
    rest.remove_prefix(2);
    const size_t slash = rest.find('/');
    // The host is compared without regard to case; with no slash after it there is no path to
    // open.
    if (Lower(rest.substr(0, slash)) != "localhost" || slash == std::string_view::npos) return false;
    rest.remove_prefix(slash);
  }
  if (rest.empty() || rest[0] != '/') return false;
  // Query and fragment are cut off before decoding, so an encoded "%23" or "%3F" remains part of
  // the file name.
  rest = rest.substr(0, rest.find_first_of("?#"));
  file = PercentDecode(rest);
  return true;
}

void FollowFile(const std::filesystem::path& file, std::string_view shown, THyperlinkServices& services) {
  if (services.ActivateOpenDocument(file)) return;
  // 255 is the answer for a name with no known picture format.
  const bool knownPicture = services.PictureFormatFromFileName(file) != 255;
  if (services.OpenHyperlinksInPlace() && (services.IsDocumentFileName(file) || knownPicture)) {
    services.OpenPath(file);
    return;
  }
  // Comes before the question below, so that answering yes cannot start a program.
  if (IsLaunchableFile(file)) {
    services.ShowError(Format(kProgramRefused, shown));
    return;
  }
  // Pictures skip the question; for other files, declining it ends the call without an error
  // message.
  if (!knownPicture && !services.IsPictureFileName(file) && !services.ConfirmOpenFile(Format(kFileQuestion, shown)))
    return;
  if (!services.OpenFile(file)) services.ShowError(Format(kFileError, shown));
}

// A target such as "talk.pl" or "index.asp" reads as a web address (its extension is a country's
// domain), but when it names a web page or media file that is there (relative targets resolve
// against the document's folder, the current one while a link is followed) it is that file.
bool IsWebOrMediaFileBeside(std::string_view target, THyperlinkServices& services) {
  // A scheme, a double slash or an at sign marks a real address, so the disk is not consulted for
  // those.
  if (HasUrlScheme(target) || target.find("//") != std::string_view::npos || target.find('@') != std::string_view::npos)
    return false;
  const std::filesystem::path file{AnsiString(target)};
  std::error_code error;
  // The error_code overload makes a path that cannot be examined count as no file instead of
  // throwing.
  return services.IsWebOrMediaFileName(file) && std::filesystem::is_regular_file(file, error);
}

}  // namespace

// Applies three tests in turn: the extension, the execute permission bits, and a leading "#!" in
// the content. The extension test needs no file on disk, so a missing "a.sh" is still launchable.
bool IsLaunchableFile(const std::filesystem::path& file) {
  static constexpr std::string_view kScriptExtensions[] = {
      ".desktop", ".sh",  ".bash", ".csh", ".ksh", ".zsh", ".fish", ".py",  ".pyw", ".pl",
      ".rb",      ".php", ".js",   ".jar", ".exe", ".com", ".bat",  ".cmd", ".msi", ".ps1",
      ".vbs",     ".wsf", ".appimage", ".run", ".bin", ".elf", ".so", ".deb", ".rpm", ".flatpakref",
  };
  const AnsiString extension = Lower(file.extension().string());
  if (std::find(std::begin(kScriptExtensions), std::end(kScriptExtensions), extension) != std::end(kScriptExtensions))
    return true;

  std::error_code error;
  // status follows symbolic links, so the type and permission bits are those of the file linked
  // to.
  const auto status = std::filesystem::status(file, error);
  if (error || !std::filesystem::is_regular_file(status)) return false;
  using std::filesystem::perms;
  if ((status.permissions() & (perms::owner_exec | perms::group_exec | perms::others_exec)) != perms::none)
    return true;
  std::ifstream stream(file, std::ios::binary);
  char head[2] = {};
  // A file that cannot be opened or is shorter than two bytes fails the read and gives false.
  return stream.read(head, 2) && head[0] == '#' && head[1] == '!';
}

void FollowHyperlink(std::string_view rawTarget, THyperlinkServices& services) {
  const std::string_view target = TrimBlanks(rawTarget);
  if (target.empty()) return;

  // substr clips at the end, so a target shorter than five characters simply does not match.
  if (Lower(target.substr(0, 5)) == "file:") {
    std::filesystem::path file;
    if (FileUrlToPath(target, file))
      FollowFile(file, target, services);
    else
      services.ShowError(Format(kFileError, target));
    return;
  }

  if (!IsUrl(target) || IsWebOrMediaFileBeside(target, services)) {
    FollowFile(std::filesystem::path(AnsiString(target)), target, services);
    return;
  }

  // An at sign alone means mail; together with "//" it belongs to a web address with a user name,
  // which goes to the browser.
  if (target.find('@') == std::string_view::npos || target.find("//") != std::string_view::npos) {
    AnsiString url = AddHttpPrefix(target);
    TURLComponents parts;
    SplitUrl(url, parts);
    if (parts.Scheme.empty()) {  // "www..." counts as having a scheme but names none
      // Splitting again fills in the scheme, which the check below would otherwise find empty and
      // refuse.
      url = "http://" + url;
      SplitUrl(url, parts);
    }
    const AnsiString scheme = Lower(parts.Scheme);
    if (scheme != "http" && scheme != "https" && scheme != "mailto") {
      services.ShowError(Format(kSchemeRefused, url));
      return;
    }
    if (!services.OpenUrl(url)) {
      // The message says the URL is already on the clipboard, so it is put there first.
      services.SetClipboardText(url);
      services.ShowError(Format(kBrowserError, url));
    }
    return;
  }

  AnsiString mail(target);
  // The prefix is compared in lower case, so "MailTo:" is recognised and not given a second
  // prefix.
  if (Lower(target.substr(0, 7)) != "mailto:") mail = "MAILTO:" + mail;
  if (!services.OpenUrl(mail)) services.ShowError(AnsiString(kMailError));
}
