#include "files/InsertedFileReading.h"

#include <fstream>
#include <vector>

#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/DocObject.h"
#include "document/Par.h"
#include "files/DocLoadTarget.h"
#include "files/LoadFixups.h"
#include "pictures/PictureFiles.h"

namespace {

// The kind of picture the file holds by its first bytes or its extension; -1 for none.
int32_t PictureKindOfFile(const std::filesystem::path& file) {
  std::vector<uint8_t> head(24, 0);
  std::ifstream in(file, std::ios::binary);
  if (!in) return -1;
  in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<size_t>(in.gcount()));
  return DetectPictureFileKind(head, file.string());
}

}  // namespace

bool TLoadingFileReader::ReadPictureFile(TDoc& source, const std::filesystem::path& file) {
  if (PictureKindOfFile(file) < 0) return false;
  TDocPicture* picture = CreatePictureFromFile(source, file.string(), kDetectPictureKind, 0);
  if (!picture) return false;
  TPar* par = source.ParAt(source.StoryStart(stMain));
  par->AssignStream(nullptr, 0);
  par->AppendRecord(rcPicture, static_cast<int32_t>(picture->Handle));
  par->AppendRecord(rcSpecialChar, ccParMark);
  return true;
}

bool TLoadingFileReader::DownloadPicture(const std::string& url, const std::filesystem::path& file) {
  if (!FServices.Downloader) return false;
  // The status bar names the host and what is asked of it (path, parameters and query) while
  // the download runs; a user name and password in the address are not shown.
  const size_t scheme = url.find("://");
  std::string address = scheme == std::string::npos ? url : url.substr(scheme + 3);
  address = address.substr(0, address.find('#'));
  const size_t credentials = address.substr(0, address.find('/')).rfind('@');
  if (credentials != std::string::npos) address.erase(0, credentials + 1);
  TLoadUi* ui = FServices.Ui;
  const int savedMode = ui ? ui->StatusMode() : 0;
  if (ui) {
    ui->SetStatusMode(2);
    ui->SetStatusText("Retrieving \"" + address + "\" ...");
  }
  uint32_t outFlags = 0;
  // Silently, falling back to the cache.
  const bool ok =
      FServices.Downloader->Download(url, file, kMaxLinkedPictureBytes, kLinkedPictureTimeout, 1 | 2, outFlags);
  if (ui) ui->SetStatusMode(savedMode);
  return ok;
}

TInsertedFile TLoadingFileReader::ReadFile(TDoc& source, const std::filesystem::path& file, int32_t formatId) {
  TInsertedFile result;
  if (formatId == kFormatDetect && PictureKindOfFile(file) >= 0) {
    result.Loaded = result.IsPicture = ReadPictureFile(source, file);
    return result;
  }
  TDocLoadTarget target(source);
  TDocOpeningOptions options;
  options.FileName = file;
  options.Format = formatId;
  result.Loaded = LoadDocument(target, options, FServices);
  return result;
}
