// The characters of Windows-31J's two-byte pairs, a table made from Qt's
// converter (tools/make_windows31j_table.cpp).
#pragma once

namespace quilo {

inline constexpr int kWindows31jLeads = 60;    // 0x81-0x9F and 0xE0-0xFC
inline constexpr int kWindows31jTrails = 188;  // 0x40-0x7E and 0x80-0xFC

// The bytes that begin a two-byte pair, and those that end one.
constexpr bool windows31j_lead(int b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
constexpr bool windows31j_trail(int b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

// Indexed by windows31j_pair_index(); U+FFFD where the pair is no character.
extern const char16_t kWindows31jPairs[kWindows31jLeads * kWindows31jTrails];

// The place of a lead and a trail byte in the table; both must be valid.
constexpr int windows31j_pair_index(unsigned char lead, unsigned char trail) {
  const int row = lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + 31;
  const int column = trail <= 0x7E ? trail - 0x40 : trail - 0x80 + 63;
  return row * kWindows31jTrails + column;
}

}  // namespace quilo
