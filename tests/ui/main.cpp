// Window tests: one application object on the offscreen platform for all
// cases, with the screens of offscreen_screens.json: the program's own, with
// the guard of its event loop.
#include <gtest/gtest.h>

#include "ui/app/guarded_application.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" QUENLET_OFFSCREEN_SCREENS);
  quenlet::GuardedApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
