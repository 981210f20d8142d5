#include "platform/ui/QtAudioOut.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

namespace {

// Where the module is looked for: beside the program, then where the build put it.
std::vector<std::string> ModuleFiles() {
  std::vector<std::string> files;
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) files.push_back((self.parent_path() / "quillora_audio.so").string());
#ifdef QUILLORA_AUDIO_MODULE
  files.emplace_back(QUILLORA_AUDIO_MODULE);
#endif
  return files;
}

}  // namespace

TQtAudioOut::TQtAudioOut() = default;

TQtAudioOut::~TQtAudioOut() = default;

bool TQtAudioOut::LoadSink(std::string* error) {
  if (!FLoadTried) {
    FLoadTried = true;
    FLoadError = "no sound module";
    for (const std::string& file : ModuleFiles()) {
      if (!std::filesystem::exists(file)) continue;
      // The module stays loaded for the rest of the process, as Qt's own plug-ins do.
      void* module = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
      if (!module) {
        const char* why = dlerror();
        FLoadError = why ? why : file;
        continue;
      }
      const auto make = reinterpret_cast<TMakeAudioSinkOut>(dlsym(module, kMakeAudioSinkOutName));
      if (make) FSink.reset(make());
      if (FSink) break;
      FLoadError = file + ": no sound sink";
    }
    if (FSink) {
      FLoadError.clear();
    } else {
      std::fprintf(stderr, "Quillora plays no sounds: %s\n", FLoadError.c_str());
    }
  }
  if (error) *error = FLoadError;
  return FSink != nullptr;
}

bool TQtAudioOut::Start(IAudioSource& source) { return LoadSink() && FSink->Start(source); }
