/*
 * Builds the three GBK lookup tables once, from the compiled-in pair table and exception list, and
 * hands out a read-only view of them. The single-byte meanings come first and seed the one-byte
 * forms. Every lead/trail pair is then walked in byte order, recording each pair's character and
 * the first pair seen as that character's form. Listed exceptions then overwrite chosen forms.
 */
#include "data/gbk_table.h"

#include <memory>

namespace articlecheck {
namespace {

#include "data/gbk_table.inc"

constexpr int kFirstLead = 0x81, kLastLead = 0xFE, kFirstTrail = 0x40, kLastTrail = 0xFE;
constexpr int kRow = kLastTrail - kFirstTrail + 1;
// The pair table must hold one row of 191 trail bytes for each of the 126 lead bytes.
static_assert(sizeof kGbkPairs / sizeof kGbkPairs[0] == (kLastLead - kFirstLead + 1) * kRow);

struct Storage {
  std::unique_ptr<std::uint16_t[]> form{new std::uint16_t[0x10000]()};
  std::uint32_t single[256];
  std::unique_ptr<std::uint16_t[]> pair{new std::uint16_t[0x10000]()};
  GbkTables view;
};

Storage* Build() {
  auto* s = new Storage;
  for (int b = 0; b < 256; ++b) {
    s->single[b] = b < 0x80                            ? static_cast<std::uint32_t>(b)
                   : b == 0x80                         ? 0x20AC
                   : b >= kFirstLead && b <= kLastLead ? kGbkLead
                                                       : kGbkInvalid;
    // Bytes up to 0x80 are their own form: code 0x41 gets the form 0x41, and the euro 0x20AC gets
    // the form 0x80.
    if (b <= 0x80) s->form[s->single[b]] = static_cast<std::uint16_t>(b);
  }
  // The first pair in byte order that decodes to a character is its form,
  // unless the exceptions say otherwise.
  for (int lead = kFirstLead; lead <= kLastLead; ++lead) {
    for (int trail = kFirstTrail; trail <= kLastTrail; ++trail) {
      const std::uint16_t code = kGbkPairs[(lead - kFirstLead) * kRow + trail - kFirstTrail];
      if (code == 0) continue;
      s->pair[lead << 8 | trail] = code;
      if (s->form[code] == 0) s->form[code] = static_cast<std::uint16_t>(lead << 8 | trail);
    }
  }
  for (const auto& [code, form] : kGbkEncodeExceptions) {
    if (code != 0) s->form[code] = static_cast<std::uint16_t>(form);
  }
  s->view = GbkTables{s->form.get(), s->single, s->pair.get()};
  return s;
}

}  // namespace

const GbkTables& GetGbkTables() {
  // The function-local static is built exactly once, even when several threads make the first call
  // together.
  static const Storage* storage = Build();  // never destroyed: conversions may run at exit
  return storage->view;
}

}  // namespace articlecheck
