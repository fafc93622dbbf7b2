// Messages through glibc's gettext, from the catalog of the text domain
// ARTICLECHECK_TEXT_DOMAIN.
#include <libintl.h>

#include <atomic>
#include <clocale>
#include <filesystem>
#include <string>
#include <system_error>

#include "data/translation.h"

namespace articlecheck {
namespace {

std::atomic<bool> translating{false};

// The catalogs installed with this very program: a copy installed under any
// prefix, or run from the build tree, finds its own rather than those of
// another installation.
std::string CatalogDir() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) {
    const std::filesystem::path beside =
        (program.parent_path() / ARTICLECHECK_CATALOG_DIR_FROM_BIN).lexically_normal();
    if (std::filesystem::is_directory(beside, error)) return beside.string();
  }
  return ARTICLECHECK_CATALOG_DIR;
}

}  // namespace

void SetUpTranslation() {
  // Only the language of messages follows the user. Character classes stay
  // those of C, with UTF-8 as the character set so that texts from the C
  // library (strerror) arrive readable; numbers and the rest keep the C rules
  // the parsers and the JSON output rely on.
  std::setlocale(LC_MESSAGES, "");
  if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) std::setlocale(LC_CTYPE, "C");
  const std::string dir = CatalogDir();
  bindtextdomain(ARTICLECHECK_TEXT_DOMAIN, dir.c_str());
  bind_textdomain_codeset(ARTICLECHECK_TEXT_DOMAIN, "UTF-8");
  translating.store(true, std::memory_order_release);
}

const char* Translate(const char* english) {
  if (!translating.load(std::memory_order_acquire)) return english;
  return dgettext(ARTICLECHECK_TEXT_DOMAIN, english);
}

const char* TranslatePlural(const char* singular, const char* plural, unsigned long count) {
  if (!translating.load(std::memory_order_acquire)) return count == 1 ? singular : plural;
  return dngettext(ARTICLECHECK_TEXT_DOMAIN, singular, plural, count);
}

}  // namespace articlecheck
