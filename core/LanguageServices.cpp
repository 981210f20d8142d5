/*
 * Keeps one process-wide pointer to the language services; it is never null, so callers can use
 * the reference without a test.
 */
#include "core/LanguageServices.h"

namespace {

class TNoLanguageServices : public ILanguageServices {
public:
  uint32_t AutocorrectFlags(uint32_t) override { return 0; }
};

TNoLanguageServices gNoLanguageServices;
ILanguageServices* gLanguageServices = &gNoLanguageServices;

}  // namespace

// The pointer is borrowed: the object must outlive its registration.
void SetLanguageServices(ILanguageServices* services) { gLanguageServices = services ? services : &gNoLanguageServices; }
ILanguageServices& LanguageServices() { return *gLanguageServices; }
