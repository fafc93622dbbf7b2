/*
 * Keeps the catalog in use in an atomic pointer and looks texts up in it, falling back to the
 * English key. SetUpTranslation stores the pointer with release order and the lookups load it with
 * acquire, so any thread sees a fully built catalog. Format measures the printf output first, then
 * writes it into a string.
 */
#include "data/translation.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

#include "data/message_catalog.h"

namespace articlecheck {
namespace {

// kZhCnCatalog: po/zh_CN.po, compiled when the program is built.
#include "catalog_zh_CN.inc"

// The catalog texts are translated with; null for English.
std::atomic<const MessageCatalog*> current_catalog{nullptr};

const MessageCatalog& SimplifiedChinese() {
  // A function-local static is built once, on first use, and C++ makes its initialization
  // thread-safe.
  static const MessageCatalog catalog(kZhCnCatalog);
  return catalog;
}

}  // namespace

void SetUpTranslation(Language language) {
  current_catalog.store(language == Language::kSimplifiedChinese ? &SimplifiedChinese() : nullptr,
                        std::memory_order_release);
}

const char* Translate(const char* english) {
  const MessageCatalog* catalog = current_catalog.load(std::memory_order_acquire);
  if (catalog == nullptr) return english;
  const char* translation = catalog->Find(english);
  return translation != nullptr ? translation : english;
}

const char* TranslatePlural(const char* singular, const char* plural, unsigned long count) {
  const MessageCatalog* catalog = current_catalog.load(std::memory_order_acquire);
  // Every catalog has one form for every count (see data/message_catalog.h).
  const char* translation = catalog != nullptr ? catalog->Find(singular) : nullptr;
  if (translation != nullptr) return translation;
  // The English fallback uses the singular only for exactly 1, so a count of 0 takes the plural.
  return count == 1 ? singular : plural;
}

std::string Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list measure;
  // vsnprintf uses up the va_list it reads, so the measuring pass reads a copy.
  va_copy(measure, args);
  const int length = std::vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  std::string out;
  // A negative length (a formatting error) or zero gives an empty string.
  if (length > 0) {
    out.resize(static_cast<std::size_t>(length));
    // size + 1 leaves room for the terminating zero that vsnprintf writes at data()[size()].
    std::vsnprintf(out.data(), out.size() + 1, format, args);
  }
  va_end(args);
  return out;
}

}  // namespace articlecheck
