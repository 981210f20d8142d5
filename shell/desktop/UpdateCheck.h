#pragma once
// The update check's logic: the update-information file on the maker's update server (an INI
// text with a detached Ed25519 signature beside it), the news it holds for this build, the
// monthly reminder, and the copy at start-up of what an installed update left for every user.
// On Linux an update only informs: "Update >" opens the download page on the update server;
// nothing downloaded is ever run.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Signature.h"
#include "shell/desktop/ThreadStatus.h"

// This build's version.
inline constexpr const char* kProgramVersion = "2.0.1.0";
// The information file, its signature (64 raw bytes) beside it on the update server.
inline constexpr const char* kUpdateInfoFile = "update_quillora_en.txt";
inline constexpr const char* kUpdateSignatureFile = "update_quillora_en.txt.sig";
// The release notes page of the maker's site.
inline constexpr const char* kReleaseNotesPath = "/en/news/release_notes.php";

// Where the update check looks: the maker's update server and the key its files are signed
// with. The program's start-up may point it at a mirror (or a test's own server) with that
// server's key.
struct TUpdateServer {
  std::string Host;  // with ":port" when not the default
  TEd25519PublicKey PublicKey{};
};
const TUpdateServer& UpdateServer();
void SetUpdateServer(const TUpdateServer& server);
// The maker's server and key.
TUpdateServer MakersUpdateServer();

// a.b.c.d as a x 10000000 + b x 100000 + c x 1000 + d; missing parts count 0; text that is no
// version gives 0.
int64_t VersionToNumber(std::string_view text);

struct TUpdateRelease {
  std::string Version = kProgramVersion;
  int32_t ReleaseDate = 0;  // yyyymmdd; 0 when absent or no number
  std::string Details;      // "||" already turned into line breaks
};

struct TUpdateInfo {
  std::vector<TUpdateRelease> Releases;  // "Update_1" ... "Update_N" in order
  std::string UpdateUrl;                 // path of the download on the update server
  std::string BetaVersion;
  std::string BetaUrl;
};

// At most this many releases are read; a larger count is cut to it.
inline constexpr int kMaxUpdateReleases = 1000;
// The information file is refused when larger.
inline constexpr int64_t kMaxUpdateInfoBytes = 1 << 20;

// Reads the information file's text. Never fails: what cannot be read keeps its default, so a
// malformed file has no news.
TUpdateInfo ParseUpdateInfo(std::string_view text);

// True when signature is the update server's signature of text.
bool UpdateInfoSigned(std::string_view text, std::string_view signature, const TEd25519PublicKey& key);

struct TUpdateNews {
  bool Any = false;
  std::string LatestVersion;
  std::string Text;  // the newest release first, CR LF line breaks
};
// The releases newer than thisVersion: from the first one above it, that one and every later
// one count. formatDate turns a valid date into the user's short date form; a release whose
// date is missing or no calendar date is shown undated.
TUpdateNews CollectUpdateNews(const TUpdateInfo& info, int64_t thisVersion,
                              const std::function<std::string(int year, int month, int day)>& formatDate);

// Without news: whether a beta newer than this build is on offer.
bool BetaOffered(const TUpdateInfo& info, int64_t thisVersion);

enum class TUpdateFetch : uint8_t {
  Fetched,   // the file arrived and carries the server's signature
  Failed,    // a download failed (the download told the user, unless it was stopped)
  Unsigned,  // the signature is missing or does not match: the file is not used
};
// The check's worker: downloads the information file and its signature into the private
// temporary folder (both removed again) and checks the signature. status: the worker's record;
// its end state is set here (Finished or Failed) once everything is done.
TUpdateFetch FetchUpdateInfo(const TUpdateServer& server, TDownloadThreadStatus* status, std::string& text);
// The message for a file that is not used.
std::string UnsignedUpdateInfoMessage(const std::string& host);

// An address the information file names, as it may be opened: "https://" + host + the path
// when value is a path on the update server or an https address on it; empty otherwise.
std::string UpdateServerAddress(const std::string& value, const std::string& host);

// The monthly reminder: checking is on, downloads are possible, and at least 30 of the coarse
// day numbers (core/DateTime.h DateToDayNumber) have passed since the last check.
bool UpdateReminderDue(bool checkMonthly, bool downloadsAvailable, int32_t today, int32_t lastCheck);

// The folders of the post-update copy (core/DataLocations.h GetDataFolder kinds).
struct TPendingUpdateFolders {
  std::string Shared;      // kind 0: "Update.log"
  std::string SharedApp;   // kind 1: what each user's application-data folder needs, "install_stamp"
  std::string SharedDocs;  // kind 2: files for each user's documents folder
  std::string UserApp;     // kind 3
  std::string UserDocs;    // kind 4
};
TPendingUpdateFolders ProgramPendingUpdateFolders();

// One block of "Update.log": the update's date-time and the files it left.
struct TUpdateLogBlock {
  double Stamp = 0;
  std::vector<std::string> Paths;
};
std::vector<TUpdateLogBlock> ParseUpdateLog(std::string_view text);

// Copies what an update installed since this user's last copy: the files an "Update.log" block
// later than the user's stamp names under SharedDocs into UserDocs, replacing the user's copy
// unless the line is marked "!"; then the SharedApp files the user lacks into UserApp (a file of
// the user's application data is the user's own: it is never replaced), then the stamp. Paths
// with ".." and links are not followed. Returns the number of files copied.
int ApplyPendingUpdate(const TPendingUpdateFolders& folders);
