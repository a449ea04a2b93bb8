// The editor's Load command with the real progress window attached
// (offscreen): a 1 MiB image from its Intel HEX file, the load dialog
// scripted, fill 0xFF around the data.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QCoreApplication>
#include <filesystem>
#include <string>

#include "buffer/binary_file.h"
#include "buffer/data_buffer.h"
#include "buffer/format_detect.h"
#include "buffer/load_pipeline.h"
#include "buffer/save_pipeline.h"
#include "platform/program_paths.h"
#include "state/main_form_state.h"
#include "support/fake_load_save_windows.h"
#include "support/fakes.h"
#include "ui/buffer/progress_window.h"

namespace quenlet {
namespace {

// Builds the Intel HEX file once, outside the timed loop, so each iteration times only
// LoadFileClick with the progress window attached, plus one pass of the event loop.
void BM_LoadFileClick1MiBWithProgress(benchmark::State& state) {
  constexpr int64_t kImage = 1024 * 1024;
  // mkdtemp replaces the trailing XXXXXX in place, so the pattern must be a writable string; the
  // folder it makes holds both the image file and the history settings.
  std::string pattern = (std::filesystem::temp_directory_path() / "quenlet-bench-XXXXXX");
  const std::filesystem::path root = ::mkdtemp(pattern.data());
  const std::string file = (root / "image.hex").string();
  const std::string history = (root / "History_1.ini").string();
  testing::FakeMessages messages;
  DataBuffer buffer;
  {
    NullProgress quiet;
    DataBuffer source;
    source.ResizeBuffer(kImage, messages);
    auto bytes = source.Bytes();
    // Fills the image with a varying pattern; for example, i = 128 gives 128*37 + 1 = 4737, stored
    // as 0x81.
    for (int64_t i = 0; i < kImage; ++i) bytes[size_t(i)] = uint8_t(i * 37 + (i >> 7));
    if (!SaveRange(source, file, 0, kImage - 1, kSaveIntelHex, messages, quiet)) {
      return state.SkipWithError("save failed");
    }
  }
  const uint64_t file_bytes = GetFileLength(file);
  TProgressWindow progress;
  const ProgramPaths paths(root.string() + "/");
  MainFormState form_state;
  form_state.HistoryIniFile = history;
  testing::FakeLoadSaveWindows windows;
  // The scripted dialog gives every Load the same file, format and 0xFF fill, so each iteration
  // loads the same image into buffer.
  windows.on_load_dialog = [&] {
    return testing::ConfirmedLoad(buffer, file, file_bytes - 1, kLoadIntelHex, 0xFF);
  };
  LoadSaveContext context{buffer, form_state, paths, messages, progress, windows};
  for (auto _ : state) {
    // A load that returns true but showed a message box also counts as failed; boxes is never
    // cleared, so one box ends the benchmark.
    if (!LoadFileClick(context) || !messages.boxes.empty()) {
      return state.SkipWithError("load failed");
    }
    // Back in the event loop, as after a click.
    QCoreApplication::processEvents();
  }
  std::filesystem::remove_all(root);
}
BENCHMARK(BM_LoadFileClick1MiBWithProgress)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quenlet
