// The update-information file and "Update.log" come from outside (the update server, the
// shared folders an installation wrote): whatever they hold, reading them, checking the
// signature, collecting the news and the addresses they name must neither crash nor loop, and
// every address made from them stays an https address on the update server.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "shell/desktop/UpdateCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const TUpdateInfo info = ParseUpdateInfo(text);
  if (info.Releases.size() > static_cast<size_t>(kMaxUpdateReleases)) __builtin_trap();
  const TUpdateNews news = CollectUpdateNews(info, VersionToNumber(kProgramVersion), [](int year, int month, int day) {
    return std::to_string(year) + "-" + std::to_string(month) + "-" + std::to_string(day);
  });
  if (news.Any && news.Text.empty()) __builtin_trap();
  BetaOffered(info, VersionToNumber(kProgramVersion));
  const std::string host = "update.example.org";
  for (const std::string& value : {info.UpdateUrl, info.BetaUrl}) {
    const std::string address = UpdateServerAddress(value, host);
    if (!address.empty() && address.rfind("https://" + host + "/", 0) != 0) __builtin_trap();
  }
  // The last 64 bytes as a signature of the rest.
  if (size > kEd25519SignatureSize)
    UpdateInfoSigned(text.substr(0, size - kEd25519SignatureSize), text.substr(size - kEd25519SignatureSize),
                     MakersUpdateServer().PublicKey);
  for (const TUpdateLogBlock& block : ParseUpdateLog(text))
    for (const std::string& path : block.Paths)
      if (path.empty()) __builtin_trap();
  return 0;
}
