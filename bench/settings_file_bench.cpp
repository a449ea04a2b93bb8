// A large History_1.ini (up to the reader's bound): what a command's ten key
// reads cost in one span of settings reads, and what one write costs in time
// and memory (peak_bytes: the most the write held, counted by operator new).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/ini_file.h"
#include "platform/strprintf.h"
#include "support/counting_memory.h"

namespace quenlet {
namespace {

namespace fs = std::filesystem;

// A settings file of `mib` MiB: short keys in many sections, the dialog's
// section at the end.
class LargeSettings {
 public:
  explicit LargeSettings(int64_t mib)
      : dir_(fs::temp_directory_path() / ("quenlet-bench-settings-" + std::to_string(::getpid()))) {
    fs::create_directories(dir_);
    std::ofstream out(path(), std::ios::binary);
    const int64_t bytes = mib << 20;
    for (int64_t written = 0, n = 0; written < bytes; ++n) {
      const std::string line = n % 64 == 0
                                   ? strprintf("[Section%lld]\r\n", static_cast<long long>(n))
                                   : strprintf("Key%lld=%lld\r\n", static_cast<long long>(n),
                                               static_cast<long long>(n * 7));
      out << line;
      written += static_cast<int64_t>(line.size());
    }
    out << "[LoadDlg]\r\nName=data.bin\r\nSourceSAdd=0\r\nSourceEAdd=255\r\nOK=1\r\n";
  }
  ~LargeSettings() {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  std::string path() const { return (dir_ / "History_1.ini").string(); }

 private:
  fs::path dir_;
};

void BM_SettingsReadsOfACommand(benchmark::State& state) {
  const LargeSettings settings(state.range(0));
  const IniFile history(settings.path());
  for (auto _ : state) {
    const IniReadSpan command;
    int64_t sum = 0;
    for (int i = 0; i < 10; ++i) sum += history.ReadInteger("LoadDlg", "SourceEAdd", 0);
    benchmark::DoNotOptimize(sum += history.ReadString("LoadDlg", "Name", "").size());
  }
}
BENCHMARK(BM_SettingsReadsOfACommand)->Arg(1)->Arg(16)->Arg(60)->Unit(benchmark::kMillisecond);

void BM_SettingsWriteIntoALargeFile(benchmark::State& state) {
  const LargeSettings settings(state.range(0));
  IniFile history(settings.path());
  size_t peak = 0;
  int32_t round = 0;
  for (auto _ : state) {
    const testing::memory::PeakAbove held;
    if (!history.WriteInteger("LoadDlg", "OK", ++round % 2)) {
      state.SkipWithError("History_1.ini could not be written");
      break;
    }
    peak = std::max(peak, held.bytes());
  }
  state.counters["peak_bytes"] = static_cast<double>(peak);
}
BENCHMARK(BM_SettingsWriteIntoALargeFile)->Arg(1)->Arg(16)->Arg(60)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quenlet
