// The translations compiled into the programs: a catalog built from a .po
// file keeps exactly its checked translations, the programs' Chinese
// catalog answers the texts of the sources, and the language is chosen from
// the environment or Windows' interface language by the same rules on every
// platform.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/language_choice.h"
#include "data/message_catalog.h"
#include "data/translation.h"
#include "settings/settings.h"

namespace articlecheck {
namespace {

// kFixtureCatalog: tests/unit/translation_fixture.po, compiled by the build.
#include "catalog_translation_fixture.inc"

const std::vector<unsigned char> kFixture(std::begin(kFixtureCatalog), std::end(kFixtureCatalog));

TEST(MessageCatalogTest, KeepsEveryCheckedTranslationOfThePoFile) {
  const MessageCatalog catalog(kFixtureCatalog);
  EXPECT_STREQ(catalog.Find("plain"), "平常");
  // Continued lines and escapes arrive as the bytes they stand for.
  EXPECT_STREQ(catalog.Find("two\nlines with \"quotes\", a \\ and a\ttab"),
               "两\n行，含“引号” \"quotes\"、\\ 和\t制表符");
  // A text with plural forms is found by its singular, with its one form.
  EXPECT_STREQ(catalog.Find("%d file"), "%d 个文件");
  EXPECT_EQ(catalog.size(), 3u);
  // Not translated: fuzzy, empty, obsolete, the header's empty key, the
  // plural's second text, unknown texts and texts that only share a start.
  for (const char* english : {"unchecked", "untranslated", "obsolete", "", "%d files",
                              "no such text", "plai", "plainer"}) {
    EXPECT_EQ(catalog.Find(english), nullptr) << english;
  }
}

std::uint32_t WordAt(const std::vector<unsigned char>& image, std::size_t offset) {
  return image[offset] | image[offset + 1] << 8 | image[offset + 2] << 16 |
         std::uint32_t{image[offset + 3]} << 24;
}

void SetWordAt(std::vector<unsigned char>* image, std::size_t offset, std::uint32_t word) {
  for (int i = 0; i < 4; ++i) (*image)[offset + i] = static_cast<unsigned char>(word >> (8 * i));
}

TEST(MessageCatalogTest, ReadsTheWordsInEitherByteOrder) {
  // The image as a big-endian machine's msgfmt writes it: the header's and
  // both tables' words reversed.
  std::vector<unsigned char> image = kFixture;
  const std::size_t count = WordAt(image, 8);
  std::vector<std::size_t> words = {0, 4, 8, 12, 16};
  for (std::size_t table : {WordAt(image, 12), WordAt(image, 16)}) {
    for (std::size_t i = 0; i < 2 * count; ++i) words.push_back(table + 4 * i);
  }
  for (std::size_t offset : words) {
    std::swap(image[offset], image[offset + 3]);
    std::swap(image[offset + 1], image[offset + 2]);
  }
  const MessageCatalog catalog(image);
  EXPECT_STREQ(catalog.Find("plain"), "平常");
  EXPECT_EQ(catalog.size(), 3u);
}

TEST(MessageCatalogTest, AMalformedImageGivesAnEmptyCatalog) {
  const std::size_t originals = WordAt(kFixture, 12);
  const std::size_t translations = WordAt(kFixture, 16);
  const std::size_t last = WordAt(kFixture, 8) - 1;
  struct Case {
    const char* name;
    void (*damage)(std::vector<unsigned char>* image, std::size_t originals,
                   std::size_t translations, std::size_t last);
  };
  const Case cases[] = {
      {"shorter than its header", [](std::vector<unsigned char>* image, std::size_t, std::size_t,
                                     std::size_t) { image->resize(19); }},
      {"cut in the middle", [](std::vector<unsigned char>* image, std::size_t, std::size_t,
                               std::size_t) { image->resize(image->size() / 2); }},
      {"no magic number", [](std::vector<unsigned char>* image, std::size_t, std::size_t,
                             std::size_t) { (*image)[0] ^= 0xFF; }},
      {"a later major revision", [](std::vector<unsigned char>* image, std::size_t, std::size_t,
                                    std::size_t) { SetWordAt(image, 4, 0x00010000); }},
      {"more entries than the image holds",
       [](std::vector<unsigned char>* image, std::size_t, std::size_t, std::size_t) {
         SetWordAt(image, 8, 0xFFFFFFFF);
       }},
      {"a table outside the image", [](std::vector<unsigned char>* image, std::size_t, std::size_t,
                                       std::size_t) { SetWordAt(image, 16, 0xFFFFFFF0); }},
      {"a text outside the image",
       [](std::vector<unsigned char>* image, std::size_t originals, std::size_t, std::size_t) {
         SetWordAt(image, originals + 4, 0xFFFFFFF0);
       }},
      {"a text longer than the image",
       [](std::vector<unsigned char>* image, std::size_t, std::size_t translations,
          std::size_t last) { SetWordAt(image, translations + 8 * last, 0xFFFFFFF0); }},
      {"a translation without its NUL",
       [](std::vector<unsigned char>* image, std::size_t, std::size_t translations,
          std::size_t last) {
         const std::size_t end =
             WordAt(*image, translations + 8 * last + 4) + WordAt(*image, translations + 8 * last);
         (*image)[end] = 'x';
       }},
      {"English out of order",
       [](std::vector<unsigned char>* image, std::size_t originals, std::size_t, std::size_t) {
         for (std::size_t i = 0; i < 8; ++i) {
           std::swap((*image)[originals + 8 + i], (*image)[originals + 16 + i]);
         }
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<unsigned char> image = kFixture;
    c.damage(&image, originals, translations, last);
    const MessageCatalog catalog(image);
    EXPECT_EQ(catalog.size(), 0u);
    EXPECT_EQ(catalog.Find("plain"), nullptr);
  }
}

class TranslationTest : public ::testing::Test {
 protected:
  void TearDown() override { SetUpTranslation(Language::kEnglish); }
};

TEST_F(TranslationTest, ChineseFromTheProgramsCatalogEnglishOtherwise) {
  const char* unknown = "a text no catalog holds";
  SetUpTranslation(Language::kSimplifiedChinese);
  EXPECT_STREQ(_("standard input"), "标准输入");
  EXPECT_STREQ(_("file whose one line is the search cookie list\n"
                 "(must not be readable by group or others)"),
               "存放搜索 Cookie 列表的文件，只有一行\n（不得允许同组用户或其他用户读取）");
  for (unsigned long count : {1ul, 5ul}) {
    EXPECT_STREQ(P_("%d search failed: %s", "%d searches failed: %s", count), "%d 次搜索失败：%s");
  }
  EXPECT_EQ(Translate(unknown), unknown);
  EXPECT_STREQ(P_("%d unknown text", "%d unknown texts", 1), "%d unknown text");
  EXPECT_STREQ(P_("%d unknown text", "%d unknown texts", 2), "%d unknown texts");

  SetUpTranslation(Language::kEnglish);
  EXPECT_STREQ(_("standard input"), "standard input");
  EXPECT_STREQ(P_("%d search failed: %s", "%d searches failed: %s", 1), "%d search failed: %s");
  EXPECT_STREQ(P_("%d search failed: %s", "%d searches failed: %s", 0), "%d searches failed: %s");
}

TEST_F(TranslationTest, TheWindowsLanguageReachesTheEngineTexts) {
  // What a window shows of a settings file it cannot use.
  const auto settings_error = [] {
    Settings settings;
    std::string error;
    EXPECT_FALSE(ParseSettingsText("colour = blue\n", "settings.ini", &settings, &error));
    return error;
  };
  SetUpTranslation(Language::kSimplifiedChinese);
  EXPECT_EQ(settings_error().rfind("settings.ini 第 1 行：未知的键；", 0), 0u) << settings_error();
  SetUpTranslation(Language::kEnglish);
  EXPECT_EQ(settings_error().rfind("settings.ini line 1: unknown key;", 0), 0u) << settings_error();
}

TEST(LanguageChoiceTest, FromTheLocaleVariables) {
  constexpr Language en = Language::kEnglish;
  constexpr Language zh = Language::kSimplifiedChinese;
  struct Case {
    LocaleVariables variables;  // LANGUAGE, LC_ALL, LC_MESSAGES, LANG
    std::optional<Language> expected;
  };
  const Case cases[] = {
      // Nothing said; LANGUAGE alone is not read without a locale.
      {{}, std::nullopt},
      {{"zh_CN", "", "", ""}, std::nullopt},
      {{"", "", "", "C"}, en},
      {{"", "", "", "POSIX"}, en},
      {{"", "", "", "C.UTF-8"}, en},
      {{"", "", "", "zh_CN.UTF-8"}, zh},
      {{"", "", "", "zh_CN.GB18030"}, zh},
      {{"", "", "", "zh_CN"}, zh},
      {{"", "", "", "zh_CN.UTF-8@stroke"}, zh},
      {{"", "", "", "zh_SG.UTF-8"}, zh},
      // No catalog for Traditional Chinese, nor for other languages.
      {{"", "", "", "zh_TW.UTF-8"}, en},
      {{"", "", "", "zh_HK.UTF-8"}, en},
      {{"", "", "", "zh"}, en},
      {{"", "", "", "fr_FR.UTF-8"}, en},
      {{"", "", "", "en_US.UTF-8"}, en},
      // LC_ALL, then LC_MESSAGES, then LANG.
      {{"", "C", "", "zh_CN.UTF-8"}, en},
      {{"", "", "zh_CN.UTF-8", "C"}, zh},
      {{"", "zh_CN.UTF-8", "C", "C"}, zh},
      // LANGUAGE comes first, unless the locale is C.
      {{"zh_CN", "", "", "C"}, en},
      {{"zh_CN", "", "", "C.UTF-8"}, en},
      {{"zh_CN:en", "", "", "de_DE.UTF-8"}, zh},
      {{"zh_CN", "", "", "en_US.UTF-8"}, zh},
      {{"en", "", "", "zh_CN.UTF-8"}, en},
      {{"en_GB:zh_CN", "", "", "zh_CN.UTF-8"}, en},
      // Languages without a catalog and empty entries are passed over.
      {{"fr:zh_TW:zh_CN", "", "", "de_DE.UTF-8"}, zh},
      {{"zh_TW:zh", "", "", "zh_CN.UTF-8"}, zh},
      {{"::", "", "", "zh_CN.UTF-8"}, zh},
      {{"zh_TW:fr", "", "", "de_DE.UTF-8"}, en},
  };
  for (const Case& c : cases) {
    const LocaleVariables& v = c.variables;
    SCOPED_TRACE("LANGUAGE=" + std::string(v.language) + " LC_ALL=" + std::string(v.lc_all) +
                 " LC_MESSAGES=" + std::string(v.lc_messages) + " LANG=" + std::string(v.lang));
    EXPECT_EQ(LanguageFromLocaleVariables(v), c.expected);
  }
}

TEST(LanguageChoiceTest, FromWindowsInterfaceLanguage) {
  const std::pair<std::uint16_t, Language> cases[] = {
      {0x0804, Language::kSimplifiedChinese},  // zh-CN
      {0x1004, Language::kSimplifiedChinese},  // zh-SG
      {0x0004, Language::kSimplifiedChinese},  // zh-Hans
      {0x0404, Language::kEnglish},            // zh-TW
      {0x0C04, Language::kEnglish},            // zh-HK
      {0x1404, Language::kEnglish},            // zh-MO
      {0x7C04, Language::kEnglish},            // zh-Hant
      {0x0409, Language::kEnglish},            // en-US
      {0x0411, Language::kEnglish},            // ja-JP
      {0x0000, Language::kEnglish},
  };
  for (const auto& [id, expected] : cases) {
    EXPECT_EQ(LanguageFromWindowsUiLanguage(id), expected) << std::hex << id;
  }
}

}  // namespace
}  // namespace articlecheck
