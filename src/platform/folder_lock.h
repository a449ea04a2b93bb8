#pragma once
// The lock that keeps the program's writers of one folder apart, in this
// process and in every other instance of the program: an exclusive flock on
// the folder itself.
//
// The folder is the one thing a writer can lock that stays the same across
// the rename that replaces a file (the file's own inode is swapped out by
// it, so a lock on the file would be a lock on the old copy), that exists
// before a file's first write, and that needs no lock file of ours beside the
// operator's. It is held:
//  - by every read-modify-write of a settings file (IniFile), from its read
//    to its rename, so that no instance writes over another's change;
//  - by every replace of a file (AtomicOutputFile), while it links its
//    finished temporary file into the folder and renames it over the target,
//    so that a temporary name found by a holder belongs to a dead writer.
//
// A lock is never taken twice by one writer: pass the lock held to the
// replace that runs inside it (AtomicOutputFile::Commit).
#include <string>

namespace quenlet {

// The folder of `path` ("." for a bare name) and its last component.
struct PathParts {
  std::string folder;
  std::string name;
};
PathParts SplitPath(const std::string& path);

class FolderLock {
 public:
  // Waits for the lock of `folder`. A folder that cannot be opened or a
  // file system without locks leaves the lock not held (held() false); the
  // caller then goes on as a lone writer would.
  explicit FolderLock(const std::string& folder);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  bool held() const { return fd_ >= 0; }
  const std::string& folder() const { return folder_; }

 private:
  std::string folder_;
  int fd_ = -1;
};

}  // namespace quenlet
