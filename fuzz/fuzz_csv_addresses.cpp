// CSV files come from other programs' exports: loading, every preselection, the template's
// layout, a drag and drop and the addresses built must end cleanly whatever the bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "dialogs/CsvAddressImport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  // The first byte chooses the stored template tried, the rest is the file.
  const std::string stored(1, static_cast<char>('0' + data[0] % 8));
  TImportCSVModel model;
  if (!model.Load(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1))) return 0;
  model.Preselect(model.Columns.empty() ? std::string() : model.Columns[0], stored);
  std::vector<bool> ticked = model.Ticked();
  for (size_t i = 0; i < ticked.size(); i += 1 + data[1] % 3) ticked[i] = true;
  model.SetTicked(ticked);
  model.BuildLayout([](const std::string& text) { return static_cast<int32_t>(text.size() % 400); }, 16);
  (void)model.Sample();
  if (!model.Chosen.empty()) {
    model.DragOver(data[1], data[0] % 140);
    model.Drop(data[0] % static_cast<int32_t>(model.Chosen.size()));
  }
  (void)model.Result();
  return 0;
}
