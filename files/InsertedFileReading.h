#pragma once
// The reader that inserting a file uses: a picture file (by its content, else its extension)
// becomes a document holding that picture; any other file is loaded as a document of its
// format.
#include "editing/InsertFile.h"
#include "files/DocOpening.h"

class TLoadingFileReader final : public TInsertedFileReader {
public:
  // The services must outlive the reader (their user interface reports the failures).
  explicit TLoadingFileReader(TLoadServices services) : FServices(services) {}
  TInsertedFile ReadFile(TDoc& source, const std::filesystem::path& file, int32_t formatId) override;
  bool ReadPictureFile(TDoc& source, const std::filesystem::path& file) override;
  bool DownloadPicture(const std::string& url, const std::filesystem::path& file) override;

private:
  TLoadServices FServices;
};
