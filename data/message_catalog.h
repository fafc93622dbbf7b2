// MessageCatalog: the translations of one language, read from a compiled
// catalog compiled into the program (the binary format msgfmt writes from a
// po/<language>.po: every English text, sorted by its bytes, with its
// translation). cmake/embed_catalog.cmake turns a .po file into such an
// image at build time; that step keeps only checked translations (no fuzzy or
// empty one) and refuses a language with more than one plural form.
#ifndef ARTICLECHECK_DATA_MESSAGE_CATALOG_H_
#define ARTICLECHECK_DATA_MESSAGE_CATALOG_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace articlecheck {

class MessageCatalog {
 public:
  // Reads `image`, which must outlive the catalog and is never copied. An
  // image that is not a whole, well-formed catalog with its English texts in
  // order gives an empty catalog.
  explicit MessageCatalog(std::span<const unsigned char> image);

  // The translation of `english` (for a text with plural forms, its
  // singular), NUL-terminated inside the image; nullptr when the catalog
  // has none, and for "" (the catalog's header). A text with plural forms
  // gives its one form, which fits every count. Any thread may call.
  const char* Find(std::string_view english) const;

  // How many texts the catalog translates (its header not counted).
  std::size_t size() const { return count_ - first_; }

 private:
  std::uint32_t Word(std::size_t offset) const;
  // The string of entry `index` of the table at `table`; false when it lies
  // outside the image or is not NUL-terminated.
  bool Entry(std::size_t table, std::size_t index, std::string_view* text) const;
  // The English of entry `index`: up to the plural's separating NUL.
  std::string_view English(std::size_t index) const;

  std::span<const unsigned char> image_;
  bool swapped_ = false;  // the image's words are big-endian
  std::size_t count_ = 0;
  std::size_t first_ = 0;  // the first entry that is no header: 0 or 1
  std::size_t originals_ = 0;
  std::size_t translations_ = 0;
};

}  // namespace articlecheck

#endif  // ARTICLECHECK_DATA_MESSAGE_CATALOG_H_
