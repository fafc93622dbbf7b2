// Windows builds carry no message catalogs: every text is English.
#include "data/translation.h"

namespace articlecheck {

void SetUpTranslation() {}

const char* Translate(const char* english) { return english; }

const char* TranslatePlural(const char* singular, const char* plural, unsigned long count) {
  return count == 1 ? singular : plural;
}

}  // namespace articlecheck
