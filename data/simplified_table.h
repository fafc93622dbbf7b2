// Traditional-to-simplified folding of single GBK characters, the same in
// every build: one table generated from OpenCC's t2s conversion
// (tools/simplified_table) and compiled in.
//
// Built on first use and then only read; any thread may call.
#ifndef ARTICLECHECK_DATA_SIMPLIFIED_TABLE_H_
#define ARTICLECHECK_DATA_SIMPLIFIED_TABLE_H_

#include <cstdint>

namespace articlecheck {

// The GBK form (lead << 8 | trail) of the simplified character of the
// two-byte character `form`; `form` itself when it has none, is already
// simplified, or is not a two-byte form (below 0x8140).
std::uint16_t SimplifiedForm(std::uint16_t form);

}  // namespace articlecheck

#endif  // ARTICLECHECK_DATA_SIMPLIFIED_TABLE_H_
