/*
 * Saves an inclusive byte range of the buffer to a named file, as raw binary or as one of the hex
 * record formats, and reports failures in message boxes. SaveFileClick runs the save dialog and
 * passes its request through SaveBuffer to SaveRange. SaveRange checks the name and range and
 * writes a binary file directly. For a record format, it streams through a FileSink into an
 * AtomicOutputFile that is committed only when the writer returns Written.
 */
#include "buffer/save_pipeline.h"

#include <cstring>
#include <optional>

#include "buffer/binary_file.h"
#include "buffer/data_buffer.h"
#include "buffer/intel_hex.h"
#include "buffer/load_pipeline.h"
#include "buffer/motorola_srec.h"
#include "buffer/record_output.h"
#include "buffer/tektronix_hex.h"
#include "platform/atomic_output_file.h"
#include "platform/strprintf.h"
#include "platform/user_interfaces.h"

namespace quenlet {
namespace {

// Adapts ByteSink for the record writers and passes on the file's write result as it stands.
class FileSink : public ByteSink {
 public:
  explicit FileSink(AtomicOutputFile& file) : file_(file) {}
  bool Write(std::span<const char> bytes) override {
    return file_.Write(bytes.data(), bytes.size());
  }

 private:
  AtomicOutputFile& file_;
};

}  // namespace

// Any other value, kSaveMotorolaS3 included, gets the generic text.
const char* SaveTooBigText(int32_t format) {
  switch (format) {
    case kSaveIntelHex:
      return "File Too Big for Intel Format,\nPlease Select other Format.";
    case kSaveMotorolaS1:
      return "File Too Big for Motorola S1,\nPlease Select other Format.";
    case kSaveMotorolaS2:
      return "File Too Big for Motorola S2,\nPlease Select other Format.";
    case kSaveTektronix:
      return "File Too Big for Tektlonix Format,\nPlease Select other Format.";
    default:
      return "File Too Big,\nPlease Select other Format.";
  }
}

bool SaveRange(const DataBuffer& buffer, const std::string& name, int64_t first, int64_t last,
               int32_t format, Messages& messages, Progress& progress) {
  if (name.empty()) {
    messages.Show("No File Name!!");
    return false;
  }
  // last is inclusive: with a BufSize of 0x100, last=0xFF is accepted and 0x100 is refused.
  if (first < 0 || last < first || last >= static_cast<int64_t>(buffer.BufSize())) {
    messages.Box("Range Error!!", "SAVE", MessageButtons::Ok, MessageIcon::Stop);
    return false;
  }
  // For example, first=0x10 and last=0x1F give 16 bytes.
  const uint64_t length = static_cast<uint64_t>(last - first + 1);
  int error = 0;
  WriteOutcome outcome = WriteOutcome::Written;
  // Any format number outside kSaveIntelHex to kSaveTektronix is saved as raw binary.
  if (format < kSaveIntelHex || format > kSaveTektronix) {
    if (!WriteBinaryFile(name, buffer.Bytes().subspan(static_cast<size_t>(first), length),
                         &error)) {
      outcome = WriteOutcome::FileError;
    }
  } else {
    // The rounding to 32 bytes reads on into the buffer's slack.
    const SaveSource source(buffer.Block().subspan(static_cast<size_t>(first)));
    AtomicOutputFile file(name);
    FileSink sink(file);
    switch (format) {
      case kSaveIntelHex:
        outcome = WriteIntelHex(sink, source, length, progress);
        break;
      case kSaveMotorolaS1:
        outcome = WriteMotorolaS(sink, source, SRecordVariant::S1, length, progress);
        break;
      case kSaveMotorolaS2:
        outcome = WriteMotorolaS(sink, source, SRecordVariant::S2, length, progress);
        break;
      case kSaveMotorolaS3:
        outcome = WriteMotorolaS(sink, source, SRecordVariant::S3, length, progress);
        break;
      // kSaveTektronix and any other unnamed value inside the range land here.
      default:
        outcome = WriteTektronixHex(sink, source, length, progress);
        break;
    }
    // A TooBig or failed write is never committed.
    if (outcome == WriteOutcome::Written && !file.Commit()) outcome = WriteOutcome::FileError;
    // On the binary path, error comes from WriteBinaryFile instead.
    if (outcome == WriteOutcome::FileError) error = file.error();
  }
  switch (outcome) {
    case WriteOutcome::Written:
      return true;
    case WriteOutcome::TooBig:
      messages.Box(SaveTooBigText(format), "SAVE", MessageButtons::Ok, MessageIcon::Stop);
      return false;
    case WriteOutcome::FileError:
      ShowFileWriteError(messages, name, error);
      return false;
  }
  // Reached only for an outcome outside the three handled above.
  return false;
}

void ShowFileWriteError(Messages& messages, const std::string& name, int error) {
  // An error of 0 gets the generic text instead of strerror(0).
  messages.Box(strprintf("File write error !\n\n%s: %s", name.c_str(),
                         error ? std::strerror(error) : "the file cannot be written"),
               "SAVE", MessageButtons::Ok, MessageIcon::Stop);
}

int32_t SaveBuffer(const DataBuffer& buffer, const SaveRequest& request, Messages& messages,
                   Progress& progress) {
  return SaveRange(buffer, request.name, request.first, request.last, request.format, messages,
                   progress)
             ? 1
             : 0;
}

bool SaveFileClick(LoadSaveContext& context) {
  const std::optional<SaveRequest> request = context.windows.RunSaveDialog();
  // A cancelled dialog (nullopt) returns false without saving anything.
  return request && SaveBuffer(context.buffer, *request, context.messages, context.progress) == 1;
}

}  // namespace quenlet
