#pragma once
// The hex readers' run loop: the usual records, sound data records one a
// line, go into the image in one tight loop that keeps the image's size at
// hand, each decoded whole in one go. The first record the loop does not
// take ends the run; the reader's careful walk reads it and, where it is
// damaged, reports it.
//
// A format gives the loop what it knows of its records:
//
//   struct Records {
//     // The record mark.
//     static constexpr char kMark;
//     // The bytes a record decodes into at most, rounded up to whole
//     // 8-byte chunks of the decoder.
//     static constexpr size_t kDecodedBytes;
//     // Whether the record at t[i] (t[i] is the mark) is one the run takes:
//     // a data record with sound digits and a right checksum, a gap after
//     // it, data within the format's addresses, and text enough after it for
//     // the decoder's whole chunks and the next line's mark. Then `record`
//     // says where its data goes and where it ends; `rec` has kDecodedBytes
//     // for the decoding.
//     bool Take(const char* t, size_t i, size_t n, uint8_t* rec, RunRecord& record) const;
//   };
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "buffer/hex_text.h"
#include "buffer/staging_image.h"

namespace quenlet {

// A data record the run takes.
struct RunRecord {
  uint64_t address = 0;  // of its first data byte in the image
  const uint8_t* data = nullptr;
  size_t length = 0;  // data bytes
  size_t end = 0;     // the text position just after the record
};

// Reads the usual records from text[i] on straight into the image while the
// format takes them and their data lies inside the image's room. Returns
// where the first record it does not take starts (i itself when that is the
// first); `line` counts the lines passed.
template <class Records>
size_t ReadRecordRun(std::string_view text, size_t i, size_t& line, const Records& records,
                     StagingImage& image, WalkProgress& walk) {
  const char* t = text.data();
  const size_t n = text.size();
  const uint64_t room = image.Capacity();
  StagingImage::Run run(image);
  uint8_t rec[Records::kDecodedBytes];
  RunRecord record;
  for (;;) {
    walk.At(i);
    // The text is asked for well ahead of the walk: waiting for it took half
    // of the reader's time. (A prefetch past the text's end is harmless.)
    __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(t) + i + 1024));
    if (!records.Take(t, i, n, rec, record) || record.address > room ||
        record.length > room - record.address) {
      return i;
    }
    if (record.length > 0) {
      uint8_t* to = run.Claim(record.address, record.length);
      // The usual lengths without a call.
      if (record.length == 16) {
        std::memcpy(to, record.data, 16);
      } else if (record.length == 32) {
        std::memcpy(to, record.data, 32);
      } else {
        std::memcpy(to, record.data, record.length);
      }
    }
    // The next record on the next line (CR LF or LF), or the careful walk
    // from here.
    const size_t end = record.end;
    const size_t next = end + (t[end] == '\r' && t[end + 1] == '\n' ? 2 : t[end] == '\n' ? 1 : 0);
    if (next == end || t[next] != Records::kMark) return end;
    i = next;
    ++line;
  }
}

}  // namespace quenlet
