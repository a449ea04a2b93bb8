// Where the program's commands run: whatever a command throws ends it with
// a message and the program goes on; an exit asked for by a signal waits
// for the command that runs and then ends the program as Exit does.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <new>
#include <string>

#include "app_fixture.h"

namespace quenlet::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class CommandGuardTest : public AppTest {};

TEST_F(CommandGuardTest, WhatACommandThrowsEndsItWithAMessage) {
  StartAndShow();
  const struct {
    const char* what;
    std::function<void()> command;
    const char* shown;
  } cases[] = {
      {"out of memory", [] { throw std::bad_alloc(); }, Application::kOutOfMemoryText},
      {"not an exception class", [] { throw 42; }, Application::kUnexpectedErrorText},
      {"an error", [] { throw std::runtime_error("damaged"); }, "damaged"},
  };
  for (const auto& c : cases) {
    messages.errors.clear();
    EXPECT_TRUE(app->RunCommand(c.command)) << c.what;
    EXPECT_THAT(messages.errors, ElementsAre(c.shown)) << c.what;
    EXPECT_FALSE(app->Busy()) << c.what;
    // A click given meanwhile runs as well.
    bool given = false;
    app->RunGiven([&] { throw std::bad_alloc(); });
    app->RunGiven([&] { given = true; });
    EXPECT_TRUE(given) << c.what;
  }
}

TEST_F(CommandGuardTest, AnExitWithoutQuestionEndsAsExitDoes) {
  StartAndShow();
  app->TickStepBoxes({true, false, false, true, false});
  app->ExitWithoutQuestion();
  EXPECT_TRUE(app->ExitConfirmed());
  EXPECT_EQ(window.closes, 1);
  EXPECT_THAT(messages.boxes, IsEmpty());
  EXPECT_EQ(History().ReadString("SelectDlg", "ProcessMode", ""), "+E+V");
  // The program runs nothing more.
  EXPECT_FALSE(app->RunCommand([] {}));
}

TEST_F(CommandGuardTest, AnExitWithoutQuestionWaitsForTheCommandThatRuns) {
  StartAndShow();
  bool finished = false;
  app->RunCommand([&] {
    app->ExitWithoutQuestion();
    // The write in progress goes on to its end.
    EXPECT_FALSE(app->ExitConfirmed());
    EXPECT_EQ(window.closes, 0);
    finished = History().WriteString("SaveDlg", "OK", "1");
  });
  EXPECT_TRUE(finished);
  EXPECT_TRUE(app->ExitConfirmed());
  EXPECT_EQ(window.closes, 1);
  EXPECT_EQ(History().ReadString("SaveDlg", "OK", ""), "1");
}

TEST_F(CommandGuardTest, AnExitWithoutQuestionAnswersAnOpenExitQuestion) {
  StartAndShow();
  messages.answers = {MessageResult::No};
  messages.on_box = [this](const RecordedBox&) { app->ExitWithoutQuestion(); };
  app->ExitClick();
  EXPECT_TRUE(app->ExitConfirmed());
  EXPECT_EQ(window.closes, 1);
}

}  // namespace
}  // namespace quenlet::testing
