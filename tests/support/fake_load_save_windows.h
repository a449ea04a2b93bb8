#pragma once
// The load and save commands' windows without windows: scripted dialogs and
// recorded main-window fields.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "buffer/data_buffer.h"
#include "buffer/load_pipeline.h"
#include "buffer/load_summary.h"

namespace quenlet::testing {

// The load and save commands' windows: scripted dialogs, recorded fields.
// A dialog without a script is cancelled.
class FakeLoadSaveWindows : public LoadSaveWindows {
 public:
  std::optional<LoadRequest> RunLoadDialog(const std::optional<std::string>& preset_name) override {
    ++load_dialogs;
    preset = preset_name;
    return on_load_dialog ? on_load_dialog() : std::nullopt;
  }
  std::optional<SaveRequest> RunSaveDialog() override {
    ++save_dialogs;
    return on_save_dialog ? on_save_dialog() : std::nullopt;
  }
  std::string LoadPathText() const override { return load_path; }
  void SetLoadPathText(const std::string& text) override { load_path = text; }
  std::string SumText() const override { return sum_text; }
  void SetSumText(const std::string& text) override { sum_text = text; }
  void SetSumRed(bool red) override { sum_red = red; }
  void SetSummary(const LoadSummary& s) override { summary = s; }
  void ShowSummaryModal() override { ++summaries_shown; }
  bool TakeShowSummaryRequest() override { return std::exchange(show_summary, false); }
  void RedrawView() override { ++redraws; }
  int64_t MainWindowHandle() const override { return 0x1234; }

  std::function<std::optional<LoadRequest>()> on_load_dialog;
  std::function<std::optional<SaveRequest>()> on_save_dialog;
  std::optional<std::string> preset;
  int load_dialogs = 0, save_dialogs = 0, summaries_shown = 0, redraws = 0;
  std::string load_path, sum_text = "00000000";
  bool sum_red = false, show_summary = false;
  LoadSummary summary;
};

// What the load dialog hands over when the operator loads bytes 0 .. last
// of `file` in `format` at 0, with `fill` around the data or without a
// fill; the dialog also sets the editor's format.
inline LoadRequest ConfirmedLoad(DataBuffer& buffer, const std::string& file, uint64_t last,
                                 int32_t format, std::optional<uint8_t> fill) {
  LoadRequest request;
  request.name = file;
  request.last = static_cast<int64_t>(last);
  request.fill = fill.value_or(0);
  request.fill_unused = fill.has_value();
  request.format = format;
  buffer.SetFileFormat(format);
  return request;
}

}  // namespace quenlet::testing
