#pragma once
// The editor's Action / Load command: the load dialog hands its choices over
// as a LoadRequest (and remembers them in History_1.ini [LoadDlg] for its
// next showing); the chosen range of the file is read, its format detected
// or taken from the dialog, parsed into a staging image and only then laid
// into the data buffer, summed and shown.
//
// A load is all or nothing: a file that cannot be read, changes while it is
// read, is not of the chosen format, has a damaged record or places no byte
// leaves the buffer, its size, DataMode and [LoadDlg] exactly as they were,
// and says why.
//
// Hex texts (and texts whose format is still to be detected) are read where
// they lie, as a view of the file (TextBlock): the load's own memory is the
// image, which becomes the buffer. Byte ranges are copied, as the copy
// becomes the buffer. The main
// window's load path field and the load dialog's name history name the file
// only once it has loaded, so they never name a file the buffer does not
// hold.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "buffer/load_summary.h"
#include "buffer/save_pipeline.h"
#include "buffer/text_block.h"

namespace quenlet {

class DataBuffer;
class Messages;
class Progress;
class ProgramPaths;
struct MainFormState;

// What the load dialog hands its command: the file, the range of it to read
// and where and how it goes into the buffer.
struct LoadRequest {
  std::string name;          // the file
  int64_t first = 0;         // first byte of the range
  int64_t last = 0;          // last byte of the range, inclusive
  int64_t dest = 0;          // destination offset in the buffer
  uint8_t fill = 0;          // fill byte
  bool fill_unused = false;  // fill around the data with `fill`
  int32_t format = 0;        // load-format code 0 to 7
};

// The windows the load and save commands open, and the main-window fields
// they touch. The application passes its Qt windows; tests pass fakes.
class LoadSaveWindows {
 public:
  virtual ~LoadSaveWindows() = default;
  // Creates the load dialog, shows it modally and releases it; with a preset
  // name the dialog starts on that file and its range. What the operator
  // confirmed; nothing when the dialog was cancelled or would not open
  // because no device is chosen yet (it has then set LoadNeedsDevice).
  virtual std::optional<LoadRequest> RunLoadDialog(
      const std::optional<std::string>& preset_name) = 0;
  // Creates the save dialog with an empty name, shows it modally, releases
  // it. What the operator confirmed, or nothing.
  virtual std::optional<SaveRequest> RunSaveDialog() = 0;
  // The main window's load path field.
  virtual std::string LoadPathText() const = 0;
  virtual void SetLoadPathText(const std::string& text) = 0;
  // The main window's sum field: its text and whether its font is red (else
  // the window-text colour).
  virtual std::string SumText() const = 0;
  virtual void SetSumText(const std::string& text) = 0;
  virtual void SetSumRed(bool red) = 0;
  // The summary window's fields, and showing it modally.
  virtual void SetSummary(const LoadSummary& summary) = 0;
  virtual void ShowSummaryModal() = 0;
  // The load dialog's show-summary flag, read and cleared.
  virtual bool TakeShowSummaryRequest() = 0;
  // The editor's view is drawn again.
  virtual void RedrawView() = 0;
  // The main window's handle, handed to a plug-in.
  virtual int64_t MainWindowHandle() const = 0;
  // The buffer sizing that the last confirmed load dialog decided, taken
  // once (empty when there is none). The load runs it only after the file
  // has been read and checked, just before the data goes into the buffer.
  virtual std::function<void()> TakeBufferSizing() { return {}; }
  // The write of the load dialog's name history that the last confirmed
  // dialog left (its name on top), taken once; the load runs it only once
  // the file has loaded. Empty when there is none.
  virtual std::function<bool()> TakeNameHistoryWrite() { return {}; }
};

// The PIC devices' load path: their own sum and configuration decode.
class PicLoadHooks {
 public:
  virtual ~PicLoadHooks() = default;
  // The PIC sum of the buffer for the device's IC INI file; config_word
  // receives the configuration word. nullopt after its message when the
  // device file's values do not fit the buffer (nothing was changed).
  virtual std::optional<uint32_t> CounterPICcheckSum(DataBuffer& buffer,
                                                     const std::string& ic_ini_path,
                                                     uint64_t file_length,
                                                     uint16_t& config_word) = 0;
  // Decodes the configuration word by the same IC INI file.
  virtual void PICConfiguerationDecode(const DataBuffer& buffer, const std::string& ic_ini_path,
                                       uint16_t config_word) = 0;
};

struct LoadSaveContext {
  DataBuffer& buffer;
  MainFormState& state;  // also where History_1.ini is (HistoryIniFile)
  const ProgramPaths& paths;
  Messages& messages;
  Progress& progress;
  LoadSaveWindows& windows;
  PicLoadHooks* pic = nullptr;
};

// How a command runs a load: what it reports, and its sizing of the buffer.
struct LoadOptions {
  bool report_detection = false;  // the detectors' messages
  bool report_sum = false;        // the file sum's message
  // Runs once the text has been read and checked, before the buffer
  // changes; the buffer's size is taken after it.
  std::function<void()> before_commit;
};

struct LoadOutcome {
  bool loaded = false;
  int32_t format = 0;     // the format the text was read as (3 for binary)
  uint64_t placed = 0;    // data bytes laid into the buffer
  uint32_t file_sum = 0;  // sum of those bytes
};

// The file work of a load: detection, reading, placement by DataMode and the
// file sum; sets FileStartAdd, FileSize and, for a detected hex or POF file,
// DataMode 0. Nothing of the buffer changes unless the whole text was read.
// The text is the request's range; `name` names it in messages.
LoadOutcome LoadTextIntoBuffer(DataBuffer& buffer, TextBlock text, const LoadRequest& request,
                               Messages& messages, Progress& progress,
                               const LoadOptions& options = {});

// Popup Action / Load. True when data was loaded. With `preset_name` the
// dialog starts on that file (a project's data file).
bool LoadFileClick(LoadSaveContext& context,
                   const std::optional<std::string>& preset_name = std::nullopt);

// The request's file, bytes first .. last, cut to what the file holds.
// nullopt after its message when nothing can be read.
std::optional<TextBlock> ReadFileRange(LoadSaveContext& context, const LoadRequest& request);

// Detects, reads, places and sums the text as the request asks, fills the
// summary and the sum field. An auto-detected format is remembered as
// History_1.ini [LoadDlg] Format. Returns 1 or 0.
int32_t LoadIntoBuffer(LoadSaveContext& context, TextBlock text, const LoadRequest& request,
                       const LoadOptions& options);

// The format the load dialog presets for bytes first .. last of the file at
// name (the last file it remembers): 4 Intel HEX, 5 Motorola, 6 Tektronix,
// 7 POF (first detector that passes over the range, silently), else 0.
// Reads only; the buffer is not touched.
int32_t DetectFileFormat(const std::string& name, int64_t first, int64_t last);

}  // namespace quenlet
