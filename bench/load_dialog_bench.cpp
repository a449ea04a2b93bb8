// The load dialog's opening logic (what runs between the click and the
// window), with no file last loaded and with a 128 MiB image last loaded as
// Intel HEX or Motorola S3: the dialog then proposes that file with the
// format its detectors find in it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

#include "app/load_save_dialogs.h"
#include "buffer/binary_file.h"
#include "buffer/data_buffer.h"
#include "buffer/format_detect.h"
#include "buffer/save_pipeline.h"
#include "ops_bench_context.h"
#include "platform/ini_file.h"
#include "platform/user_interfaces.h"

namespace {

namespace fs = std::filesystem;
using namespace quenlet;

constexpr int64_t kImageSize = 128ll * 1024 * 1024;

class BenchHost : public LoadSaveHost {
 public:
  bool NoDeviceChosen() const override { return false; }
  void ApplyDeviceBufferSize() override {}
  std::string LoadPathText() const override { return {}; }
  void SetLoadPathText(const std::string&) override {}
  int64_t MainWindowHandle() const override { return 0; }
};

// A folder of its own with History_1.ini, and the image's file in
// `save_format` named there as the last file loaded (none for -1: the other
// keys of the last load are there, the name is not).
struct LastLoaded {
  explicit LastLoaded(int32_t save_format)
      : folder(fs::temp_directory_path() / ("quenlet-bench-dialog-" + std::to_string(::getpid()))) {
    fs::create_directories(folder);
    history = (folder / "History_1.ini").string();
    IniBatch keys;
    keys.WriteInteger("LoadDlg", "UserFill", 0xFF);
    keys.WriteInteger("LoadDlg", "UnuserFillCheck", 1);
    IniFile(history).Write(keys);
    if (save_format < 0) return;
    const std::string file = (folder / "last").string();
    DataBuffer source;
    testing::FakeMessages messages;
    NullProgress progress;
    if (!source.ResizeBuffer(kImageSize, messages)) return;
    std::mt19937 rng(1);
    for (uint8_t& b : source.Bytes()) b = static_cast<uint8_t>(rng());
    saved = SaveRange(source, file, 0, kImageSize - 1, save_format, messages, progress);
    keys.WriteString("LoadDlg", "Name", file);
    keys.WriteInteger("LoadDlg", "SourceSAdd", 0);
    keys.WriteInteger("LoadDlg", "SourceEAdd", static_cast<int32_t>(GetFileLength(file) - 1));
    IniFile(history).Write(keys);
  }
  ~LastLoaded() { fs::remove_all(folder); }

  fs::path folder;
  std::string history;
  bool saved = true;
};

void DialogOpenBench(benchmark::State& state, int32_t save_format, int32_t detected) {
  const LastLoaded last(save_format);
  if (!last.saved) return state.SkipWithError("save failed");
  bench::OpsBench ops(0x10000);
  ops.state.HistoryIniFile = last.history;
  ops.state.ProgramDir = last.folder.string() + "/";
  BenchHost host;
  LoadSaveSession session;
  for (auto _ : state) {
    LoadDialogLogic dialog({ops.ctx, host, session});
    if (!dialog.FormCreate() || dialog.fields().format != detected) {
      return state.SkipWithError("the dialog did not open as it should");
    }
    benchmark::DoNotOptimize(dialog.fields());
  }
}

void BM_LoadDialogOpenNoLastFile(benchmark::State& state) {
  DialogOpenBench(state, -1, kLoadAutoDetect);
}
void BM_LoadDialogOpenLastIntelHex128MiB(benchmark::State& state) {
  DialogOpenBench(state, kSaveIntelHex, kLoadIntelHex);
}
void BM_LoadDialogOpenLastSRecord128MiB(benchmark::State& state) {
  DialogOpenBench(state, kSaveMotorolaS3, kLoadMotorola);
}

BENCHMARK(BM_LoadDialogOpenNoLastFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadDialogOpenLastIntelHex128MiB)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadDialogOpenLastSRecord128MiB)->Unit(benchmark::kMillisecond);

}  // namespace
