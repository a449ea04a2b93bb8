/*
 * Stores the programmer's 256-byte option block through StoreOptionBlock. The block is either the
 * InfoBlock the caller already read or one read fresh from the unit.
 */
#include "programmer/option_page_reads.h"

#include "device/option_block.h"
#include "device/option_page_file.h"
#include "programmer/operation_frame.h"
#include "state/operation_messages.h"

namespace quenlet {

void OptionPageReads::Unpack(const std::array<uint8_t, 256>& block) {
  StoreOptionBlock(block, OptionPageFilePath(paths_, ctx_.device.OptionPageIni),
                   OptionValuesPath(paths_));
}

void OptionPageReads::StoreUserPageValues() {
  Unpack(ctx_.state.InfoBlock);
}

const char* OptionPageReads::ReadUserPageFromDevice() {
  if (!SendRequest(ctx_.link.transport, request::kAreaRead, area::kOptions, area::kOptionsSize)) {
    return op_text::kInfoReadRequestFail;
  }
  OptionBlock block{};
  if (!ReadBulk(ctx_, block)) return op_text::kOptionBlockFail;
  // ProtectBlock and the files change only after both the request and the bulk read have
  // succeeded. A later protect writes ProtectBlock back to the unit.
  ClearErasedOptionWords(block);
  ctx_.state.ProtectBlock = block;
  Unpack(block);
  return nullptr;
}

}  // namespace quenlet
