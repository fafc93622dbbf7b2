/*
 * Turns GBK text into the folded units the reworded comparison works on. FoldText walks the bytes
 * one character at a time, maps each two-byte pair to Unicode through the GBK table, and lets
 * FoldPair choose the unit or drop the character. It records each kept unit's byte span in the
 * source. FoldedBytes writes the units back out as bytes.
 */
#include "check/reworded_text.h"

#include <string>

#include "data/gbk_table.h"
#include "data/simplified_table.h"

namespace articlecheck {
namespace {

// The unit a two-byte character of Unicode `code` and GBK form `form`
// folds to, or 0 when it is dropped.
std::uint16_t FoldPair(std::uint32_t code, std::uint16_t form) {
  // Full-width digits become ASCII digits: 0xFF15 - 0xFF10 + '0' gives '5'.
  if (code >= 0xFF10 && code <= 0xFF19) return static_cast<std::uint16_t>(code - 0xFF10 + '0');
  // Full-width capitals and small letters both fold to ASCII lower case.
  if (code >= 0xFF21 && code <= 0xFF3A) return static_cast<std::uint16_t>(code - 0xFF21 + 'a');
  if (code >= 0xFF41 && code <= 0xFF5A) return static_cast<std::uint16_t>(code - 0xFF41 + 'a');
  const bool ideograph = (code >= 0x3400 && code <= 0x4DBF) || (code >= 0x4E00 && code <= 0x9FFF) ||
                         (code >= 0xF900 && code <= 0xFAFF) || code == 0x3007;
  // The simplified form is looked up by the GBK form, not the Unicode code.
  if (ideograph) return SimplifiedForm(form);
  // The multiplication and division signs and the kana middle dot (0x30FB) fall inside these
  // ranges but are dropped.
  const bool letter = (code >= 0x00C0 && code <= 0x024F && code != 0xD7 && code != 0xF7) ||
                      (code >= 0x0370 && code <= 0x04FF) ||
                      (code >= 0x3041 && code <= 0x30FF && code != 0x30FB) ||
                      (code >= 0x3105 && code <= 0x312F);
  return letter ? form : 0;
}

}  // namespace

FoldedText FoldText(std::string_view text) {
  const GbkTables& gbk = GetGbkTables();
  FoldedText out;
  // Chinese prose keeps about one unit per two bytes.
  out.units.reserve(text.size() / 2 + 8);
  out.starts.reserve(text.size() / 2 + 8);
  out.ends.reserve(text.size() / 2 + 8);
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const int size = static_cast<int>(text.size());
  for (int i = 0; i < size;) {
    const unsigned char b = bytes[i];
    std::uint16_t unit = 0;
    int width = 1;
    // Only ASCII digits and letters are kept, with capitals lowered.
    if (b < 0x80) {
      if (b >= '0' && b <= '9') unit = b;
      if (b >= 'a' && b <= 'z') unit = b;
      if (b >= 'A' && b <= 'Z') unit = static_cast<std::uint16_t>(b - 'A' + 'a');
    } else if (i + 1 < size) {
      width = 2;
      const auto form = static_cast<std::uint16_t>(b << 8 | bytes[i + 1]);
      // A value of 0 in the table means GBK holds no character for this pair.
      const std::uint32_t code = gbk.pair[form];
      if (code != 0) unit = FoldPair(code, form);
    }
    if (unit != 0) {
      out.units.push_back(unit);
      // Pushed together with the unit, so units, starts and ends stay the same length.
      out.starts.push_back(i);
      out.ends.push_back(i + width);
    }
    i += width;
  }
  return out;
}

std::string FoldedBytes(const FoldedText& folded) {
  std::string out;
  out.reserve(folded.units.size() * 2);
  for (std::uint16_t unit : folded.units) {
    // A unit of 0x100 or above is a two-byte form, written lead byte first.
    if (unit >= 0x100) out += static_cast<char>(unit >> 8);
    out += static_cast<char>(unit & 0xFF);
  }
  return out;
}

}  // namespace articlecheck
