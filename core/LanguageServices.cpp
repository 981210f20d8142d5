#include "core/LanguageServices.h"

namespace {

class TNoLanguageServices : public ILanguageServices {
public:
  uint32_t AutocorrectFlags(uint32_t) override { return 0; }
};

TNoLanguageServices gDefaults;
ILanguageServices* gServices = &gDefaults;

}  // namespace

void SetLanguageServices(ILanguageServices* services) { gServices = services ? services : &gDefaults; }
ILanguageServices& LanguageServices() { return *gServices; }
