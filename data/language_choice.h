// Which of the languages of data/translation.h a user asks for, from the
// locale variables of the environment or from Windows' user interface
// language. Pure rules, the same on every platform, so that both are tested
// everywhere; reading them from the system is the business of
// data/translation_<platform>.cpp.
#ifndef ARTICLECHECK_DATA_LANGUAGE_CHOICE_H_
#define ARTICLECHECK_DATA_LANGUAGE_CHOICE_H_

#include <cstdint>
#include <optional>
#include <string_view>

#include "data/translation.h"

namespace articlecheck {

// The variables that choose the language of messages; empty when unset.
struct LocaleVariables {
  std::string_view language;     // LANGUAGE: preferences, "zh_CN:en"
  std::string_view lc_all;       // LC_ALL
  std::string_view lc_messages;  // LC_MESSAGES
  std::string_view lang;         // LANG
};

// The language the variables ask for, by the rules of the C library's
// message catalogs:
//   - the locale is the first one set of LC_ALL, LC_MESSAGES, LANG;
//   - a locale C or POSIX (also C.UTF-8) is English, whatever LANGUAGE says;
//   - otherwise the entries of LANGUAGE, then the locale, are tried in turn;
//     the first one we have a catalog for decides: zh_CN or zh_SG (any
//     codeset or modifier: "zh_CN.UTF-8", "zh_CN.GB18030") is Simplified
//     Chinese, en, en_* or C is English. Others (zh_TW, zh_HK, zh, fr_FR,
//     ...) are passed over, and English is what remains.
// nullopt when no locale is set at all: the variables say nothing (LANGUAGE
// alone is not read, as without a locale the C library does not read it).
std::optional<Language> LanguageFromLocaleVariables(const LocaleVariables& variables);

// The locale variables of this process (std::getenv). The views point into
// the environment: use them before the environment changes.
LocaleVariables ProcessLocaleVariables();

// The language for Windows' user interface language `language_id` (a
// LANGID, as GetUserDefaultUILanguage() gives it): Simplified Chinese for
// Chinese of the People's Republic and of Singapore and for Simplified
// Chinese without a country (zh-Hans), English for every other one,
// Traditional Chinese included (we have no catalog for it).
Language LanguageFromWindowsUiLanguage(std::uint16_t language_id);

}  // namespace articlecheck

#endif  // ARTICLECHECK_DATA_LANGUAGE_CHOICE_H_
