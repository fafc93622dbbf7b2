// Every text for people from the command line and the rooms below the
// windows goes through this header, in the user's language: the English text
// in the source is the key into the message catalog (po/<language>.po, compiled into every program:
// data/message_catalog.h), and English is what shows when the catalog has no
// entry, the language is not one of ours, or the program never asked for
// translation (the tests).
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
// The texts of cli/ and of the rooms below the windows are collected
// (po/CMakeLists.txt).
// Only texts for people: JSON keys and values, addresses, option names and
// machine-readable names stay as they are. A new text is picked up by the
// catalog check (ctest -L language), which names every text po/zh_CN.po does
// not translate yet.
#ifndef ARTICLECHECK_DATA_TRANSLATION_H_
#define ARTICLECHECK_DATA_TRANSLATION_H_

#include <string>

namespace articlecheck {

// The languages of the messages: English, the texts of the source, and
// those po/ holds a catalog for.
enum class Language {
  kEnglish,
  kSimplifiedChinese,  // po/zh_CN.po
};

// Turns translation on for the command-line tool, in the language the user
// asks for (data/language_choice.h): the one of the locale variables
// LANGUAGE, LC_ALL, LC_MESSAGES and LANG; when none of them is set, on
// Windows the user's interface language (a Simplified Chinese one gives
// Chinese), elsewhere English. On POSIX systems the texts of the C
// library (strerror) follow the locale too, in UTF-8 whatever the locale's
// character set, like everything else the tool writes; the character classes,
// numbers and the rest keep the C rules the parsers and the JSON output rely
// on. Call once, first thing in main, before any other thread starts. Until
// then every text stays English.
void SetUpTranslation();

// Turns translation on in `language`, whatever the environment says: the
// windows, whose own texts are Chinese, call it with kSimplifiedChinese so
// that the texts they show from below app/ (settings errors, failure
// messages) are Chinese too. Changes nothing else of the process. A later
// call changes the language of the texts translated after it; those handed
// out before stay valid.
void SetUpTranslation(Language language);

// The translation of `english`, or `english` itself. The result lives as long
// as the process (or as `english`, when it is `english`). Any thread may call.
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
