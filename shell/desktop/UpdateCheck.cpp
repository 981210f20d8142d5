/*
 * Gets signed release information from the update server, turns it into news for the user, and
 * copies files that an update left in shared folders into the user's own. FetchUpdateInfo hands
 * out text only after checking its signature; ParseUpdateInfo makes of such text the record that
 * CollectUpdateNews and BetaOffered read, and versions are compared as the numbers VersionToNumber
 * gives. ApplyPendingUpdate is separate and works on local folders, where two install_stamp files
 * decide whether there is anything to copy. The current server is the only state kept between
 * calls.
 */
#include "shell/desktop/UpdateCheck.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>

#include "core/DataLocations.h"
#include "core/DateTime.h"
#include "core/FileRoutines.h"
#include "core/RichMessage.h"
#include "platform/AtomicFile.h"
#include "platform/WholeFiles.h"
#include "shell/desktop/DownloadFile.h"

namespace {

// The maker's key: the update server's files are signed with its private half, which only the
// maker holds.
constexpr TEd25519PublicKey kMakersKey = {0xac, 0x7c, 0xdc, 0x31, 0x8c, 0xb7, 0xfe, 0x6d, 0x09, 0xd1, 0x01,
                                          0xfe, 0xa3, 0x1d, 0x8c, 0xcc, 0x9c, 0xb9, 0x82, 0xf8, 0x9e, 0xb3,
                                          0xe7, 0x96, 0x60, 0x31, 0xe8, 0xa5, 0x55, 0x80, 0x78, 0x7a};
constexpr const char* kMakersUpdateHost = "update.quillora.org";

// Built on first use, so it does not depend on the order in which globals are initialised.
// UpdateServer returns a reference to it, so a holder sees what SetUpdateServer stores later.
TUpdateServer& CurrentUpdateServer() {
  static TUpdateServer server = MakersUpdateServer();
  return server;
}

// A file an update leaves for every user is at most this large.
constexpr int64_t kMaxUpdatedFileBytes = int64_t{512} << 20;

// Only ASCII letters change, whatever the locale, so UTF-8 bytes stay as they are and the length
// is kept. UpdateServerAddress needs that when it cuts the original text at an offset found in the
// lowered one.
char UpdateLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string UpdateLowerText(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = UpdateLower(c);
  return lower;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Splits at CR, LF or CR LF. The views point into text, which must outlive them. Empty text, or
// text that ends with a break, yields a last empty line, which the callers skip.
std::vector<std::string_view> TextLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  // The index goes one past the last character, so that the end of the text closes the last line.
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != '\r' && text[i] != '\n') continue;
    lines.push_back(text.substr(start, i - start));
    // CR LF is one break: in "a\r\nb" the CR at 1 ends "a", i moves to 2 and the next line starts
    // at 3.
    if (i + 1 < text.size() && text[i] == '\r' && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  return lines;
}

// A decimal number of at most nine digits with an optional sign; false for anything else.
bool SmallNumber(std::string_view text, int64_t& value) {
  text = Trimmed(text);
  bool negative = false;
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  // Nine digits give at most 999999999, which also fits the int32_t that holds a release date.
  if (text.empty() || text.size() > 9) return false;
  // After a false return value may hold the digits read so far, so callers must not use it then.
  value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  if (negative) value = -value;
  return true;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (UpdateLower(text[i]) != UpdateLower(prefix[i])) return false;
  return true;
}

// Reads the first eight bytes as a little-endian double. A file that cannot be read or is too
// short, and a stamp that is infinite or NaN, give 0, so ApplyPendingUpdate compares only finite
// numbers.
double ReadStamp(const std::string& file) {
  std::string bytes;
  if (!ReadWholeFile(file, 1 << 16, bytes) || bytes.size() < 8) return 0;
  uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = bits << 8 | static_cast<uint8_t>(bytes[static_cast<size_t>(i)]);
  double stamp = 0;
  std::memcpy(&stamp, &bits, sizeof stamp);
  return std::isfinite(stamp) ? stamp : 0;
}

// A relative path whose every part is a plain name.
bool PlainRelativePath(std::string_view path) {
  if (path.empty() || path.front() == '/') return false;
  size_t start = 0;
  for (size_t i = 0; i <= path.size(); ++i) {
    if (i < path.size() && path[i] != '/') continue;
    const std::string_view part = path.substr(start, i - start);
    // Empty parts are refused too, so "a//b", "a/" and "a/../b" all fail. Without this a log line
    // could lead out of the documents folder.
    if (part.empty() || part == "." || part == "..") return false;
    start = i + 1;
  }
  // A zero byte would end the path early in the system calls, which would then act on another name
  // than the one checked.
  return path.find('\0') == std::string_view::npos;
}

// True when base + relative, or one of its folders below base, is a link.
bool PassesLink(const std::string& base, std::string_view relative) {
  std::string path = base;
  size_t start = 0;
  for (size_t i = 0; i <= relative.size(); ++i) {
    if (i < relative.size() && relative[i] != '/') continue;
    path += "/";
    path += relative.substr(start, i - start);
    struct stat info {};
    // Nothing can lie below a part that is missing, so the walk may end here.
    if (::lstat(path.c_str(), &info) != 0) return false;
    if (S_ISLNK(info.st_mode)) return true;
    start = i + 1;
  }
  return false;
}

// Copies a regular file to a target that must not exist yet; links are never followed.
bool CopyNewFile(const std::string& source, const std::string& target) {
  // O_NOFOLLOW covers only the last part of the path; ApplyPendingUpdate checks the folders above
  // it with PassesLink.
  const int in = ::open(source.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (in < 0) return false;
  struct stat info {};
  // Asking the open descriptor instead of the name makes sure that the file checked is the file
  // read.
  if (::fstat(in, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(in);
    return false;
  }
  // O_EXCL tests for an existing target and creates it in one step, so a file already there is not
  // opened for writing.
  const int out = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (out < 0) {
    ::close(in);
    return false;
  }
  bool ok = true;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(in, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      ok = false;
      break;
    }
    // write may take less than it was given: if 40000 of 65536 bytes go out, the next call gets
    // the other 25536.
    for (ssize_t done = 0; done < n;) {
      const ssize_t written = ::write(out, buffer + done, static_cast<size_t>(n - done));
      if (written <= 0) {
        ok = false;
        break;
      }
      done += written;
    }
    if (!ok) break;
  }
  ::close(in);
  // close can report a write error that was held back until now, so its result counts as well.
  if (::close(out) != 0) ok = false;
  // The target was created by this call, so nothing older is lost. A partial file left behind
  // would count as present in a later run and never be completed.
  if (!ok) ::unlink(target.c_str());
  return ok;
}

// Replaces target (or makes it) with a copy of the regular file source, never half-written: a
// link at the target is replaced, not followed; a folder there stays.
bool ReplaceWithCopy(const std::string& source, const std::string& target) {
  struct stat there {};
  if (::lstat(target.c_str(), &there) == 0 && S_ISDIR(there.st_mode)) return false;
  std::string bytes;
  return ReadWholeFile(source, kMaxUpdatedFileBytes, bytes) && SaveFileAtomically(target, bytes, 0644) == 0;
}

// Copies the files of source's tree that target lacks; links and special files are left out.
int CopyMissingTree(const std::string& source, const std::string& target, int depth) {
  // The top folder is depth 0, so folders up to 32 levels below it are copied and deeper ones are
  // passed over.
  if (depth > 32) return 0;
  DIR* folder = ::opendir(source.c_str());
  if (!folder) return 0;
  ::mkdir(target.c_str(), 0700);
  int copied = 0;
  // The names are collected and the folder closed before the recursion, so only one folder handle
  // is open at a time, however deep the tree is.
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(folder)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(folder);
  for (const std::string& name : names) {
    const std::string from = source + "/" + name, to = target + "/" + name;
    struct stat info {};
    if (::lstat(from.c_str(), &info) != 0) continue;
    if (S_ISDIR(info.st_mode)) {
      struct stat there {};
      // Where the user has a file or a link under the folder's name, it stays and the branch is
      // skipped. Going on through a link would write outside the target tree.
      if (::lstat(to.c_str(), &there) == 0 && !S_ISDIR(there.st_mode)) continue;
      copied += CopyMissingTree(from, to, depth + 1);
    } else if (S_ISREG(info.st_mode) && (depth > 0 || name != "install_stamp") && CopyNewFile(from, to)) {
      ++copied;
    }
  }
  return copied;
}

// The root "/" keeps its slash, and an empty name stays empty, which ApplyPendingUpdate tests for.
std::string WithoutTrailingSlash(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

}  // namespace

TUpdateServer MakersUpdateServer() { return TUpdateServer{kMakersUpdateHost, kMakersKey}; }
const TUpdateServer& UpdateServer() { return CurrentUpdateServer(); }
void SetUpdateServer(const TUpdateServer& server) { CurrentUpdateServer() = server; }

int64_t VersionToNumber(std::string_view text) {
  static constexpr int64_t kWeights[] = {10000000, 100000, 1000, 1};
  text = Trimmed(text);
  int64_t number = 0;
  size_t start = 0;
  for (int part = 0; part < 4 && start <= text.size(); ++part) {
    size_t end = text.find('.', start);
    if (end == std::string_view::npos) end = text.size();
    int64_t value = 0;
    const std::string_view digits = text.substr(start, end - start);
    // One bad part makes the whole text invalid: "1..2" and "1." both give 0.
    if (digits.empty() || digits[0] == '-' || digits[0] == '+' || !SmallNumber(digits, value)) return 0;
    number += value * kWeights[part];
    start = end + 1;
    if (end == text.size()) return number;
  }
  // More than four parts is no version.
  return start > text.size() ? number : 0;
}

// Reads INI-like text: [general] holds the addresses, the beta version and update_count, and
// [update_1], [update_2] and so on hold one release each. Unusable lines are skipped and missing
// entries get defaults, so the parse itself reports no failure.
TUpdateInfo ParseUpdateInfo(std::string_view text) {
  // section (lower case) -> name (lower case) -> value; the first of a repeated name counts.
  std::map<std::string, std::map<std::string, std::string>> sections;
  std::string section;
  for (const std::string_view raw : TextLines(text)) {
    const std::string_view line = Trimmed(raw);
    if (line.empty() || line[0] == ';') continue;
    if (line.front() == '[') {
      const size_t close = line.find(']');
      // A header without "]" clears the section name, so the lines under it are dropped instead of
      // joining the section before.
      section = close == std::string_view::npos ? std::string() : UpdateLowerText(Trimmed(line.substr(1, close - 1)));
      continue;
    }
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos || section.empty()) continue;
    // Only the first "=" divides the line, so a value such as an address with a query may contain
    // more of them.
    sections[section].emplace(UpdateLowerText(Trimmed(line.substr(0, equals))), std::string(line.substr(equals + 1)));
  }
  auto value = [&sections](const std::string& section, const std::string& name, const std::string& fallback) {
    const auto found = sections.find(section);
    if (found == sections.end()) return fallback;
    const auto entry = found->second.find(name);
    return entry == found->second.end() ? fallback : entry->second;
  };
  TUpdateInfo info;
  info.UpdateUrl = value("general", "update_url", "");
  info.BetaVersion = value("general", "beta_version", "");
  info.BetaUrl = value("general", "beta_url", "");
  int64_t count = 0;
  if (!SmallNumber(value("general", "update_count", "0"), count) || count < 0) count = 0;
  if (count > kMaxUpdateReleases) count = kMaxUpdateReleases;
  for (int64_t n = 1; n <= count; ++n) {
    const std::string name = "update_" + std::to_string(n);
    TUpdateRelease release;
    // A release without a version gets the program's own, so it is not news by itself when
    // thisVersion is that same version.
    release.Version = value(name, "version", kProgramVersion);
    int64_t date = 0;
    if (SmallNumber(value(name, "release_date", "0"), date) && date > 0) release.ReleaseDate = static_cast<int32_t>(date);
    std::string details = value(name, "details", "");
    // Two characters for two: the line break is written in place.
    for (size_t at = details.find("||"); at != std::string::npos; at = details.find("||", at + 2)) {
      details[at] = '\r';
      details[at + 1] = '\n';
    }
    release.Details = std::move(details);
    info.Releases.push_back(std::move(release));
  }
  return info;
}

// The signature is checked against the bytes read back from the temporary file, and text stays
// empty if any step up to that check fails.
TUpdateFetch FetchUpdateInfo(const TUpdateServer& server, TDownloadThreadStatus* status, std::string& text) {
  text.clear();
  TUpdateFetch result = TUpdateFetch::Failed;
  const std::string infoFile = UniqueTempFileNameOfKind(0), signatureFile = UniqueTempFileNameOfKind(0);
  if (!infoFile.empty() && !signatureFile.empty()) {
    TDownloadJob job;
    job.Host = server.Host;
    job.Status = status;
    // Two downloads share one status, so the final state is set once, after both.
    job.EndsWorker = false;
    job.MaxBytes = kMaxUpdateInfoBytes;
    job.ConnectSeconds = 20;
    job.StallSeconds = 20;
    job.TotalSeconds = 120;
    job.Path = kUpdateInfoFile;
    job.TargetFile = infoFile;
    uint32_t flags = 0;
    if (DownloadFile(job, flags)) {
      job.Path = kUpdateSignatureFile;
      job.TargetFile = signatureFile;
      // A server without a signature is told apart from one out of reach: no question for it.
      job.Options = kDownloadSilent;
      job.MaxBytes = kEd25519SignatureSize;
      std::string signature;
      // The information has arrived by now, so a failure in the steps below counts as Unsigned and
      // not as Failed.
      result = TUpdateFetch::Unsigned;
      if (DownloadFile(job, flags) && ReadWholeFile(infoFile, kMaxUpdateInfoBytes, text) &&
          ReadWholeFile(signatureFile, kEd25519SignatureSize, signature) &&
          UpdateInfoSigned(text, signature, server.PublicKey))
        result = TUpdateFetch::Fetched;
      else
        text.clear();
    }
  }
  // A stop during the signature download can leave the result at Unsigned, which would wrongly
  // blame the server.
  if (status && status->State() == TThreadState::StopAsked) result = TUpdateFetch::Failed;
  // With an error code a failed removal does not throw, so the status below is still set.
  std::error_code error;
  if (!infoFile.empty()) std::filesystem::remove(infoFile, error);
  if (!signatureFile.empty()) std::filesystem::remove(signatureFile, error);
  // Unsigned also ends as Finished; the caller tells it from Fetched by the return value.
  if (status) status->SetState(result == TUpdateFetch::Failed ? TThreadState::Failed : TThreadState::Finished);
  return result;
}

std::string UnsignedUpdateInfoMessage(const std::string& host) {
  return "The update information from " + RichLiteral(host) +
         " does not carry the signature of Quillora's maker, so it was not used.\r\rPlease try checking at a later date.";
}

// The signature covers the exact bytes, so text must not be trimmed or have its line breaks
// changed before this.
bool UpdateInfoSigned(std::string_view text, std::string_view signature, const TEd25519PublicKey& key) {
  return VerifyEd25519Signature(key, text, signature);
}

// Relies on the releases being listed from oldest to newest. The first one above thisVersion opens
// the news and those after it follow without a comparison, each put in front of the text so far.
// With versions 1, 2 and 3 and a program at 1, the text shows 3, then 2, and LatestVersion is 3.
TUpdateNews CollectUpdateNews(const TUpdateInfo& info, int64_t thisVersion,
                              const std::function<std::string(int year, int month, int day)>& formatDate) {
  TUpdateNews news;
  for (const TUpdateRelease& release : info.Releases) {
    if (!news.Any && VersionToNumber(release.Version) <= thisVersion) continue;
    news.Any = true;
    // The date is packed as year * 10000 + month * 100 + day. A release with 0 gets year 0 and
    // fails the range check below.
    const int year = release.ReleaseDate / 10000, month = release.ReleaseDate / 100 % 100,
              day = release.ReleaseDate % 100;
    TDateTime date = 0;
    std::string header = "Version " + release.Version;
    // A missing or impossible date leaves the release undated.
    if (year >= 1 && year <= 9999 && TryEncodeDate(year, month, day, date))
      header += " (released on " + formatDate(year, month, day) + ")";
    news.Text = header + "\r\n-------\r\n" + release.Details + "\r\n\r\n" + news.Text;
    news.LatestVersion = release.Version;
  }
  return news;
}

// A missing or malformed beta version counts as 0, so it is not offered to a program whose number
// is 0 or more.
bool BetaOffered(const TUpdateInfo& info, int64_t thisVersion) {
  return VersionToNumber(info.BetaVersion) > thisVersion;
}

// Builds an https address on host, or returns an empty string when value cannot be one. A bare
// path such as "a.zip" gets the host and a "/" in front; a full address must already name this
// host.
std::string UpdateServerAddress(const std::string& value, const std::string& host) {
  std::string path = value;
  const std::string lower = UpdateLowerText(value);
  if (lower.find("://") != std::string::npos) {
    const std::string prefix = "https://" + UpdateLowerText(host);
    if (lower.rfind(prefix, 0) != 0) return {};
    // The cut is made in value and not in lower, because letter case can matter in the path.
    path = value.substr(prefix.size());
    if (!path.empty() && path[0] != '/' && path[0] != '?') return {};  // another host that starts alike
  }
  for (const char c : path)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f || c == '\\' || c == '@') return {};
  // A path that starts with "//" can be read as naming a host of its own.
  if (path.rfind("//", 0) == 0) return {};
  return "https://" + host + (path.empty() || path[0] != '/' ? "/" : "") + path;
}

// The difference is taken in 64 bits, so extreme stored values cannot overflow it. A lastCheck
// after today gives a negative difference and no reminder.
bool UpdateReminderDue(bool checkMonthly, bool downloadsAvailable, int32_t today, int32_t lastCheck) {
  return checkMonthly && downloadsAvailable && int64_t{today} - lastCheck >= 30;
}

TPendingUpdateFolders ProgramPendingUpdateFolders() {
  return TPendingUpdateFolders{GetDataFolder(0), GetDataFolder(1), GetDataFolder(2), GetDataFolder(3),
                               GetDataFolder(4)};
}

// A line of "*" and 16 hex digits opens a block, and the lines up to the next such line are its
// paths. Lines before the first block are dropped.
std::vector<TUpdateLogBlock> ParseUpdateLog(std::string_view text) {
  std::vector<TUpdateLogBlock> blocks;
  for (const std::string_view line : TextLines(text)) {
    if (line.size() == 17 && line[0] == '*') {
      TUpdateLogBlock block;
      uint8_t bytes[8] = {};
      bool valid = true;
      for (size_t i = 0; i < 8 && valid; ++i) {
        int value = 0;
        for (size_t k = 0; k < 2; ++k) {
          const char c = UpdateLower(line[1 + i * 2 + k]);
          const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
          if (digit < 0) valid = false;
          value = value * 16 + digit;
        }
        bytes[i] = static_cast<uint8_t>(value);
      }
      // A block with bad digits is still added, so that its paths do not fall to the block before
      // it.
      if (valid) {
        // The bytes in memory order of a little-endian double.
        uint64_t bits = 0;
        // The last byte ends up highest: "000000000000F03F" gives the bits 0x3FF0000000000000,
        // which is 1.0.
        for (int i = 7; i >= 0; --i) bits = bits << 8 | bytes[i];
        std::memcpy(&block.Stamp, &bits, sizeof block.Stamp);
        if (!std::isfinite(block.Stamp)) block.Stamp = 0;
      }
      blocks.push_back(std::move(block));
    } else if (!blocks.empty() && !line.empty()) {
      blocks.back().Paths.emplace_back(line);
    }
  }
  return blocks;
}

// Works in two passes: first the documents listed in log blocks newer than the user's stamp, then
// the application files the user lacks. Once the stamps are equal, later calls return 0 at the
// comparison. The result is the number of files copied.
int ApplyPendingUpdate(const TPendingUpdateFolders& folders) {
  const std::string sharedApp = WithoutTrailingSlash(folders.SharedApp), userApp = WithoutTrailingSlash(folders.UserApp);
  const std::string sharedDocs = WithoutTrailingSlash(folders.SharedDocs), userDocs = WithoutTrailingSlash(folders.UserDocs);
  if (sharedApp.empty() || userApp.empty()) return 0;
  const double userStamp = ReadStamp(userApp + "/install_stamp");
  const double sharedStamp = ReadStamp(sharedApp + "/install_stamp");
  if (!(sharedStamp > userStamp)) return 0;
  int copied = 0;
  std::string log;
  if (!folders.Shared.empty() && !sharedDocs.empty() && !userDocs.empty() &&
      ReadWholeFile(WithoutTrailingSlash(folders.Shared) + "/Update.log", 4 << 20, log)) {
    for (const TUpdateLogBlock& block : ParseUpdateLog(log)) {
      // A user who missed several updates gets them all: with a user stamp of 5 and blocks 4, 6
      // and 7, the last two are copied.
      if (!(block.Stamp > userStamp)) continue;
      for (std::string path : block.Paths) {
        // "x!" at the end: a copy the user has already is kept (it may be the user's own work).
        const bool keepExisting = path.size() >= 2 && path.back() == '!';
        if (keepExisting) path.resize(path.size() - 2);
        // The added "/" keeps a neighbour such as "Docs2" from passing as "Docs".
        if (!StartsWithNoCase(path, sharedDocs + "/")) continue;
        const std::string relative = path.substr(sharedDocs.size() + 1);
        if (!PlainRelativePath(relative) || PassesLink(sharedDocs, relative)) continue;
        struct stat source {};
        if (::lstat((sharedDocs + "/" + relative).c_str(), &source) != 0 || !S_ISREG(source.st_mode)) continue;
        const size_t slash = relative.rfind('/');
        const std::string folder = slash == std::string::npos ? std::string() : relative.substr(0, slash);
        if (!folder.empty()) {
          // Checked before the folders are made, so that none is created through a link, and again
          // afterwards in case the tree changed in between.
          if (PassesLink(userDocs, folder)) continue;
          CreateFolderTree(userDocs + "/" + folder);
          if (PassesLink(userDocs, folder)) continue;
        }
        const std::string from = sharedDocs + "/" + relative, to = userDocs + "/" + relative;
        // CopyNewFile fails on an existing target, which is how a kept file stays untouched and
        // uncounted.
        if (keepExisting ? CopyNewFile(from, to) : ReplaceWithCopy(from, to)) ++copied;
      }
    }
  }
  // This pass leaves out the top folder's install_stamp; copying it here could mark the update as
  // done too early.
  copied += CopyMissingTree(sharedApp, userApp, 0);
  // The stamp comes last, so that an interrupted copy runs again at the next start.
  std::string stamp;
  if (ReadWholeFile(sharedApp + "/install_stamp", 1 << 16, stamp))
    SaveFileAtomically(userApp + "/install_stamp", stamp, 0600);
  return copied;
}
