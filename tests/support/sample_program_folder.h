#pragma once
// A copy of the sample program folder as the build lays it beside the
// executable (QUENLET_PROGRAM_DIR): the catalogue, device and support files,
// samples, pictures and logo files; none of the files the program writes.
#include <filesystem>
#include <string>

namespace quenlet::testing {

inline void CopySampleProgramFolder(const std::filesystem::path& to) {
  const std::filesystem::path from(QUENLET_PROGRAM_DIR);
  for (const auto& entry : std::filesystem::directory_iterator(from)) {
    const std::string name = entry.path().filename().string();
    const std::string ext = entry.path().extension().string();
    const bool library_folder =
        entry.is_directory() && (name == "INI" || name == "FPGA" || name == "MENU" ||
                                 name == "URL" || name == "Samples" || name == "Bmpdata");
    const bool library_file = entry.is_regular_file() &&
                              (ext == ".ini" || ext == ".cue" || ext == ".DRV" || ext == ".drv") &&
                              name != "History_1.ini" && name != "SelIcHst.ini" &&
                              name != "temp.ini" && name != "logo_p.ini";
    if (library_folder || library_file) {
      std::filesystem::copy(entry.path(), to / name, std::filesystem::copy_options::recursive);
    }
  }
}

}  // namespace quenlet::testing
