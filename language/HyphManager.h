#pragma once
// THyphManager: the process's hyphenation module ("Hyphenation.dat", read-only in the program's
// shared data folder) and the hyphenation data of each language asked for, made on first use.
//
// The module: the signature 0xAA07C3D2, the languages' blocks (zlib streams), a directory of
// 12-byte entries (primary language, block offset, compressed size; a size of 0 or less: no data)
// and the directory's size as the file's last 4 bytes; little-endian throughout. The file comes
// from outside the program: the directory, every offset and size, and every block are checked,
// and a damaged block leaves its language with the user's words only and a message queued once.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "language/LangHyphData.h"

class TSettingsStorage;

inline constexpr uint32_t kHyphModuleSignature = 0xAA07C3D2u;
// No language block inflates to more than this.
inline constexpr size_t kMaxHyphBlockSize = size_t{64} << 20;

class THyphManager {
public:
  struct TDirectoryEntry {
    int32_t Language = 0;
    int64_t Offset = 0;
    int32_t Size = 0;
  };

  // Opens the module (nothing when open is false: the program shutting down); the user's words
  // are read from the settings storage (none without one).
  THyphManager(const std::filesystem::path& modulePath, TSettingsStorage* userWords, bool open = true);
  ~THyphManager();
  THyphManager(const THyphManager&) = delete;
  THyphManager& operator=(const THyphManager&) = delete;

  // The data of the primary language, made and kept on first request.
  TLangHyphData& GetLangHyphData(int32_t language);
  // Writes the words of every loaded language whose words changed; a complete copy first loads
  // every language 0..97 that has stored words, and writes them all.
  void SaveUserPatterns(TSettingsStorage& storage, bool completeCopy);

  bool ModuleLoaded = false;
  std::vector<TDirectoryEntry> Directory;
  std::vector<std::unique_ptr<TLangHyphData>> Languages;

private:
  bool Open();
  // The inflated block; false when the block is damaged.
  bool ReadBlock(const TDirectoryEntry& entry, std::vector<uint8_t>& block);
  void ReportDamaged();

  std::filesystem::path FPath;
  TSettingsStorage* FUserWords;
  std::FILE* FModule = nullptr;
  int64_t FDirectoryStart = 0;  // blocks lie between the signature and the directory
  bool FDamageReported = false;
};

// The program's manager: "Hyphenation.dat" in <program folder>/../share/quillora/, the user's
// words from the option store's settings.
THyphManager& HyphManager();
// The manager when it was made.
THyphManager* ExistingHyphManager();
// The module file the program's manager opens (tests point it at a module of their own).
std::filesystem::path HyphenationModuleFile();
void SetHyphenationModuleFile(const std::filesystem::path& path);
// Lets the manager go (a later request makes a fresh one).
void FreeHyphManager();

// The message a damaged or foreign module gives (the module's path filled in).
std::string HyphModuleDamagedMessage(const std::string& path);
