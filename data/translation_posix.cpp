// The command-line tool's language on Linux and other POSIX systems: the
// locale variables, else English.
#include <clocale>

#include "data/language_choice.h"
#include "data/translation.h"

namespace articlecheck {

void SetUpTranslation() {
  // The C library's own texts (strerror) follow the locale's language too,
  // and arrive in UTF-8; the character classes, numbers and the rest keep
  // the C rules.
  std::setlocale(LC_MESSAGES, "");
  if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) std::setlocale(LC_CTYPE, "C");
  SetUpTranslation(
      LanguageFromLocaleVariables(ProcessLocaleVariables()).value_or(Language::kEnglish));
}

}  // namespace articlecheck
