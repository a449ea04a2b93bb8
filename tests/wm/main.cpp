// Window tests under a window manager: Xvfb and openbox for this process
// (x_session.h), then one QApplication on them for all cases. Listing the
// tests starts neither.
#include <gtest/gtest.h>
#include <QApplication>
#include <memory>

#include "wm/wm_probe.h"
#include "wm/x_session.h"

namespace quenlet::testing {
namespace {
std::unique_ptr<XSession> session;
}  // namespace

XSession* WindowManagerSession() {
  return session.get();
}

}  // namespace quenlet::testing

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  using quenlet::testing::session;
  if (!GTEST_FLAG_GET(list_tests)) session = std::make_unique<quenlet::testing::XSession>();
  if (!session || !session->Running()) qputenv("QT_QPA_PLATFORM", "offscreen");
  int result = 0;
  {
    QApplication app(argc, argv);
    result = RUN_ALL_TESTS();
  }
  session.reset();
  return result;
}
