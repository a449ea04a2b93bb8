#pragma once
// The one reader of the program's INI, library and settings files
// (History_1.ini, SelIcHst.ini, temp.ini, the program's .ini, logo_p.ini,
// Select.ini, device files, page descriptions, Project.ini, URLList.ini):
// the INI object, the snapshot and the INI store all read through it.
//
// Such a file is small; one past kIniFileLimit (far above any real one) is
// damaged or not one of them, and reading it whole would take the program's
// memory. It is refused unread, left as it is, and noted for the program's
// presenter of outcomes, which names it to the operator (TakeRefusedFiles).
#include <cstdint>
#include <string>
#include <vector>

namespace quenlet {

inline constexpr uint64_t kIniFileLimit = uint64_t{64} << 20;

struct IniText {
  enum class Status {
    kRead,      // bytes holds the file
    kMissing,   // no such file
    kTooLarge,  // larger than kIniFileLimit: not read
    kFailed,    // there, but not a regular file or not readable (error)
  };
  Status status = Status::kMissing;
  std::string bytes;
  int error = 0;      // errno of kFailed
  uint64_t size = 0;  // the file's size (also of kTooLarge)

  bool read() const { return status == Status::kRead; }
  // A missing file reads as an empty one; the others cannot be read.
  bool readable() const { return status == Status::kRead || status == Status::kMissing; }
};

IniText ReadIniText(const std::string& path);

// A file refused for its size.
struct RefusedFile {
  std::string path;
  uint64_t size = 0;
  bool operator==(const RefusedFile&) const = default;
};

// The files refused since the last call, in order, each once. Safe from
// any thread.
std::vector<RefusedFile> TakeRefusedFiles();
// Whether there are any (cheap: asked after every event).
bool RefusedFilesWaiting();
// What the operator is told of one.
std::string RefusedFileText(const RefusedFile& file);

}  // namespace quenlet
