/*
 * Parses, detects and writes Tektronix hex text. ReadTektronixHex walks from one '/' mark to the
 * next and checks both checksums of each record. It stores the data into a StagingImage at the
 * record's 16-bit address, stopping at the first failure or at a record whose count is 00.
 * DetectTektronixHex applies the same checks to the first record only, and
 * DetectTektronixHexOnHead answers only when the head can hold any first record. WriteTektronixHex
 * emits 16-byte records from address 0 through a RecordOutput, then the end record.
 */
#include "buffer/tektronix_hex.h"

#include <cstring>

#include "platform/strprintf.h"
#include "platform/user_interfaces.h"

namespace quenlet {
namespace {

HexParseFailure Fail(size_t line, std::string reason,
                     HexParseFailure::Kind kind = HexParseFailure::Kind::Format) {
  return {kind, line, std::move(reason)};
}

// Digit values of text[pos .. pos + count - 1] into out; the reason when they
// are not all hex digits.
std::optional<std::string> Digits(std::string_view text, size_t pos, size_t count, int* out) {
  // Each position is checked against the end of the text before it is read, so a record cut off by
  // the end of the text gets the cut-short reason.
  for (size_t k = 0; k < count; ++k) {
    if (pos + k >= text.size()) return std::string("the record is cut short");
    const unsigned char c = static_cast<unsigned char>(text[pos + k]);
    const int v = HexDigitValue(c);
    if (v < 0) {
      // A line break where a digit was due means the line ended early, reported the same as the
      // text ending.
      if (c == '\r' || c == '\n') return std::string("the record is cut short");
      if (c == 0) return std::string("a NUL byte stands inside a record");
      return (c >= 0x20 && c < 0x7F) ? strprintf("'%c' is not a hex digit", c)
                                     : strprintf("the byte 0x%02X is not a hex digit", c);
    }
    out[k] = v;
  }
  return std::nullopt;
}

}  // namespace

HexReadResult ReadTektronixHex(std::string_view text, uint8_t fill, Progress& progress,
                               uint64_t limit) {
  HexReadResult result{std::nullopt, StagingImage(fill, limit)};
  // Two digits a byte: the image of a text without gaps is at most half its size.
  result.image.Reserve(text.size() / 2);
  WalkProgress walk(progress, text.size());
  // 8 header digits, two digits for each of up to 255 data bytes and 2 checksum digits: 520
  // values, the most a count of FF asks for.
  int d[8 + 2 * 255 + 2];
  uint8_t data[255];
  bool any_record = false;
  size_t line = 1;
  size_t i = 0;
  const size_t n = text.size();
  for (;;) {
    if (auto stray = SkipToRecordMark(text, '/', i, line)) {
      result.failure = std::move(stray);
      return result;
    }
    if (i >= n) break;
    any_record = true;
    walk.At(i);
    if (auto bad = Digits(text, i + 1, 8, d)) {
      result.failure = Fail(line, *bad);
      return result;
    }
    // Example: "/0100 10" has digit values 0,1,0,0,1,0, which sum to 2, so HH must be 02.
    const unsigned header = static_cast<unsigned>(d[0] + d[1] + d[2] + d[3] + d[4] + d[5]);
    const unsigned hh = static_cast<unsigned>(d[6] << 4 | d[7]);
    if ((header & 0xFF) != hh) {
      result.failure =
          Fail(line,
               strprintf("the header checksum is %02X, the address and count need %02X", hh,
                         header & 0xFF),
               HexParseFailure::Kind::Checksum);
      return result;
    }
    const uint64_t address = static_cast<uint64_t>(d[0] << 12 | d[1] << 8 | d[2] << 4 | d[3]);
    const size_t count = static_cast<size_t>(d[4] << 4 | d[5]);
    // The end record returns at once with what was stored so far and no failure; nothing after it
    // in the text is read.
    if (count == 0) return result;  // the end record
    if (auto bad = Digits(text, i + 9, 2 * count + 2, d + 8)) {
      result.failure = Fail(line, *bad);
      return result;
    }
    const size_t end = i + 9 + 2 * count + 2;
    // The byte after the checksum must be a gap as IsRecordGap decides, or the end of the text; a
    // hex digit there means more digits than the count claimed.
    if (end < n && !IsRecordGap(static_cast<unsigned char>(text[end]))) {
      result.failure =
          Fail(line, HexDigitValue(static_cast<unsigned char>(text[end])) >= 0
                         ? strprintf("the record holds more digits than its count %02X says",
                                     static_cast<unsigned>(count))
                         : std::string("the record is followed by other characters on its line"));
      return result;
    }
    // Only the data digits enter this sum, not the header: the byte 3A adds 3 + 10 = 13.
    unsigned digit_sum = 0;
    for (size_t k = 0; k < count; ++k) {
      const int hi = d[8 + 2 * k];
      const int lo = d[9 + 2 * k];
      digit_sum += static_cast<unsigned>(hi + lo);
      data[k] = static_cast<uint8_t>(hi << 4 | lo);
    }
    const unsigned cc = static_cast<unsigned>(d[8 + 2 * count] << 4 | d[9 + 2 * count]);
    if ((digit_sum & 0xFF) != cc) {
      result.failure = Fail(
          line,
          strprintf("the data checksum is %02X, the data digits need %02X", cc, digit_sum & 0xFF),
          HexParseFailure::Kind::Checksum);
      return result;
    }
    // Store fails for the limit or for memory; ClaimFailure builds the reason from the image and
    // the address.
    if (!result.image.Store(address, data, count)) {
      result.failure = ClaimFailure(result.image, address, line);
      return result;
    }
    // The search for the next mark starts right after this record's checksum, so anything between
    // records goes through SkipToRecordMark.
    i = end;
  }
  if (!any_record) result.failure = Fail(1, "the text holds no Tektronix record");
  return result;
}

bool DetectTektronixHex(std::string_view text) {
  int d[8];
  // Digits returns a reason on any non-hex character, and a reason counts as true, so a bad header
  // rejects the text.
  if (text.empty() || text[0] != '/' || Digits(text, 1, 8, d)) return false;
  if (((d[0] + d[1] + d[2] + d[3] + d[4] + d[5]) & 0xFF) != (d[6] << 4 | d[7])) return false;
  const size_t count = static_cast<size_t>(d[4] << 4 | d[5]);
  if (count == 0) return false;
  unsigned digit_sum = 0;
  // The first 2 * count digits are summed; the last two land in d[0] and d[1] as the data
  // checksum, as the header values are no longer needed.
  for (size_t k = 0; k < 2 * count + 2; ++k) {
    if (9 + k >= text.size()) return false;
    const int v = HexDigitValue(static_cast<unsigned char>(text[9 + k]));
    if (v < 0) return false;
    if (k < 2 * count) {
      digit_sum += static_cast<unsigned>(v);
    } else {
      d[k - 2 * count] = v;
    }
  }
  return (digit_sum & 0xFF) == static_cast<unsigned>(d[0] << 4 | d[1]);
}

std::optional<bool> DetectTektronixHexOnHead(std::string_view head) {
  // The mark, 8 header digits, 2 x 255 data digits and 2 checksum digits.
  constexpr size_t kLongestRecord = 1 + 8 + 2 * 255 + 2;
  // A head shorter than 521 characters could cut a valid first record, so no verdict is given.
  if (head.size() < kLongestRecord) return std::nullopt;
  return DetectTektronixHex(head);
}

WriteOutcome WriteTektronixHex(ByteSink& sink, const SaveSource& source, uint64_t length,
                               Progress& progress) {
  // Example: a length of 40 pads to 64 and is written as four records.
  const uint64_t padded = PaddedLength(length);
  // 0x10000 itself passes: the last record then starts at 0xFFF0, which four address digits still
  // hold.
  if (padded > 0x10000) return WriteOutcome::TooBig;
  RecordOutput out(sink);
  WalkProgress walk(progress, padded);
  uint8_t data[16];
  for (uint64_t address = 0; address < padded; address += 16) {
    walk.At(address);
    char* r = out.BeginRecord();
    if (!r) return WriteOutcome::FileError;
    // Direct gives the 16 bytes in place where it can; otherwise they are copied into data, and p
    // holds for this record only.
    const uint8_t* p = source.Direct(address, 16);
    if (!p) {
      source.Copy(address, 16, data);
      p = data;
    }
    r[0] = '/';
    PutHexByte(r + 1, static_cast<uint8_t>(address >> 8));
    PutHexByte(r + 3, static_cast<uint8_t>(address));
    // The count is always 16, written "10"; its digits add 1 to the header sum, hence the + 1
    // below.
    r[5] = '1';
    r[6] = '0';
    // Example: address 0x1230 gives 1 + 2 + 3 + 0 + 1 = 7, so HH is 07.
    const unsigned header = static_cast<unsigned>(((address >> 12) & 15) + ((address >> 8) & 15) +
                                                  ((address >> 4) & 15) + (address & 15) + 1);
    PutHexByte(r + 7, static_cast<uint8_t>(header));
    unsigned digit_sum = 0;
    for (int k = 0; k < 16; ++k) {
      digit_sum += (p[k] >> 4) + (p[k] & 15u);
      PutHexByte(r + 9 + 2 * k, p[k]);
    }
    PutHexByte(r + 41, static_cast<uint8_t>(digit_sum));
    // Each record is 1 + 8 + 32 + 2 + 2 = 45 characters.
    r[43] = '\r';
    r[44] = '\n';
    out.EndRecord(45);
  }
  char* r = out.BeginRecord();
  if (!r) return WriteOutcome::FileError;
  // Count 00 with header checksum 00 passes the reader's header check, and the reader then stops
  // there.
  std::memcpy(r, "/00000000\r\n", 11);
  out.EndRecord(11);
  // Output that Finish cannot get to the sink also gives FileError.
  return out.Finish() ? WriteOutcome::Written : WriteOutcome::FileError;
}

}  // namespace quenlet
