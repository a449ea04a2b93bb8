/*
 * Builds the not-connected text: the caller's text alone, or followed by an explanation when the
 * transport's last search found the unit but could not open it.
 */
#include "programmer/not_connected.h"

#include "platform/strprintf.h"
#include "platform/user_interfaces.h"

namespace quenlet {

std::string UnitOpenProblemText(const UnitOpenProblem& problem) {
  const char* device = problem.device.c_str();
  switch (problem.problem) {
    case UsbOpenProblem::NoAccess:
      return strprintf(kUnitNoAccessFormat, device);
    case UsbOpenProblem::Busy:
      return strprintf(kUnitBusyFormat, device);
    case UsbOpenProblem::Gone:
      return strprintf(kUnitGoneFormat, device);
    default:
      // Any other problem uses the general format, which also needs a reason, so an empty detail
      // is replaced by a fixed one.
      return strprintf(kUnitRefusedFormat, device,
                       problem.detail.empty() ? "no reason given" : problem.detail.c_str());
  }
}

std::string NotConnectedMessage(const Transport& transport, const std::string& text) {
  const std::optional<UnitOpenProblem>& problem = transport.unit_problem();
  return problem ? text + "\n\n" + UnitOpenProblemText(*problem) : text;
}

void ShowNotConnected(Messages& messages, const Transport& transport, const std::string& text) {
  messages.Show(NotConnectedMessage(transport, text));
}

}  // namespace quenlet
