/*
 * Fetches one file over https into a local target, in a loop that runs the transfer again until it
 * is done, given up or replaced by the cached copy. Each round opens the target at the count of
 * bytes already received, hands it to HttpFetch and then decides by the way the transfer ended.
 * Questions go to the user directly or through the worker's status record, which the transfer's
 * callbacks also consult for a pause or a stop. After the loop the target is either complete and
 * stored in the cache, or removed.
 */
#include "shell/desktop/DownloadFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <system_error>

#include "core/Messages.h"
#include "core/RichMessage.h"
#include "platform/HttpDownload.h"
#include "shell/desktop/DownloadCache.h"

namespace fs = std::filesystem;

namespace {

constexpr int64_t kUnknownDownloadLength = 2147483647;

const char* const kMsgCannotConnect =
    "Cannot connect to the remote host %s.\rIf you are not connected to the Internet, please connect and click Retry.";
const char* const kMsgConnectionClosed =
    "The connection to %s has been closed.\rQuillora is unable to proceed with the updating.\r\rPlease log into the "
    "Internet again, then click Retry in this dialog.\rQuillora will resume downloading automatically.";
const char* const kMsgUpdatingCancelled =
    "You just canceled updating because of connection problems. You can always choose the \"Help | Check for "
    "Updates\" menu command at a later stage when you have restored your Internet connection.";
const char* const kMsgErrorWriting = "Error writing file \"%s\".";
const char* const kMsgRefused = "The file \"%s\" could not be downloaded from %s: %s.";

// A host or file name goes in as it stands (RichLiteral).
std::string DownloadText(const char* pattern, const std::string& value) { return FillInValues(pattern, {value}); }

// HttpFetch gives its callbacks a bare pointer, and this carries the job through it. It lives on
// DownloadFile's stack, so it is valid only while that call runs.
struct TProgressLink {
  const TDownloadJob* Job = nullptr;
};

bool ReportDownloadProgress(void* context, int64_t received, int64_t total) {
  const TDownloadJob& job = *static_cast<TProgressLink*>(context)->Job;
  if (job.Progress) job.Progress(received, total < 0 ? kUnknownDownloadLength : total);
  // The dialog may hold the worker while it asks whether to abort, or stop it.
  return !job.Status || job.Status->WaitWhilePaused();
}

bool DownloadStopAsked(void* context) {
  const TDownloadJob& job = *static_cast<TProgressLink*>(context)->Job;
  return job.Status && job.Status->State() == TThreadState::StopAsked;
}

// Opens the target: anew when nothing is kept, else after the bytes already received.
int OpenDownloadTarget(const fs::path& file, int64_t keep) {
  // O_NOFOLLOW makes the open fail when the target itself is a symbolic link; a newly made file is
  // open to its owner only.
  if (keep == 0) return ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  // No O_CREAT here: bytes to resume after can only be in a file that exists, so a vanished target
  // is a failure and not a fresh empty file.
  const int fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return fd;
  // The file is cut to the count to keep, so that new bytes follow it directly: with keep 5000 and
  // 5200 bytes on disk the last 200 go and writing starts at offset 5000.
  if (::ftruncate(fd, keep) != 0 || ::lseek(fd, keep, SEEK_SET) != keep) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

std::string DownloadAddress(const std::string& host, const std::string& path) {
  // One leading slash at most is dropped, so "/a/b" and "a/b" give the same address, and with it
  // the same cache entry.
  return "https://" + host + "/" + (path.rfind('/', 0) == 0 ? path.substr(1) : path);
}

int ShowDownloadMessage(const std::string& text, uint8_t kind, uint16_t buttons, TDownloadThreadStatus* status) {
  if (!status) return ShowMessageDlg(text, kind, buttons);
  return status->Ask(text, kind, buttons);
}

bool DownloadFile(const TDownloadJob& job, uint32_t& flags) {
  flags = 0;
  const bool silent = (job.Options & kDownloadSilent) != 0;
  const std::string url = DownloadAddress(job.Host, job.Path);
  TDownloadCache& cache = job.Cache ? *job.Cache : ProgramDownloadCache();
  auto ask = [&job](const std::string& text, uint8_t kind, uint16_t buttons) {
    return ShowDownloadMessage(text, kind, buttons, job.Status);
  };
  TProgressLink link{&job};
  int64_t received = 0;
  int64_t lastTotal = -1;
  bool done = false;
  bool fromCache = false;
  // How the server is reached: through the proxy the system names (0), else directly (1). Once
  // one way has reached the server, a retry takes that way again. Without a proxy named both
  // ways are one.
  const bool proxyNamed = HttpProxyNamedFor(url);
  int access = 0;
  int workingAccess = -1;
  for (;;) {
    THttpFetchResult result;
    // Acting as if the server were out of reach leads to the cache branch below without opening
    // the target or the network.
    if (job.Options & kDownloadNoServer) {
      result.End = THttpFetchEnd::Unreachable;
    } else {
      const int fd = OpenDownloadTarget(job.TargetFile, received);
      if (fd < 0) {
        result.End = THttpFetchEnd::WriteFailed;
      } else {
        THttpFetch fetch;
        fetch.Url = url;
        fetch.MaxBytes = job.MaxBytes;
        fetch.ConnectSeconds = job.ConnectSeconds;
        fetch.StallSeconds = job.StallSeconds;
        fetch.TotalSeconds = job.TotalSeconds;
        fetch.ResumeFrom = received;
        fetch.ExpectedTotal = received > 0 ? lastTotal : -1;
        fetch.Progress = ReportDownloadProgress;
        fetch.StopAsked = DownloadStopAsked;
        fetch.ProgressContext = &link;
        fetch.Direct = access == 1;
        result = HttpFetch(fetch, fd);
        // These three ends do not show that this way leads to the server. Any other end, even a
        // refusal or a drop, settles the way for later retries.
        if (result.End != THttpFetchEnd::Unreachable && result.End != THttpFetchEnd::Unavailable &&
            result.End != THttpFetchEnd::Stopped)
          workingAccess = access;
        // A write error may show up only at close, so a transfer counts as done only when the
        // close succeeds too.
        if (::close(fd) != 0 && result.End == THttpFetchEnd::Done) result.End = THttpFetchEnd::WriteFailed;
        // Both values outlive the round: the next one resumes at this offset, and a reply without
        // a length leaves the last known length standing.
        received = result.Received;
        if (result.Total >= 0) lastTotal = result.Total;
      }
    }
    if (result.End == THttpFetchEnd::Done) {
      done = true;
      break;
    }
    if (result.End == THttpFetchEnd::Changed) {
      // The server's file is not the one begun: start over.
      received = 0;
      continue;
    }
    // This comes before the direct attempt below: when a cached copy can be had, no second way is
    // tried and no question is asked.
    if (result.End == THttpFetchEnd::Unreachable && (job.Options & kDownloadFromCache) &&
        cache.Read(url, job.TargetFile, job.MaxBytes)) {
      done = fromCache = true;
      break;
    }
    // This can happen only once before a question, since access is 1 afterwards and a second
    // failure falls through to the dialog.
    if (result.End == THttpFetchEnd::Unreachable && proxyNamed && workingAccess < 0 && access == 0) {
      // The system's proxy did not lead to the server: try without it before asking anything.
      access = 1;
      continue;
    }
    if (result.End == THttpFetchEnd::Stopped || silent) break;
    if (result.End == THttpFetchEnd::Unreachable) {
      if (ask(DownloadText(kMsgCannotConnect, job.Host), mtError, mbAbort | mbRetry) == mrRetry) {
        // As long as neither way has worked, Retry begins with the first one again, so that both
        // get another try.
        access = workingAccess < 0 ? 0 : workingAccess;
        continue;
      }
      if (!(job.Options & kDownloadNoUpdateNotice)) ask(kMsgUpdatingCancelled, mtInformation, mbOK);
      break;
    }
    if (result.End == THttpFetchEnd::Dropped) {
      // The received count stays as it is, so the next round goes on after the bytes already in
      // the target.
      if (ask(DownloadText(kMsgConnectionClosed, job.Host), mtError, mbAbort | mbRetry) == mrRetry) continue;
      ask(kMsgUpdatingCancelled, mtInformation, mbOK);
      break;
    }
    if (result.End == THttpFetchEnd::WriteFailed) {
      if (ask(DownloadText(kMsgErrorWriting, job.TargetFile.string()), mtError, mbAbort | mbRetry) == mrRetry) continue;
      break;
    }
    // Refused on purpose (scheme, certificate, status, size): asking again would not help.
    const std::string reason = result.Error.empty() ? std::string("the transfer library is missing") : result.Error;
    ask(FillInValues(kMsgRefused, {job.TargetFile.filename().string(), job.Host, reason}), mtError, mbOK);
    break;
  }
  std::error_code error;
  if (!done) {
    // Whatever part arrived is no file at all.
    fs::remove(job.TargetFile, error);
  } else {
    // A copy taken from the cache is not stored again, so its entry keeps its write time and its
    // place in the trimming order.
    if (fromCache) flags |= kDownloadCameFromCache;
    else cache.Store(url, job.TargetFile, job.MaxBytes);
    if (job.Progress && lastTotal < 0) job.Progress(received, kUnknownDownloadLength);
  }
  // Reported last, when the target has been stored or removed, so that whoever sees the end state
  // finds the file settled.
  if (job.Status && job.EndsWorker) job.Status->SetState(done ? TThreadState::Finished : TThreadState::Failed);
  return done;
}
