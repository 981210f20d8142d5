#pragma once
// The Zidad Uvud cache file of a spellchecker and the thread that loads it. The loader runs
// beside the main thread; it fills the spellchecker's two lists and, as its last action (also
// when the file is damaged), clears the spellchecker's reference to it. Readers wait by
// joining it (TSpellchecker::WaitForZidadUvudLoad).
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "language/WordList.h"

class TSpellchecker;

// Limits of the header's sizes, checked before anything is allocated.
inline constexpr uint32_t kMaxZidadUvudPart = 32u << 20;

struct TZidadUvudCacheHeader {
  uint32_t WordsTextSize = 0;
  uint32_t WordsCountsSize = 0;
  uint32_t PhrasesTextSize = 0;
  uint32_t PhrasesCountsSize = 0;
};

// Reads the header of a cache file's bytes; false when the file is not usable.
bool ReadZidadUvudCacheHeader(const std::string& bytes, TZidadUvudCacheHeader& header);
// Decodes a whole cache file into the two lists (items in file order, values the use counts).
// False, with both lists empty, when anything does not match.
bool DecodeZidadUvudCache(const std::string& bytes, TWordList& words, TWordList& phrases);
// The file's bytes for two lists.
std::string EncodeZidadUvudCache(const TWordList& words, const TWordList& phrases);

class TLoadZidadUvudThread {
public:
  TLoadZidadUvudThread(TSpellchecker& spellchecker, std::string bytes);
  ~TLoadZidadUvudThread();
  TLoadZidadUvudThread(const TLoadZidadUvudThread&) = delete;
  TLoadZidadUvudThread& operator=(const TLoadZidadUvudThread&) = delete;

  void Start();
  void Join();
  // Tests: runs the load on the calling thread.
  void Execute();

private:
  TSpellchecker& FSpellchecker;
  std::string FBytes;
  std::thread FThread;
};
