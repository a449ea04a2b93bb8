/*
 * Maps the device loader's two programmer calls onto the protocol's upload functions over the held
 * link. The state argument is not used.
 */
#include "programmer/programmer_loader_link.h"

#include "programmer/uploads.h"

namespace quenlet {

DriverUpload ProgrammerLoaderLink::SendDriverFile(MainFormState& /*state*/,
                                                  const std::string& name) {
  return UploadDeviceDriver(link_, name);
}

void ProgrammerLoaderLink::LoadDeviceAlgorithm(MainFormState& /*state*/,
                                               const std::string& fpga_file,
                                               const std::string& user_wav,
                                               const std::string& pin_scan_drv,
                                               const std::string& pin_scan_fpga) {
  // The namespace qualification is needed here. Without it, the name would find this member
  // function and call itself.
  quenlet::LoadDeviceAlgorithm(link_, fpga_file, user_wav, pin_scan_drv, pin_scan_fpga);
}

}  // namespace quenlet
