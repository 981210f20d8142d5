#pragma once
// The document object as the loader fills it. What TDoc keeps itself (file, name, format, size,
// paragraphs, the windowless and temporary-copy flags, zoom and sections) is read and written
// there; the load states and values it does not keep yet are kept here, for the caller to take
// over after the load.
#include <filesystem>
#include <memory>
#include <string>

#include "files/DocOpening.h"

class TDoc;

class TDocLoadTarget final : public TLoadTarget {
public:
  explicit TDocLoadTarget(TDoc& doc);
  ~TDocLoadTarget() override;

  bool HasState(TDocLoadState state) const override;
  void SetState(TDocLoadState state, bool on) override;
  void SetFile(std::unique_ptr<TOpenFile> file) override;
  TOpenFile* File() const override;
  const std::filesystem::path& FileName() const override;
  void SetFileName(const std::filesystem::path& fileName) override;
  void SetFormat(int32_t format) override;
  void SetFileSize(int64_t size) override;
  const std::string& ScrambledPassword() const override { return Password; }
  void SetScrambledPassword(const std::string& password) override { Password = password; }
  int32_t TextCharset() const override { return Charset; }
  int32_t LanguageCoding() const override;
  void SetLanguageCoding(int32_t value) override;
  void AdoptTemplate(TLoadTarget& templateDoc) override;
  void FinishLoad(TLoadState& state, int32_t caretPar, int32_t caretChar) override;
  void AdoptSafeCopy(const std::filesystem::path& path) override;
  TDoc& Document() const override { return FDoc; }

  // Kept here until the document keeps them.
  uint32_t States = 0;  // TDocLoadState bits other than windowless and temporary copy
  std::string Password;
  int32_t Charset = 0;
  // The creation time the document had before the load: a reader that finds one in the file
  // replaces it.
  double CreatedBefore = 0;
  std::filesystem::path SafeCopyName;
  std::unique_ptr<TOpenFile> SafeCopyFile;

private:
  TDoc& FDoc;
};

// Rich text in memory read into a windowless document, quietly (no progress, no password):
// templates, built-in documents and galleries kept as RTF. A reader's error reaches the caller.
// name: the file name messages would give the text.
bool LoadRichTextFromMemory(TDoc& doc, const void* data, size_t size, const std::filesystem::path& name);
