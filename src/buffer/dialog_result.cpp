/*
 * Writes a dialog's batch to its INI file in one write; on failure it shows an error box naming
 * the path and returns false.
 */
#include "buffer/dialog_result.h"

#include "platform/ini_file.h"
#include "platform/strprintf.h"

namespace quenlet {

bool WriteDialogSection(const IniBatch& batch, const std::string& ini_path, Messages& messages) {
  IniFile ini(ini_path);
  if (ini.Write(batch)) return true;
  messages.Box(strprintf("%s cannot be written.", ini.path().c_str()), "ERROR", MessageButtons::Ok,
               MessageIcon::Stop);
  return false;
}

}  // namespace quenlet
