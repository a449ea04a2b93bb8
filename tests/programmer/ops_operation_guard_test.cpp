// One operation at a time: an operation started while another runs (from
// inside its message pump) does nothing and is refused, never passed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "ops_fixture.h"
#include "programmer/buffer_upload.h"
#include "programmer/device_compare.h"
#include "programmer/device_program.h"
#include "programmer/device_read.h"
#include "programmer/single_shot_ops.h"

namespace quenlet::testing {
namespace {

using Core = std::function<StepOutcome(OperationContext&)>;

// Pairs a label used in traces and lookups with the operation entry point it starts.
struct Named {
  const char* name;
  Core run;
};

// Every entry point guarded by the operation lock; those taking an index are started with 0.
const Named kCores[] = {
    {"erase", [](OperationContext& c) { return erase_1Click(c, 0); }},
    {"blank check", [](OperationContext& c) { return check_1Click(c, 0); }},
    {"protect", [](OperationContext& c) { return protect_1Click(c, 0); }},
    {"program", [](OperationContext& c) { return program_1Click(c, 0); }},
    {"verify", [](OperationContext& c) { return verify_1Click(c, 0); }},
    {"confirm", [](OperationContext& c) { return ConfirmDevice(c, 0); }},
    {"confirm step", [](OperationContext& c) { return confirm_nClick(c); }},
    {"read", [](OperationContext& c) { return readClick(c); }},
    {"upload", [](OperationContext& c) { return UploadBufferToProgrammer(c); }},
    {"checksum button", [](OperationContext& c) { return v_HintClick(c); }},
    {"program test", [](OperationContext& c) { return progClick(c); }},
    {"program second area", [](OperationContext& c) { return ProgramSecondArea(c); }},
    {"verify second area", [](OperationContext& c) { return VerifySecondArea(c); }},
    {"confirm second area", [](OperationContext& c) { return ConfirmSecondArea(c); }},
};

// Byte device of 64 KB with a 256-byte second area, so the second-area operations have something
// to work on.
DeviceShape Device() {
  return DeviceShape{.max_address = 0xFFFF, .ext_address = 0xFF};
}

TEST(OperationGuard, SecondOperationFromInsideTheFirstsPumpDoesNothing) {
  for (const char* first_name : {"program", "erase", "verify", "confirm step"}) {
    // The lookup always finds an entry because every first name appears in the table.
    const Named* first = nullptr;
    for (const Named& n : kCores) {
      if (std::string(n.name) == first_name) first = &n;
    }
    for (const Named& second : kCores) {
      SCOPED_TRACE(std::string(first_name) + " then " + second.name);
      OpsFixture f;
      f.Select(Device());
      f.FillSource(0x19);
      f.FillChip(0x19);
      // The first operation alone, for its wire.
      std::vector<std::string> alone;
      {
        // A separate fixture with identical setup gives the wire of the first operation when
        // nothing interferes.
        OpsFixture g;
        g.Select(Device());
        g.FillSource(0x19);
        g.FillChip(0x19);
        first->run(g.ctx);
        alone = g.wire.lines;
      }
      StepOutcome nested;
      size_t wire_before = 0;
      int view_changes = 0;
      bool inside = false;
      // Adding the bool counts view changes only while the nested operation runs.
      f.view.SetChangeHandler([&] { view_changes += inside; });
      f.pump.on_pump = [&](int) {
        // Only the first pump starts the nested operation; later pumps, including any from inside
        // it, return at once.
        if (inside) return;
        inside = true;
        wire_before = f.wire.lines.size();
        const size_t events_before = f.events.size();
        nested = second.run(f.ctx);
        EXPECT_EQ(f.wire.lines.size(), wire_before) << "the second operation sent something";
        EXPECT_EQ(f.events.size(), events_before);
        inside = false;
      };
      first->run(f.ctx);
      // This needs each first operation to pump at least once, or `nested` keeps its default
      // outcome.
      EXPECT_EQ(nested.outcome, Outcome::Refused);
      EXPECT_EQ(nested.refusal, Refusal::Busy);
      EXPECT_EQ(view_changes, 0);
      // The nested attempt must leave no trace: the first operation's transcript matches the
      // undisturbed run exactly.
      EXPECT_EQ(f.wire.lines, alone);
    }
  }
}

TEST(OperationGuard, LockIsFreeAgainAfterEveryOperation) {
  for (const Named& core : kCores) {
    SCOPED_TRACE(core.name);
    OpsFixture f;
    f.Select(Device());
    // The chip is blank and the buffer unfilled, so several operations fail; the lock must be
    // released on those paths too.
    core.run(f.ctx);
    EXPECT_FALSE(f.lock.Busy());
  }
}

// A refused start shows nothing, even through the presenter.
TEST(OperationGuard, ARefusedStartShowsNothing) {
  for (const Named& core : kCores) {
    SCOPED_TRACE(core.name);
    OpsFixture f;
    f.Select(Device());
    // Holding the guard keeps the lock busy for the whole iteration, so every start is refused.
    OperationGuard held(f.lock);
    int view_changes = 0;
    f.view.SetChangeHandler([&] { ++view_changes; });
    EXPECT_FALSE(f.Shown(core.run(f.ctx)));
    EXPECT_TRUE(f.wire.lines.empty());
    EXPECT_TRUE(f.events.empty());
    EXPECT_EQ(view_changes, 0);
    // A refused start must not even reload the device record.
    EXPECT_EQ(f.reload.reloads, 0);
  }
}

}  // namespace
}  // namespace quenlet::testing
