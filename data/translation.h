// Every text articlecheck-cli shows a person goes through this header, in the
// user's language: the English text in the source is the key into the
// message catalog (po/<language>.po), and English is what shows when the
// catalog has no entry, the language is not one of ours, or the program never
// asked for translation (the window, whose texts are the system's own, and
// the tests).
//
//   _("cannot start the check")            a text, translated where it is used
//   Format(_("%s: not found"), path)       a text with values: printf rules,
//                                          checked by the compiler against
//                                          the English and by msgfmt against
//                                          each translation
//   P_("%d article", "%d articles", n)     a text whose wording follows a count
//   N_("...")                              marks a text kept in a table; the
//                                          table's user passes it through _()
//
// The texts of cli/, engine/, web/ and data/ are collected (po/CMakeLists.txt).
// Only texts for people: JSON keys and values, addresses, option names and
// machine-readable names stay as they are. A new text is picked up by the
// catalog check (ctest -L language), which names every text po/zh_CN.po does
// not translate yet.
#ifndef ARTICLECHECK_DATA_TRANSLATION_H_
#define ARTICLECHECK_DATA_TRANSLATION_H_

#include <string>

namespace articlecheck {

// Turns translation on: chooses the message language from the environment
// (LANGUAGE, LC_ALL, LC_MESSAGES, LANG) and finds the catalogs. Call once,
// first thing in main, before any other thread starts. Translated texts are
// UTF-8 whatever the locale's character set, like everything else the
// command-line tool writes. Until then every text stays English.
void SetUpTranslation();

// The translation of `english`, or `english` itself. The result lives as long
// as the process. Any thread may call.
[[gnu::format_arg(1)]] const char* Translate(const char* english);

// The translation of the form of `singular`/`plural` that fits `count`.
[[gnu::format_arg(1)]] [[gnu::format_arg(2)]] const char* TranslatePlural(const char* singular,
                                                                          const char* plural,
                                                                          unsigned long count);

[[gnu::format_arg(1)]] inline const char* _(const char* english) { return Translate(english); }

[[gnu::format_arg(1)]] [[gnu::format_arg(2)]] inline const char* P_(const char* singular,
                                                                    const char* plural,
                                                                    unsigned long count) {
  return TranslatePlural(singular, plural, count);
}

[[gnu::format_arg(1)]] constexpr const char* N_(const char* english) { return english; }

// printf into a std::string.
[[gnu::format(printf, 1, 2)]] std::string Format(const char* format, ...);

}  // namespace articlecheck

#endif  // ARTICLECHECK_DATA_TRANSLATION_H_
