// Sound schemes come from outside: whatever the file holds, opening it as a data plugin, walking
// its nested elements, loading it as a scheme and inflating and playing its sounds must neither
// crash, nor loop, nor read outside what was read from the file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/Messages.h"
#include "core/ScriptedMessagePresenter.h"
#include "platform/SoundMixer.h"
#include "shell/sounds/DataPlugin.h"
#include "shell/sounds/SoundEvents.h"
#include "shell/sounds/SoundScheme.h"

namespace {

void WalkElements(const TDPElementList& list) {
  for (const TDPElement& element : list.Items()) {
    if (element.DataSize() < 4096) element.ReadAsString();
    try {
      const TDPElementList inner(element);
      WalkElements(inner);
    } catch (const EDataPluginError&) {
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TScriptedMessagePresenter presenter;
  static const std::string file = [] {
    char name[] = "/tmp/fuzz_sound_scheme_XXXXXX";
    const int fd = mkstemp(name);
    if (fd >= 0) close(fd);
    SetMessagePresenter(&presenter);
    return std::string(name);
  }();
  presenter.Shown.clear();
  if (FILE* out = std::fopen(file.c_str(), "wb")) {
    std::fwrite(data, 1, size, out);
    std::fclose(out);
  }
  {
    TDataPlugin plugin;
    if (plugin.Open(file, 0x12345678u) || plugin.Open(file, kSoundSchemeSignature)) WalkElements(*plugin.Elements());
  }
  TSoundScheme scheme(file);
  TSoundMixer mixer;
  for (const TEventName& event : EventNames) {
    if (const std::vector<uint8_t>* image = scheme.GetWave(event.Id)) {
      mixer.Start(event.Id, image->data(), image->size(), 0, true);
      int16_t block[480 * 2];
      mixer.Mix(block, 480);
      mixer.Clear();
    }
  }
  return 0;
}
