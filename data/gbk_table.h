// The GBK (code page 936) mapping of every build of the program, on every
// platform: one table, generated from the C library's iconv "CP936"
// converter (tools/gbk_table) and compiled in, so that a text converts to the
// same bytes wherever the program runs.
//
// Bytes 0x00..0x7F are ASCII and 0x80 the euro sign; 0x81..0xFE begin a pair
// with a trail byte 0x40..0xFE; 0xFF is never valid. The user-defined areas
// of GBK (0xAAA1..0xAFFE, 0xF8A1..0xFEFE, 0xA140..0xA7A0), which some systems
// map to private-use characters, are not valid here, and private-use
// characters have no GBK form.
//
// The tables are built on first use and then only read; any thread may call.
#ifndef ARTICLECHECK_DATA_GBK_TABLE_H_
#define ARTICLECHECK_DATA_GBK_TABLE_H_

#include <cstdint>

namespace articlecheck {

struct GbkTables {
  // 65536 entries, one per BMP character: below 0x100 a one-byte form, from
  // 0x8140 up lead << 8 | trail, 0 when GBK lacks the character.
  const std::uint16_t* form;
  // 256 entries, one per byte on its own: a character, kGbkLead (the first
  // byte of a pair) or kGbkInvalid.
  const std::uint32_t* single;
  // 65536 entries, index lead << 8 | trail: the character of the pair, 0
  // when the pair is not valid.
  const std::uint16_t* pair;
};

inline constexpr std::uint32_t kGbkLead = 0xFFFFFFFF;
inline constexpr std::uint32_t kGbkInvalid = 0xFFFFFFFE;

const GbkTables& GetGbkTables();

}  // namespace articlecheck

#endif  // ARTICLECHECK_DATA_GBK_TABLE_H_
