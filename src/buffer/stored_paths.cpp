/*
 * Turns the two paths stored in the history INI into a folder and a file on this machine.
 * ResolveSystemFolder strips trailing separators and falls back to the program root for an empty,
 * "None" or root value. It keeps the resolved path only when it names an existing directory.
 * ResolveIcIniFile resolves the same way but checks nothing on disk. EntryInFolder finds a name
 * without regard to case when the exact name is absent.
 */
#include "buffer/stored_paths.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include "platform/ini_file.h"
#include "platform/program_paths.h"

namespace quenlet {
namespace {

bool IsDirectory(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string WithSlash(std::string path) {
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

}  // namespace

std::string GetIcFileName(const std::string& history_ini) {
  return IniFile(history_ini).ReadString("SelectDlg", "IcFileName", "None");
}

std::string GetSystemPath(const std::string& history_ini) {
  return IniFile(history_ini).ReadString("System", "Path", "None");
}

std::string ResolveSystemFolder(const std::string& history_ini, const ProgramPaths& paths) {
  std::string stored = GetSystemPath(history_ini);
  while (!stored.empty() && (stored.back() == '\\' || stored.back() == '/')) stored.pop_back();
  // Trailing '\' and '/' were stripped above, so "Tools\" and "Tools" match alike; one '/' is
  // appended before the text comparison with root().
  if (stored.empty() || stored == "None" || WithSlash(stored) == paths.root()) return paths.root();
  auto resolved = paths.Resolve(stored);
  if (resolved && IsDirectory(*resolved)) return WithSlash(*resolved);
  return paths.root();
}

std::string ResolveIcIniFile(const std::string& history_ini, const ProgramPaths& paths) {
  const std::string stored = GetIcFileName(history_ini);
  if (stored.empty() || stored == "None") return "";
  return paths.Resolve(stored).value_or("");
}

std::string EntryInFolder(const std::string& folder, const std::string& name) {
  std::string found = folder + name;
  struct stat st {};
  // lstat also succeeds for a link whose target is gone, so an exact entry of that name is taken
  // without scanning the folder.
  if (::lstat(found.c_str(), &st) == 0) return found;
  if (DIR* d = ::opendir(folder.c_str())) {
    while (dirent* e = ::readdir(d)) {
      if (::strcasecmp(e->d_name, name.c_str()) == 0) {
        found = folder + e->d_name;
        break;
      }
    }
    ::closedir(d);
  }
  return found;
}

}  // namespace quenlet
