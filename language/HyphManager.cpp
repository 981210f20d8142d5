/*
 * Opens the hyphenation module, checks its frame and directory, and inflates a language's block
 * the first time that language is asked for. GetLangHyphData joins the module's data with the
 * user's stored words and keeps the result, so each primary language is loaded once per manager. A
 * module that is absent or damaged leaves the manager usable with the user's words alone. The
 * process-wide manager is made on first request, from the path and the settings storage valid at
 * that moment.
 */
#include "language/HyphManager.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "core/CommandLine.h"
#include "core/DataLocations.h"
#include "core/LangManager.h"
#include "core/Messages.h"
#include "core/OptionsHolder.h"
#include "core/RichMessage.h"
#include "core/SettingsStorage.h"

namespace fs = std::filesystem;

namespace {

constexpr uint8_t kOptMsgHyphModuleMissing = 26, kOptMsgHyphLanguageMissing = 27;
constexpr int32_t kLastHyphLanguage = 97;

std::unique_ptr<THyphManager> gHyphManager;
fs::path gModuleFile;
// Kept apart from the path so that an empty path can be set on purpose.
bool gModuleFileSet = false;

uint32_t HyphLittleEndian(const uint8_t* bytes) {
  return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
         static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

// A short read counts as a failure, so callers never use a partly filled buffer.
bool ReadAt(std::FILE* file, int64_t offset, void* buffer, size_t size) {
  return fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0 && std::fread(buffer, 1, size, file) == size;
}

std::string HyphLanguageName(int32_t language) {
  const AnsiString name = LangManager().GetLangName(static_cast<uint32_t>(language));
  return name.empty() ? std::to_string(language) : name;
}

}  // namespace

std::string HyphModuleDamagedMessage(const std::string& path) {
  return "The current Quillora hyphenation module (\"" + RichLiteral(path) +
         "\") is of a wrong version, or is corrupted. Please use the setup of Quillora to re-install the "
         "hyphenation module.";
}

THyphManager::THyphManager(const fs::path& modulePath, TSettingsStorage* userWords, bool open)
    : FPath(modulePath), FUserWords(userWords) {
  // The result is not needed: after a failure ModuleLoaded stays false and GetLangHyphData skips
  // the module.
  if (open) Open();
}

THyphManager::~THyphManager() {
  if (FModule) std::fclose(FModule);
}

bool THyphManager::Open() {
  std::error_code error;
  if (!fs::exists(FPath, error)) {
    if (!(OptionsHolder().Flags() & TOptionsHolder::kSaving))
      PostDeferredMessage(
          "The Quillora hyphenation module is not installed. Please use the setup of Quillora to install the "
          "hyphenation module.",
          mtInformation, mbOK, kOptMsgHyphModuleMissing);
    return false;
  }
  FModule = std::fopen(FPath.c_str(), "rb");
  if (!FModule) {
    PostDeferredMessage(FillInValues("Cannot open file \"%s\".", {FPath.string()}), mtError, mbOK, kNoIndex);
    return false;
  }
  uint8_t head[4];
  int64_t fileSize = -1;
  if (fseeko(FModule, 0, SEEK_END) == 0) fileSize = ftello(FModule);
  // Eight bytes are the smallest module: the signature and the size of an empty directory.
  if (fileSize < 8 || !ReadAt(FModule, 0, head, 4)) {
    ReportDamaged();
    return false;
  }
  // The buffer serves twice: the signature is compared first, and only then do the file's last
  // four bytes overwrite it.
  if (HyphLittleEndian(head) != kHyphModuleSignature || !ReadAt(FModule, fileSize - 4, head, 4)) {
    ReportDamaged();
    return false;
  }
  const uint32_t directorySize = HyphLittleEndian(head);
  if (directorySize % 12 != 0 || directorySize > static_cast<uint64_t>(fileSize - 8)) {
    ReportDamaged();
    return false;
  }
  // In a file of 1000 bytes with two entries the directory size is 24, so the directory starts at
  // 1000 - 4 - 24 = 972 and blocks may fill bytes 4 to 971.
  FDirectoryStart = fileSize - 4 - static_cast<int64_t>(directorySize);
  std::vector<uint8_t> raw(directorySize);
  if (directorySize && !ReadAt(FModule, FDirectoryStart, raw.data(), raw.size())) {
    ReportDamaged();
    return false;
  }
  // Entries are taken over as they stand; ReadBlock checks an offset and size when the language is
  // wanted, so one bad entry does not cost the others.
  for (size_t at = 0; at < raw.size(); at += 12) {
    TDirectoryEntry entry;
    entry.Language = static_cast<int32_t>(HyphLittleEndian(&raw[at]));
    entry.Offset = HyphLittleEndian(&raw[at + 4]);
    entry.Size = static_cast<int32_t>(HyphLittleEndian(&raw[at + 8]));
    Directory.push_back(entry);
  }
  ModuleLoaded = true;
  return true;
}

void THyphManager::ReportDamaged() {
  if (FDamageReported) return;
  FDamageReported = true;
  PostDeferredMessage(HyphModuleDamagedMessage(FPath.string()), mtInformation, mbOK, kNoIndex);
}

bool THyphManager::ReadBlock(const TDirectoryEntry& entry, std::vector<uint8_t>& block) {
  // Offset is 64 bits wide and was read from 32, so adding Size cannot overflow before the
  // comparison.
  if (!FModule || entry.Offset < 4 || entry.Size <= 0 || entry.Offset + entry.Size > FDirectoryStart) return false;
  std::vector<uint8_t> compressed(static_cast<size_t>(entry.Size));
  if (!ReadAt(FModule, entry.Offset, compressed.data(), compressed.size())) return false;
  z_stream stream{};
  if (inflateInit2(&stream, 15) != Z_OK) return false;
  stream.next_in = compressed.data();
  stream.avail_in = static_cast<uInt>(compressed.size());
  block.clear();
  int result = Z_OK;
  uint8_t step[16384];
  while (result == Z_OK) {
    stream.next_out = step;
    stream.avail_out = sizeof step;
    result = inflate(&stream, Z_NO_FLUSH);
    if (result != Z_OK && result != Z_STREAM_END) break;
    block.insert(block.end(), step, step + (sizeof step - stream.avail_out));
    // Checked after every step of 16 KB, so a small block that inflates without end is stopped at
    // most one step past the limit.
    if (block.size() > kMaxHyphBlockSize) {
      result = Z_MEM_ERROR;
      break;
    }
    // Room left in the step shows that inflate has nothing more to give. With a full step, output
    // may still be pending although the input is used up, so the loop goes on.
    if (result == Z_OK && stream.avail_in == 0 && stream.avail_out != 0) {
      result = Z_DATA_ERROR;  // the stream ends before its end mark
      break;
    }
  }
  inflateEnd(&stream);
  return result == Z_STREAM_END;
}

// The low ten bits are the primary language: 0x0409 and 0x0809 both give 9 and share one entry.
// The returned reference outlives growth of Languages, because the vector holds pointers.
TLangHyphData& THyphManager::GetLangHyphData(int32_t language) {
  const int32_t primary = language & 0x3FF;
  for (const std::unique_ptr<TLangHyphData>& data : Languages)
    if (data->LangId == primary) return *data;
  auto data = std::make_unique<TLangHyphData>(primary);
  if (ModuleLoaded) {
    const auto entry = std::find_if(Directory.begin(), Directory.end(),
                                    [&](const TDirectoryEntry& e) { return e.Language == primary; });
    if (entry != Directory.end() && entry->Size > 0) {
      std::vector<uint8_t> block;
      // LoadBlock changes the data only on success, so after a failure the entry is still empty
      // and can take the user's words.
      if (!ReadBlock(*entry, block) || !data->LoadBlock(block.data(), block.size())) ReportDamaged();
    } else {
      PostDeferredMessage("Sorry but the Quillora hyphenation module currently does not support the \"" +
                              HyphLanguageName(language) + "\" language.",
                          mtInformation, mbOK, kOptMsgHyphLanguageMissing);
    }
  }
  if (FUserWords) data->ReadUserWords(*FUserWords);
  // Kept even when the module gave nothing, so the next request neither reads the block again nor
  // repeats the message.
  Languages.push_back(std::move(data));
  return *Languages.back();
}

void THyphManager::SaveUserPatterns(TSettingsStorage& storage, bool completeCopy) {
  if (completeCopy && FUserWords) {
    // Loading a language may post that the module lacks or damages it; messages are switched off
    // while languages are loaded merely to be copied, then put back as they were.
    const bool suppressed = MessagesSuppressed;
    MessagesSuppressed = true;
    const AnsiString prefix = FUserWords->KeyPrefix;
    for (int32_t language = 0; language <= kLastHyphLanguage; ++language) {
      // Set afresh for each language so that the key opens from the settings root, and restored
      // before GetLangHyphData touches the same storage.
      FUserWords->KeyPrefix = kSettingsKeyPrefix;
      FUserWords->OpenKey("Hyphenation\\" + std::to_string(language));
      const bool stored = FUserWords->ValueExists("Count");
      FUserWords->KeyPrefix = prefix;
      if (stored) GetLangHyphData(language);
    }
    MessagesSuppressed = suppressed;
  }
  for (const std::unique_ptr<TLangHyphData>& data : Languages)
    if (completeCopy || data->UserWordsModified) data->SaveUserWords(storage);
}

fs::path HyphenationModuleFile() {
  if (gModuleFileSet) return gModuleFile;
  const std::string& program = ProgramLocation().ProgramFolder;
  if (program.empty()) return {};
  return (fs::path(program) / ".." / "share" / "quillora" / "Hyphenation.dat").lexically_normal();
}

// Only a manager made afterwards uses the path; an existing one keeps its own until
// FreeHyphManager.
void SetHyphenationModuleFile(const fs::path& path) {
  gModuleFile = path;
  gModuleFileSet = true;
}

THyphManager* ExistingHyphManager() { return gHyphManager.get(); }

THyphManager& HyphManager() {
  if (!gHyphManager) {
    // Without a path set, HyphenationModuleFile needs the program folder and would otherwise
    // return an empty path.
    if (!gModuleFileSet && ProgramLocation().ProgramFolder.empty()) InitProgramLocation();
    gHyphManager = std::make_unique<THyphManager>(HyphenationModuleFile(), &OptionsHolder().GetStorage(),
                                                  !HasSwitch(swShutDown));
  }
  return *gHyphManager;
}

// Ends every reference obtained from HyphManager or GetLangHyphData.
void FreeHyphManager() { gHyphManager.reset(); }
