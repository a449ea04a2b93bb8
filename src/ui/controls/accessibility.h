#pragma once
// What assistive technology hears of the program's own controls, where Qt's
// interfaces say something else:
//   - a message box is an alert (as Qt's own message box is), its caption
//     its name and its text its value;
//   - a status lamp is an indicator, not a button, and its description
//     says its state (TALed::StateText);
//   - a combo box the program has named keeps that name (on Linux Qt names
//     a combo box by its current text); its text is its value.
// The interfaces come from one factory, installed once before the first
// such control is made (every window of the program installs it, and so
// does a lamp).

namespace quenlet {

void UseProgramAccessibility();

}  // namespace quenlet
