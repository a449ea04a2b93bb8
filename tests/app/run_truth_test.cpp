// What the operator is shown of device work, held to one promise over the
// kinds of device, each step alone, Run and AutoRun, and every way they can
// end: no failure, refusal or stop ever shows, sounds or counts as a pass;
// nothing goes to the unit after a failure or after a Stop was seen; a step
// that passed shows its pass, and a single step sounds it once.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "app/copy_steps.h"
#include "app/run_sequences.h"
#include "run_fixture.h"

namespace quenlet::testing {
namespace {

using ::testing::ElementsAre;

enum class Action { Erase, Blank, Program, Verify, Protect, Read, Confirm, Run, AutoRun };

const char* Name(Action a) {
  constexpr const char* kNames[] = {"Erase", "Blank",   "Program", "Verify", "Protect",
                                    "Read",  "Confirm", "Run",     "AutoRun"};
  return kNames[static_cast<int>(a)];
}

Step StepOf(Action a) {
  constexpr Step kSteps[] = {Step::Erase, Step::Blank,   Step::Program, Step::Verify, Step::Protect,
                             Step::Read,  Step::Confirm, Step::Count,   Step::Count};
  return kSteps[static_cast<int>(a)];
}

bool IsPass(Action a) {
  return a == Action::Run || a == Action::AutoRun;
}

struct Device {
  const char* name;  // the sample library's INI/<name>.ini
  const char* kind;
  std::vector<Action> actions;
};

const std::vector<Action> kAll = {Action::Erase,   Action::Blank,   Action::Program,
                                  Action::Verify,  Action::Protect, Action::Read,
                                  Action::Confirm, Action::Run,     Action::AutoRun};

const Device kDevices[] = {
    {"QD27-256",
     "byte-wide",
     {Action::Blank, Action::Program, Action::Verify, Action::Read, Action::Confirm, Action::Run,
      Action::AutoRun}},
    {"QDP-14", "word-wide", kAll},
    {"QD2A-064", "second area", kAll},
    {"QDH-016", "unit keeps the data", kAll},
    {"QDG-16", "fuse device", kAll},
    {"QDO-008", "option pages", kAll},
};

class RunTruthTest : public RunTest {
 protected:
  void Open(const Device& d) {
    app.reset();
    // The library and the choice are laid down once per device.
    if (opened_ != d.name) {
      StartWith(d.name, "+E+C+P+V");
      opened_ = d.name;
    } else {
      StartAndShow();
      InstallRunSequences(*app);
    }
    InstallCopySteps(*app, {});
    app->state().SoundOn = 1;
    // Data unlike an erased chip, so that a compare can tell.
    auto bytes = app->buffer().Bytes();
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 5 + 3);
    if (app->state().FuseMode == 1) {
      for (uint64_t n = 0; n < app->fuse_map().FuseCount(); n += 3) app->fuse_map().SetFuse(n, 0);
    }
    Forget();
  }

  // What the action needs done on the chip first for it to pass.
  void Prepare(Action a) {
    if (a == Action::Verify) Do(Action::Program);
    if (a == Action::Confirm) Do(Action::Read);
    Forget();
  }
  void Do(Action a) {
    switch (a) {
      case Action::Run:
        EXPECT_TRUE(app->RunCommand(app->commands().run));
        break;
      case Action::AutoRun:
        EXPECT_TRUE(app->RunCommand(app->commands().auto_run));
        break;
      default:
        EXPECT_TRUE(app->StepClick(StepOf(a), Layer::n));
    }
  }

  // The promise for an action that did not pass.
  void ExpectNoPassShown(Action a, uint32_t count_before) {
    EXPECT_FALSE(Shows(Indicator::Pass));
    EXPECT_EQ(PassSounds(), 0);
    EXPECT_GE(FailSounds(), 1);
    EXPECT_EQ(app->state().PassCount, count_before);
    if (IsPass(a)) {
      EXPECT_TRUE(Shows(Indicator::Fail));
      return;
    }
    // The step that failed shows it on top and says why; a read's automatic
    // confirm is a step of its own.
    std::vector<Step> failed;
    for (Step step : {StepOf(a), Step::Confirm}) {
      if (app->pictures().Top(step) == Layer::f &&
          app->presenter().StepSummary(step).rfind("passed", 0) != 0) {
        failed.push_back(step);
      }
      if (a != Action::Read) break;
    }
    EXPECT_EQ(failed.size(), 1u);
  }

  // The kinds of transfer the action sends on its own, each with the
  // position of its last occurrence in the action's wire (1 = the first).
  std::map<std::string, int> LastOfEachKind() const {
    std::map<std::string, int> last;
    const auto& entries = sim->unit().log().entries();
    int position = 0;
    for (const WireEntry& e : entries) {
      if (e.kind == WireKind::Open || e.kind == WireKind::Close) continue;
      ++position;
      std::string kind = e.Text();
      kind = kind.substr(0, e.kind == WireKind::Control ? 5 : kind.find(' '));
      if (e.kind == WireKind::Control && e.request == request::kRun) {
        kind += " op " + std::to_string(e.index >> 8);
      }
      last[kind] = position;
    }
    return last;
  }

  std::string opened_;
};

TEST_F(RunTruthTest, EveryActionPassesShowingAndSoundingItOnce) {
  for (const Device& d : kDevices) {
    for (Action a : d.actions) {
      SCOPED_TRACE(std::string(d.kind) + ": " + Name(a));
      Open(d);
      Prepare(a);
      Do(a);
      EXPECT_TRUE(Shows(Indicator::Pass));
      EXPECT_FALSE(Shows(Indicator::Fail));
      EXPECT_EQ(FailSounds(), 0);
      // AutoRun holds its sound back; Run sounds once at its end; a step once.
      EXPECT_EQ(PassSounds(), a == Action::AutoRun ? 0 : 1);
      EXPECT_EQ(app->state().PassCount, IsPass(a) ? 1u : 0u);
      if (!IsPass(a)) EXPECT_EQ(app->pictures().Top(StepOf(a)), Layer::p);
      EXPECT_THAT(messages.texts(), ::testing::IsEmpty());
      app.reset();
    }
  }
}

// Each kind of transfer of each action fails in turn, at its last occurrence
// (in the second area, the held data's compare, the option page, ...).
TEST_F(RunTruthTest, ATransferThatFailsEndsTheActionUnpassedWithNothingSentAfterIt) {
  for (const Device& d : kDevices) {
    for (Action a : d.actions) {
      Open(d);
      Prepare(a);
      Do(a);
      const std::map<std::string, int> kinds = LastOfEachKind();
      app.reset();
      for (const auto& [kind, position] : kinds) {
        SCOPED_TRACE(std::string(d.kind) + ": " + Name(a) + " with " + kind + " failing");
        Open(d);
        Prepare(a);
        sim->unit().FailTransferAt(position, TransferFault::TimeOut);
        Do(a);
        ExpectNoPassShown(a, 0);
        const std::vector<std::string> wire = Transfers();
        ASSERT_EQ(wire.size(), static_cast<size_t>(position));
        EXPECT_THAT(wire.back(), ::testing::EndsWith(" fail"));
        app.reset();
      }
    }
  }
}

TEST_F(RunTruthTest, AChipThatDiffersFailsTheCompare) {
  for (const Device& d : kDevices) {
    for (Action a : {Action::Verify, Action::Confirm, Action::Blank}) {
      SCOPED_TRACE(std::string(d.kind) + ": " + Name(a));
      Open(d);
      // Verify and confirm meet an erased chip, blank check a programmed one.
      if (a == Action::Blank) Do(Action::Program);
      if (a == Action::Confirm) Do(Action::Read);
      if (a == Action::Confirm) {
        for (uint8_t& b : app->buffer().Bytes()) b ^= 0x5A;
        if (app->state().FuseMode == 1) app->fuse_map().SetFuse(0, !app->fuse_map().Fuse(0));
      }
      Forget();
      Do(a);
      ExpectNoPassShown(a, 0);
      app.reset();
    }
  }
}

// Without a unit every step is refused at its reload: its failure on top,
// where the operator looks, and nothing on the wire.
TEST_F(RunTruthTest, ARefusedReloadShowsItsFailureOnTop) {
  for (const Device& d : kDevices) {
    for (Action a : d.actions) {
      SCOPED_TRACE(std::string(d.kind) + ": " + Name(a));
      Open(d);
      sim->SetUnitPresent(false);
      Do(a);
      ExpectNoPassShown(a, 0);
      EXPECT_THAT(Transfers(), ::testing::IsEmpty());
      app.reset();
    }
  }
}

// A Stop taken in each pump of an AutoRun pass, the counting pump included:
// "User Stop" once, Fail, no pass shown, sounded or counted, and nothing on
// the wire after the Stop's box.
TEST_F(RunTruthTest, AStopInAnyPumpOfAPassEndsItStopped) {
  for (const Device& d : kDevices) {
    Open(d);
    pump.pumps = 0;
    app->RunCommand(app->commands().auto_run);
    const int pumps = pump.pumps;
    ASSERT_GT(pumps, 2);
    app.reset();
    pump.pumps = 0;
    for (int at = 1; at <= pumps; ++at) {
      SCOPED_TRACE(std::string(d.kind) + ": Stop in pump " + std::to_string(at));
      Open(d);
      pump.pumps = 0;
      size_t wire_at_stop = 0;
      pump.on_pump = [&](int n) {
        if (n == at) app->RunStop();
      };
      messages.on_box = [&](const RecordedBox& box) {
        if (box.text == kUserStopText) wire_at_stop = Transfers().size();
      };
      EXPECT_TRUE(app->RunCommand(app->commands().auto_run));
      EXPECT_THAT(messages.texts(), ElementsAre(kUserStopText));
      EXPECT_EQ(Transfers().size(), wire_at_stop);
      EXPECT_TRUE(Shows(Indicator::Fail));
      EXPECT_FALSE(Shows(Indicator::Pass));
      EXPECT_EQ(PassSounds(), 0);
      // Stop's own fail sound, then the stopped pass's.
      EXPECT_THAT(sound.beeps, ElementsAre(Sound::kStopBeep, Sound::kStopBeep));
      EXPECT_EQ(app->state().PassCount, 0u);
      EXPECT_EQ(app->state().RunReady, 1);
      EXPECT_EQ(app->presenter().PassSummary(), "Last pass: stopped, 0 passes");
      pump.on_pump = nullptr;
      messages.on_box = nullptr;
      app.reset();
      pump.pumps = 0;
    }
  }
}

}  // namespace
}  // namespace quenlet::testing
