#pragma once
// A range of a regular file read in place: mapped read-only rather than
// copied, so its pages are the system's file cache, read as they are walked
// and never the program's own memory.
//
// A mapped file can change under its reader. The view keeps the file open
// and the stamp it had when it was mapped, and tells afterwards whether what
// was read is still the file (Check):
// - a file cut short under the view makes a read of the pages it lost raise
//   SIGBUS (so does a page the disk cannot deliver). The view's handler puts
//   zero pages in their place and notes the loss: the walk goes on over
//   zeros, and the view reports Lost;
// - a file written, cut or grown gives another stamp (its size or its change
//   times): Changed;
// - a file replaced under its name (a rename over it) leaves the one the
//   view opened as it was, but that file's change time moves as it loses
//   its name: Changed too, on the usual file systems.
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

namespace quenlet {

// What says a file's content is as it was: its identity, its size and its
// change times. Writing, cutting or growing a file gives another stamp, with
// one gap: a write of the same size within the same tick of the system's
// file clock as the change before the stamp was taken (kernels that stamp
// changes coarsely, before 6.13) keeps the times.
struct FileStamp {
  uint64_t device = 0;
  uint64_t inode = 0;
  uint64_t size = 0;
  int64_t modified_sec = 0;
  int64_t modified_nsec = 0;
  int64_t changed_sec = 0;
  int64_t changed_nsec = 0;

  // The stamp of the open file fd; nullopt when it cannot be had.
  static std::optional<FileStamp> Of(int fd);
  // The stamp in what fstat or stat said of the file.
  static FileStamp From(const struct stat& st);
  bool operator==(const FileStamp&) const = default;
};

class FileView {
 public:
  enum class State {
    Whole,    // every byte read is the file's, and the file is as it was
    Changed,  // the file was written, cut or grown since it was mapped
    Lost,     // a page could not be read although the file kept its stamp
  };

  // Bytes offset .. offset + length - 1 of the open file fd, whose stamp
  // (taken before the range was chosen) is `stamp`. The view takes the
  // descriptor over. Null, with fd still the caller's, when the file system
  // cannot map the file or no view can be had; length 0 gives no view.
  static std::unique_ptr<FileView> Map(int fd, const FileStamp& stamp, uint64_t offset,
                                       size_t length);
  ~FileView();
  FileView(const FileView&) = delete;
  FileView& operator=(const FileView&) = delete;

  const char* data() const { return data_; }
  size_t size() const { return size_; }

  // Whether what the view gave is the file as it was when it was mapped.
  State Check() const;

  // The view's bytes read from the file into out (size() bytes), without
  // mapping the file's pages into the program; then Check() says whether
  // they are the file as it was. False when the read failed.
  bool ReadInto(char* out) const;

 private:
  FileView() = default;

  int fd_ = -1;
  FileStamp stamp_;
  uint64_t offset_ = 0;  // of data() in the file
  void* mapping_ = nullptr;
  size_t mapping_length_ = 0;
  const char* data_ = nullptr;
  size_t size_ = 0;
  int guard_ = -1;  // the view's place among the guarded ranges
};

}  // namespace quenlet
