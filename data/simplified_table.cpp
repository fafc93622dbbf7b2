#include "data/simplified_table.h"

#include <vector>

namespace articlecheck {
namespace {

#include "data/simplified_table.inc"

// A full index (128 KB) rather than a search of the 2841 rows: the
// normaliser asks once per character of every page.
const std::vector<std::uint16_t>& Index() {
  static const std::vector<std::uint16_t> index = [] {
    std::vector<std::uint16_t> out(0x10000);
    for (unsigned i = 0; i < out.size(); ++i) out[i] = static_cast<std::uint16_t>(i);
    for (const auto& row : kSimplifiedPairs) out[row[0]] = row[1];
    return out;
  }();
  return index;
}

}  // namespace

std::uint16_t SimplifiedForm(std::uint16_t form) { return Index()[form]; }

}  // namespace articlecheck
