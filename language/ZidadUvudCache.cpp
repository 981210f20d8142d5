/*
 * Turns a spellchecker's word and phrase lists into a compressed cache file and back, and reads
 * that file on a thread of its own. Loading checks the header on the calling thread, hands the
 * bytes to the loader, and the loader decodes into local lists before moving the items into the
 * spellchecker. The two threads share those lists and the atomic loader pointer, so code that
 * changes a list has to join the loader first. The counting methods insert at the place the binary
 * search answers, which keeps the lists sorted for later lookups and for the next save.
 */
#include "language/ZidadUvudCache.h"

#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/FileRoutines.h"
#include "language/LexiconCoding.h"
#include "language/Spellchecker.h"

namespace {

// Files larger than this are not read.
constexpr uintmax_t kMaxCacheFileSize = 64u << 20;

// Splits at CR, LF or CRLF. The loop runs one step past the last character so that text after the
// last break is taken too. A break at the very end therefore gives an extra empty line: "a\r\n"
// gives "a" and "".
std::vector<AnsiString> SplitLines(const char* text, size_t size) {
  std::vector<AnsiString> lines;
  if (size == 0) return lines;
  size_t start = 0;
  for (size_t i = 0; i <= size; ++i) {
    if (i < size && text[i] != '\r' && text[i] != '\n') continue;
    lines.emplace_back(text + start, i - start);
    if (i < size && text[i] == '\r' && i + 1 < size && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  return lines;
}

// The bytes must be longer than the header, or the subtraction below would wrap;
// ReadZidadUvudCacheHeader has checked that before.
bool Inflate(const std::string& bytes, std::vector<uint8_t>& out, size_t size) {
  out.assign(size, 0);
  z_stream z{};
  if (inflateInit2(&z, 15) != Z_OK) return false;
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data())) + kZidadUvudCacheHeaderSize;
  z.avail_in = static_cast<uInt>(bytes.size() - kZidadUvudCacheHeaderSize);
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(size);
  const int r = inflate(&z, Z_FINISH);
  // The stream must end and yield exactly the size the header promised; a shorter or longer one is
  // refused.
  const bool ok = r == Z_STREAM_END && z.total_out == size;
  inflateEnd(&z);
  return ok;
}

// One list from its text (with its zero byte) and counts.
bool DecodeList(const uint8_t* text, uint32_t textSize, const uint8_t* counts, uint32_t countsSize, TWordList& list) {
  // An empty list is valid: its text is the zero byte alone and its counts take no bytes.
  list.Clear();
  if (textSize == 0 || text[textSize - 1] != 0 || countsSize % 4 != 0) return false;
  const size_t length = strnlen(reinterpret_cast<const char*>(text), textSize);
  const std::vector<AnsiString> lines = SplitLines(reinterpret_cast<const char*>(text), length);
  // One 4-byte count belongs to each line: "ab\r\ncd" with its zero byte takes 7 bytes, has 2
  // lines and needs 8 bytes of counts.
  if (lines.size() * 4 != countsSize) return false;
  // Items keep the order of the file and are not sorted here, so the binary searches rely on a
  // sorted list having been saved.
  list.Items.reserve(lines.size());
  for (size_t i = 0; i < lines.size(); ++i)
    list.Items.push_back({lines[i], static_cast<int32_t>(ReadLittleEndian(counts + 4 * i))});
  return true;
}

// No break follows the last entry, since SplitLines would read it as one more, empty, entry and
// the count check would fail.
std::string JoinLines(const TWordList& list) {
  std::string text;
  for (int i = 0; i < list.Count(); ++i) {
    if (i > 0) text += "\r\n";
    text += list[i];
  }
  return text;
}

}  // namespace

bool ReadZidadUvudCacheHeader(const std::string& bytes, TZidadUvudCacheHeader& header) {
  if (bytes.size() <= static_cast<size_t>(kZidadUvudCacheHeaderSize)) return false;
  const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
  if (ReadLittleEndian(p) != kZidadUvudCacheSignature) return false;
  header = {ReadLittleEndian(p + 4), ReadLittleEndian(p + 8), ReadLittleEndian(p + 12), ReadLittleEndian(p + 16)};
  // With four parts of at most 32 MiB each, a damaged header cannot ask for more than 128 MiB.
  return header.WordsTextSize <= kMaxZidadUvudPart && header.WordsCountsSize <= kMaxZidadUvudPart &&
         header.PhrasesTextSize <= kMaxZidadUvudPart && header.PhrasesCountsSize <= kMaxZidadUvudPart;
}

bool DecodeZidadUvudCache(const std::string& bytes, TWordList& words, TWordList& phrases) {
  words.Clear();
  phrases.Clear();
  TZidadUvudCacheHeader h;
  if (!ReadZidadUvudCacheHeader(bytes, h)) return false;
  const size_t total = size_t{h.WordsTextSize} + h.WordsCountsSize + h.PhrasesTextSize + h.PhrasesCountsSize;
  std::vector<uint8_t> data;
  if (!Inflate(bytes, data, total)) return false;
  const uint8_t* p = data.data();
  // The parts follow one another as words text, words counts, phrases text, phrases counts. With
  // sizes 7, 8, 1 and 0 the phrases text starts at byte 15.
  const bool ok = DecodeList(p, h.WordsTextSize, p + h.WordsTextSize, h.WordsCountsSize, words) &&
                  DecodeList(p + h.WordsTextSize + h.WordsCountsSize, h.PhrasesTextSize,
                             p + h.WordsTextSize + h.WordsCountsSize + h.PhrasesTextSize, h.PhrasesCountsSize,
                             phrases);
  // The words may have been decoded before the phrases failed, so both lists are emptied.
  if (!ok) {
    words.Clear();
    phrases.Clear();
  }
  return ok;
}

std::string EncodeZidadUvudCache(const TWordList& words, const TWordList& phrases) {
  std::string data;
  auto appendList = [&](const TWordList& list) {
    data += JoinLines(list);
    data.push_back('\0');
    for (const TWordList::TItem& item : list.Items) AppendLittleEndian(data, static_cast<uint32_t>(item.Value));
  };
  appendList(words);
  // The stored text size includes the zero byte, which DecodeList expects as the last byte of the
  // part.
  const uint32_t wordsText = static_cast<uint32_t>(JoinLines(words).size() + 1);
  appendList(phrases);
  const uint32_t phrasesText = static_cast<uint32_t>(JoinLines(phrases).size() + 1);
  std::string out;
  AppendLittleEndian(out, kZidadUvudCacheSignature);
  AppendLittleEndian(out, wordsText);
  AppendLittleEndian(out, static_cast<uint32_t>(4 * words.Count()));
  AppendLittleEndian(out, phrasesText);
  AppendLittleEndian(out, static_cast<uint32_t>(4 * phrases.Count()));
  // The buffer gets the worst-case size first; compress2 then sets size to the bytes really used,
  // and the string is cut to it.
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  std::string compressed(size, '\0');
  compress2(reinterpret_cast<Bytef*>(compressed.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
            static_cast<uLong>(data.size()), 6);
  compressed.resize(size);
  return out + compressed;
}

TLoadZidadUvudThread::TLoadZidadUvudThread(TSpellchecker& spellchecker, std::string bytes)
    : FSpellchecker(spellchecker), FBytes(std::move(bytes)) {}

// Destroying a std::thread that is still joinable would end the program.
TLoadZidadUvudThread::~TLoadZidadUvudThread() { Join(); }

void TLoadZidadUvudThread::Start() { FThread = std::thread([this] { Execute(); }); }

void TLoadZidadUvudThread::Join() {
  if (FThread.joinable()) FThread.join();
}

void TLoadZidadUvudThread::Execute() {
  // Whatever happens below, the hand-over is cleared, or every waiter would wait for ever.
  struct TClearLoader {
    TSpellchecker& Spellchecker;
    // This object is declared before the local lists, so its destructor runs last on every way
    // out. The release order lets a thread that reads the null with acquire see the filled lists.
    ~TClearLoader() { Spellchecker.ZidadUvudLoader.store(nullptr, std::memory_order_release); }
  } clear{FSpellchecker};
  TWordList words(FSpellchecker.ZidadUvudWords.Compare, FSpellchecker.ZidadUvudWords.Language);
  TWordList phrases(FSpellchecker.ZidadUvudPhrases.Compare, FSpellchecker.ZidadUvudPhrases.Language);
  try {
    if (DecodeZidadUvudCache(FBytes, words, phrases)) {
      // Just the items move over; the spellchecker's lists keep their own comparison and language.
      FSpellchecker.ZidadUvudWords.Items = std::move(words.Items);
      FSpellchecker.ZidadUvudPhrases.Items = std::move(phrases.Items);
    }
  } catch (...) {
    // Out of memory: the lists stay empty.
  }
  FBytes.clear();
}

// An earlier load is joined first, so two loaders do not fill the same lists. A file that is
// missing, too short or too large leaves the lists as they are.
void TSpellchecker::StartZidadUvudLoader() {
  WaitForZidadUvudLoad();
  std::error_code error;
  const uintmax_t size = std::filesystem::file_size(ZidadUvudCacheFileName, error);
  if (error || size <= static_cast<uintmax_t>(kZidadUvudCacheHeaderSize) || size > kMaxCacheFileSize) return;
  std::ifstream in(ZidadUvudCacheFileName, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  TZidadUvudCacheHeader header;
  if (!ReadZidadUvudCacheHeader(bytes, header)) return;
  FLoaderThread = std::make_unique<TLoadZidadUvudThread>(*this, std::move(bytes));
  // The pointer is set before the thread starts. Set afterwards, it could overwrite the null of a
  // loader that had already finished, and the load would seem to go on for ever.
  ZidadUvudLoader.store(FLoaderThread.get(), std::memory_order_release);
  FLoaderThread->Start();
}

// Returns at once when there is no loader, so callers may call it before each change of the lists.
// It must not run on the loader thread, which would then join itself.
void TSpellchecker::WaitForZidadUvudLoad() {
  if (!FLoaderThread) return;
  FLoaderThread->Join();
  FLoaderThread.reset();
}

void TSpellchecker::SaveZidadUvudCache() {
  if (ZidadUvudCacheFileName.empty() || ZidadUvudCacheFileName.rfind("/usr/", 0) == 0) return;
  // With a list empty no cache is started; one written before is brought up to date all the
  // same, or words the user deleted from the list would come back with it at the next start.
  std::error_code error;
  if ((ZidadUvudWords.Count() == 0 || ZidadUvudPhrases.Count() == 0) &&
      !std::filesystem::exists(ZidadUvudCacheFileName, error))
    return;
  SaveStringToFile(ZidadUvudCacheFileName, EncodeZidadUvudCache(ZidadUvudWords, ZidadUvudPhrases));
}

// A new entry starts at 0, so its count tells how often it came again. Inserting shifts the
// indexes behind it, and completions hold such indexes in their Object.
void TSpellchecker::CountZidadUvudWord(const AnsiString& entry) {
  if (entry.size() < 3) return;
  WaitForZidadUvudLoad();
  int index;
  if (ZidadUvudWords.Find(entry, index)) ++ZidadUvudWords.Items[index].Value;
  else ZidadUvudWords.Items.insert(ZidadUvudWords.Items.begin() + index, {entry, 0});
  SettingsModified = true;
}

// Unlike a word, a phrase starts at 1. This method neither waits for the loader nor marks the
// settings as modified; CollectTypedWords does both.
void TSpellchecker::CountZidadUvudPhrase(const AnsiString& phrase) {
  int index;
  if (ZidadUvudPhrases.Find(phrase, index)) ++ZidadUvudPhrases.Items[index].Value;
  else ZidadUvudPhrases.Items.insert(ZidadUvudPhrases.Items.begin() + index, {phrase, 1});
}
