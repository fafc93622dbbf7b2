#include "data/message_catalog.h"

namespace articlecheck {
namespace {

constexpr std::uint32_t kMagic = 0x950412DE;
// Magic, revision, count, the two tables' offsets.
constexpr std::size_t kHeaderBytes = 20;

}  // namespace

MessageCatalog::MessageCatalog(std::span<const unsigned char> image) : image_(image) {
  if (image_.size() < kHeaderBytes) return;
  // msgfmt writes the words in the byte order of the machine it runs on.
  if (Word(0) != kMagic) {
    swapped_ = true;
    if (Word(0) != kMagic) return;
  }
  // Revisions 0.x only differ in what a reader of English alone may ignore.
  if ((Word(4) >> 16) != 0) return;
  const std::size_t count = Word(8);
  const std::size_t originals = Word(12);
  const std::size_t translations = Word(16);
  // Both tables: `count` pairs of words, inside the image.
  const std::size_t table_bytes = count * 8;
  if (count > image_.size() / 8 || originals > image_.size() - table_bytes ||
      translations > image_.size() - table_bytes) {
    return;
  }
  count_ = count;
  originals_ = originals;
  translations_ = translations;
  // Every string is checked once here, so that Find needs no checks; and
  // the English must be in order for Find's binary search.
  for (std::size_t i = 0; i < count_; ++i) {
    std::string_view original;
    std::string_view translation;
    if (!Entry(originals_, i, &original) || !Entry(translations_, i, &translation) ||
        (i > 0 && !(English(i - 1) < English(i)))) {
      count_ = 0;
      return;
    }
  }
  first_ = count_ > 0 && English(0).empty() ? 1 : 0;
}

const char* MessageCatalog::Find(std::string_view english) const {
  if (english.empty()) return nullptr;
  std::size_t low = first_;
  std::size_t high = count_;
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    const std::string_view key = English(middle);
    if (key < english) {
      low = middle + 1;
    } else if (english < key) {
      high = middle;
    } else {
      std::string_view translation;
      Entry(translations_, middle, &translation);
      return translation.data();
    }
  }
  return nullptr;
}

std::uint32_t MessageCatalog::Word(std::size_t offset) const {
  const unsigned char* b = image_.data() + offset;
  if (swapped_) {
    return std::uint32_t{b[0]} << 24 | std::uint32_t{b[1]} << 16 | std::uint32_t{b[2]} << 8 | b[3];
  }
  return std::uint32_t{b[3]} << 24 | std::uint32_t{b[2]} << 16 | std::uint32_t{b[1]} << 8 | b[0];
}

bool MessageCatalog::Entry(std::size_t table, std::size_t index, std::string_view* text) const {
  const std::size_t length = Word(table + index * 8);
  const std::size_t offset = Word(table + index * 8 + 4);
  if (offset >= image_.size() || length >= image_.size() - offset) return false;
  // The terminating NUL, which lets a translation be handed out as a C string.
  if (image_[offset + length] != 0) return false;
  *text = std::string_view(reinterpret_cast<const char*>(image_.data() + offset), length);
  return true;
}

std::string_view MessageCatalog::English(std::size_t index) const {
  std::string_view original;
  Entry(originals_, index, &original);
  // A text with plural forms is stored as "singular\0plural".
  return original.substr(0, original.find('\0'));
}

}  // namespace articlecheck
