#pragma once
// What the program says when no unit answered: the caller's own text ("Please
// Open your USB", the DEMO-mode text), and, when the search did find the
// unit but could not open it, what happened and what the operator can do:
// checking the cable and the power would not help.
#include <string>

#include "programmer/transport.h"

namespace quenlet {

class Messages;

// Formatted with the device's name (UsbBackend::DeviceName).
inline constexpr const char* kUnitNoAccessFormat =
    "The programmer unit was found on USB as device %s, but this user may not open it.\n\n"
    "Install the udev rule that comes with Quenlet and join the plugdev group, as the README "
    "says:\n\n"
    "    sudo install -m 644 packaging/60-quenlet.rules /etc/udev/rules.d/\n"
    "    sudo udevadm control --reload-rules && sudo udevadm trigger\n"
    "    sudo usermod -aG plugdev $USER\n\n"
    "then log out and in again, and replug the unit.";
inline constexpr const char* kUnitBusyFormat =
    "The programmer unit was found on USB as device %s, but another program holds it.\n\n"
    "Close the other program that uses the unit (another Quenlet, say), then try again.";
inline constexpr const char* kUnitGoneFormat =
    "The programmer unit was found on USB as device %s, but it went away while it was being "
    "opened.\n\nCheck the cable, replug the unit and try again.";
// Also formatted with the USB stack's name for the failure.
inline constexpr const char* kUnitRefusedFormat =
    "The programmer unit was found on USB as device %s, but it cannot be opened (%s).\n\n"
    "Replug the unit and try again. Started with QUENLET_USB_DEBUG=1, Quenlet tells on its "
    "terminal what it finds on USB.";

// The operator's explanation of a unit found but not opened.
std::string UnitOpenProblemText(const UnitOpenProblem& problem);

// `text`; when the transport's last search found the unit but could not
// open it, the explanation follows, after a blank line.
std::string NotConnectedMessage(const Transport& transport, const std::string& text);
// NotConnectedMessage in a box of its own.
void ShowNotConnected(Messages& messages, const Transport& transport, const std::string& text);

}  // namespace quenlet
