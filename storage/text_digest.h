// TextDigest: a short fingerprint of a text, used where the text itself must
// not be kept (the memory of earlier checks keeps the digests of the checked
// sentences, never the sentences).
#ifndef ARTICLECHECK_STORAGE_TEXT_DIGEST_H_
#define ARTICLECHECK_STORAGE_TEXT_DIGEST_H_

#include <array>
#include <initializer_list>
#include <string_view>

namespace articlecheck {

// The first 16 bytes of the SHA-256 of the bytes: two different texts share a
// digest with a chance that no real number of checks comes near.
using TextDigest = std::array<unsigned char, 16>;

TextDigest DigestOf(std::string_view bytes);

// The digest of several texts as one, each preceded by its length, so that no
// split of the same bytes into other parts gives the same digest.
TextDigest DigestOfParts(std::initializer_list<std::string_view> parts);

}  // namespace articlecheck

#endif  // ARTICLECHECK_STORAGE_TEXT_DIGEST_H_
