#pragma once
// The S-record detector as it was first written: one walk over every
// character of the text, each checksum worked out a digit pair at a time.
// Kept as the measure of the detector's verdicts: the quicker one must give
// the same on every text.
#include <cstddef>
#include <string_view>

#include "buffer/hex_text.h"

namespace quenlet::testing {

inline bool WalkedMotorolaVerdict(std::string_view text) {
  bool seen = false;
  const size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    char c = text[i];
    if (c != '%' && c != 'S') {
      ++i;
      continue;
    }
    if (c == '%') ++i;
    if (i + 1 >= n || text[i] != 'S') return false;
    const char t = text[i + 1];
    if (!(t == '0' || t == '1' || t == '2' || t == '3' || t == '5' || t == '7' || t == '8' ||
          t == '9')) {
      return false;
    }
    const int count = HexPairAt(text, i + 2);
    if (count < 0) return false;
    if (count >= 1 && t >= '1' && t <= '3') {
      unsigned sum = static_cast<unsigned>(count);
      for (int k = 0; k + 1 < count; ++k) {
        const int v = HexPairAt(text, i + 4 + 2 * static_cast<size_t>(k));
        if (v < 0) return false;
        sum += static_cast<unsigned>(v);
      }
      const int cc = HexPairAt(text, i + 4 + 2 * static_cast<size_t>(count - 1));
      if (cc < 0) return false;
      if (cc != 0) seen = true;
      if (static_cast<uint8_t>(~sum) != cc) return false;
    }
    i += 2;
  }
  return seen;
}

}  // namespace quenlet::testing
