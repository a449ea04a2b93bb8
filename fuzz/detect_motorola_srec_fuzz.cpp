// The Motorola S-record detector on arbitrary text: its verdict is the one of
// the walk over every character, and its reader reads what it accepts.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "buffer/motorola_srec.h"
#include "fuzz_support.h"
#include "tests/support/walked_motorola_detector.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  quenlet::fuzz::Check(
      quenlet::DetectMotorolaHex(text) == quenlet::testing::WalkedMotorolaVerdict(text),
      "the detector gives the walk's verdict");
  return quenlet::fuzz::DetectThenRead(data, size, quenlet::DetectMotorolaHex,
                                       quenlet::ReadMotorolaS);
}
