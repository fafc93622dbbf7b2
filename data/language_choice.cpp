#include "data/language_choice.h"

#include <cstdlib>

namespace articlecheck {
namespace {

// "zh_CN.UTF-8@modifier" -> "zh_CN".
std::string_view LanguageAndTerritory(std::string_view name) {
  return name.substr(0, name.find_first_of(".@"));
}

bool IsCLocale(std::string_view name) {
  const std::string_view base = LanguageAndTerritory(name);
  return base == "C" || base == "POSIX";
}

// The language of one locale name, nullopt for one we have no catalog for.
std::optional<Language> LanguageOfName(std::string_view name) {
  const std::string_view base = LanguageAndTerritory(name);
  if (base == "zh_CN" || base == "zh_SG") return Language::kSimplifiedChinese;
  // English is the language of the texts themselves: asking for it first
  // means English, not "the next language of the list".
  if (base == "en" || base.starts_with("en_") || IsCLocale(name)) return Language::kEnglish;
  return std::nullopt;
}

std::string_view Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string_view(value) : std::string_view();
}

}  // namespace

std::optional<Language> LanguageFromLocaleVariables(const LocaleVariables& variables) {
  std::string_view locale = variables.lc_all;
  if (locale.empty()) locale = variables.lc_messages;
  if (locale.empty()) locale = variables.lang;
  if (locale.empty()) return std::nullopt;
  if (IsCLocale(locale)) return Language::kEnglish;
  std::string_view preferences = variables.language;
  while (!preferences.empty()) {
    const std::size_t colon = preferences.find(':');
    const std::string_view entry = preferences.substr(0, colon);
    preferences =
        colon == std::string_view::npos ? std::string_view() : preferences.substr(colon + 1);
    if (entry.empty()) continue;
    if (const std::optional<Language> language = LanguageOfName(entry)) return language;
  }
  return LanguageOfName(locale).value_or(Language::kEnglish);
}

LocaleVariables ProcessLocaleVariables() {
  return {Variable("LANGUAGE"), Variable("LC_ALL"), Variable("LC_MESSAGES"), Variable("LANG")};
}

Language LanguageFromWindowsUiLanguage(std::uint16_t language_id) {
  // A LANGID: the primary language in the low 10 bits, the sublanguage
  // above (the values of winnt.h, which this file does not include).
  constexpr std::uint16_t kChinese = 0x04;
  constexpr std::uint16_t kSimplified = 0x00;  // zh-Hans, no country
  constexpr std::uint16_t kPeoplesRepublic = 0x02;
  constexpr std::uint16_t kSingapore = 0x04;
  const std::uint16_t primary = language_id & 0x3FF;
  const std::uint16_t sub = language_id >> 10;
  if (primary == kChinese && (sub == kSimplified || sub == kPeoplesRepublic || sub == kSingapore)) {
    return Language::kSimplifiedChinese;
  }
  return Language::kEnglish;
}

}  // namespace articlecheck
