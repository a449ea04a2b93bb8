#pragma once
// A file written in pieces that replaces its target only when complete.
// Until Commit, and after any failure, the old file stays as it was.
//
// The bytes go to an unnamed file in the target's folder (O_TMPFILE), which
// is flushed to disk, linked into the folder under a short name of the
// program's own and renamed over the target at once. A writer that dies or
// fails before that leaves nothing behind, and the name is short whatever
// the target's, so every name the folder takes can be written. The link and
// the rename run under the folder's lock (platform/folder_lock.h): a name of
// ours found by the lock's holder was left by a writer that died between the
// two, and the next writer of the same target takes its place.
//
// On a file system without unnamed files the bytes go to a new file of a
// name of the program's own (".quenlet-" and 16 random digits), removed
// again when the write fails. A writer never removes a file it did not
// create.
#include <cstddef>
#include <string>

#include "platform/folder_lock.h"

namespace quenlet {

class AtomicOutputFile {
 public:
  explicit AtomicOutputFile(std::string path);
  ~AtomicOutputFile();
  AtomicOutputFile(const AtomicOutputFile&) = delete;
  AtomicOutputFile& operator=(const AtomicOutputFile&) = delete;

  // False once anything failed (also when the temporary file could not be made).
  bool ok() const { return error_ == 0; }
  // errno of the first failure, 0 while all is well.
  int error() const { return error_; }

  bool Write(const void* data, size_t size);
  // Flushes and puts the file in the target's place. False (target
  // untouched) when this or anything before failed. `held`: the lock of the
  // target's folder, when the caller holds it already.
  bool Commit(const FolderLock* held = nullptr);

  // The name a finished file of `path` takes in the folder between its link
  // and its rename, under the folder's lock.
  static std::string LinkName(const std::string& path);

 private:
  int LinkOverTarget(const FolderLock* held);
  void Discard();

  std::string path_;
  PathParts parts_;
  std::string named_temp_;  // the fallback's temporary file, while it is ours
  int fd_ = -1;
  int error_ = 0;
};

// For tests: write through named temporary files, as on a file system
// without unnamed ones.
void UseNamedTemporaryFiles(bool on);

}  // namespace quenlet
