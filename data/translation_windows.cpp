// The command-line tool's language on Windows: the locale variables when a
// shell of POSIX ways sets them (and under wine), else the language of
// Windows' user interface.
#include <windows.h>

#include "data/language_choice.h"
#include "data/translation.h"

namespace articlecheck {

void SetUpTranslation() {
  if (const std::optional<Language> asked = LanguageFromLocaleVariables(ProcessLocaleVariables())) {
    SetUpTranslation(*asked);
    return;
  }
  SetUpTranslation(LanguageFromWindowsUiLanguage(GetUserDefaultUILanguage()));
}

}  // namespace articlecheck
