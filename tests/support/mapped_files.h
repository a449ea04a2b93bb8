#pragma once
// Which files the test process has mapped, for checks of what a path of the
// program loads (shared libraries, plugins).
#include <fstream>
#include <string>
#include <string_view>

namespace quenlet::testing {

// Whether a file whose path holds `part` is mapped into this process.
inline bool Mapped(std::string_view part) {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    if (line.find(part) != std::string::npos) return true;
  }
  return false;
}

}  // namespace quenlet::testing
