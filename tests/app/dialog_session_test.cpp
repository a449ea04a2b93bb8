// A session of the buffer's dialogs through the application object, on a
// copy of the sample library with the simulated unit: what it leaves in
// History_1.ini is what later dialogs and later starts read back, so it
// stays byte for byte as the fixture holds it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/block_dialogs.h"
#include "app/copy_steps.h"
#include "app/device_setup.h"
#include "app/fill_sum_dialogs.h"
#include "app/type_step.h"
#include "buffer/dialog_result.h"
#include "buffer/hex_input.h"
#include "buffer/save_pipeline.h"
#include "device/select_ic_logic.h"
#include "run_fixture.h"
#include "scripted_dialogs.h"
#include "support/program_dir.h"

namespace quenlet::testing {
namespace {

constexpr const char* kGolden = QUENLET_FIXTURES "/history/dialog_session_History_1.ini";
// Where the program folder stands in the fixture.
constexpr const char* kFolderMark = "<program folder>/";

class DialogSessionTest : public RunTest {
 protected:
  // Unhooks the scripted load/save windows and the installed Type step before `dialogs` is reset,
  // because both hold pointers or lambdas into this fixture. Only then does the base class tear
  // the application down.
  void TearDown() override {
    if (app) {
      app->SetLoadSaveWindows(nullptr);
      app->commands().step(Step::Type) = nullptr;
    }
    dialogs.reset();
    RunTest::TearDown();
  }

  // The Type step with the device dialog's own logic, as the main window
  // installs it: one dialog for the run, and `maker` / `part` picked in it.
  void InstallTypeStep() {
    // `device_setup` is kept as a member because the device dialog's SelectIcEnv is handed it as
    // `*device_setup`. Both objects live for the whole test, so every Type step of the session
    // works on the same dialog.
    device_setup = std::make_unique<ProgrammerDeviceSetup>(
        app->operations(), [this] { return app->LoadDeviceAndSizeBuffer(); });
    device_dialog = std::make_unique<SelectIcDialogLogic>(SelectIcEnv{
        app->paths(), app->state(), app->device(), app->messages(), opener, *device_setup});
    // FormCreate runs once here and not in each Type step. Later device choices therefore find the
    // dialog in whatever state the earlier ones left it.
    device_dialog->FormCreate();
    app->commands().step(Step::Type) = [this](Layer) {
      TypeStepHooks hooks;
      hooks.show_dialog = [this] {
        SelectIcDialogLogic& dialog = *device_dialog;
        dialog.BeforeShow();
        const auto& makers = dialog.Manufacturers();
        // The index clicked is the position of `maker` in the manufacturer list as it stands after
        // BeforeShow. The name must match an entry exactly as the list holds it.
        dialog.MaunListBoxClick(
            static_cast<size_t>(std::find(makers.begin(), makers.end(), maker) - makers.begin()));
        // The part list is read only after the manufacturer click, so the index is taken from the
        // list as it stands after that click.
        const auto& parts = dialog.Parts();
        dialog.NumListBoxClick(
            static_cast<size_t>(std::find(parts.begin(), parts.end(), part) - parts.begin()));
        dialog.OKBtnClick();
      };
      hooks.choice = [this] {
        return std::pair(device_dialog->ChosenManufacturer(), device_dialog->ChosenPart());
      };
      hooks.relabel = [this](const std::string& m, const std::string& p) {
        app->SetSelectedType(m, p);
      };
      hooks.follow_device = [this] { app->FollowChosenDevice(); };
      hooks.load_step = [this] {
        // An empty std::function tests false, so the Load step runs at layer h only if one is
        // installed.
        if (const auto& load = app->commands().step(Step::Load)) load(Layer::h);
      };
      TypeStep(app->operations(), hooks);
    };
  }
  // Stores the names the Type hook reads, runs the Type step at layer h, and checks that the
  // device now carries the chosen part's name.
  void ChooseDevice(const std::string& new_maker, const std::string& new_part) {
    maker = new_maker;
    part = new_part;
    EXPECT_TRUE(app->StepClick(Step::Type, Layer::h));
    EXPECT_EQ(app->device().Name, new_part);
  }
  // The editor's popup commands, each as one command of the program.
  void Block(bool confirm, const char* start, const char* end, const char* dest, int32_t action) {
    // Runs the dialog inside RunCommand, the way a program command runs. The word-address fields
    // are derived from the typed byte addresses by ByteToWordAddressText, so both views agree.
    app->RunCommand([&] {
      RunBlockCommand(app->operations(), [&] {
        BlockDialogLogic dialog(app->operations());
        dialog.FormCreate();
        BlockDialogFields& f = dialog.fields();
        f.source = {start, end, ByteToWordAddressText(start), ByteToWordAddressText(end)};
        f.dest8 = dest;
        f.dest16 = ByteToWordAddressText(dest);
        f.action = action;
        dialog.FieldsChanged();
        std::optional<BlockRequest> request;
        if (confirm) request = dialog.GetSumBtnClick();
        // Exit is clicked whenever no request came back, whether the caller chose not to confirm
        // or the confirm was refused. An empty optional then makes RunBlockCommand do nothing.
        if (!request) dialog.ExitBtnClick();
        return request;
      });
    });
  }
  // `user` ticks the user value and `width` picks its size: 1 takes `word_text`, as the fill
  // test's user-word row shows. `select` is the pattern used when `user` is off.
  void Fill(bool confirm, const char* start, const char* end, bool user, int32_t width,
            const char* byte_text, const char* word_text, int32_t select) {
    app->RunCommand([&] {
      RunFillCommand(app->operations(), [&] {
        FillDialogLogic dialog(app->operations());
        dialog.FormCreate();
        FillDialogFields& f = dialog.fields();
        f.range = {start, end, ByteToWordAddressText(start), ByteToWordAddressText(end)};
        f.user_check = user;
        f.user_word = width;
        f.user_byte_text = byte_text;
        f.user_word_text = word_text;
        f.select = select;
        std::optional<FillRequest> request;
        if (confirm) request = dialog.FillBtnClick();
        if (!request) dialog.CancelBtnClick();
        return request;
      });
    });
  }
  // The same pattern as Block, with only the range typed. Exit follows an unconfirmed or refused
  // GetSumBtnClick.
  void Sum(bool confirm, const char* start, const char* end) {
    app->RunCommand([&] {
      RunSumCommand(app->operations(), [&] {
        SumDialogLogic dialog(app->operations());
        dialog.FormCreate();
        dialog.fields().range = {start, end, ByteToWordAddressText(start),
                                 ByteToWordAddressText(end)};
        std::optional<SumRequest> request;
        if (confirm) request = dialog.GetSumBtnClick();
        if (!request) dialog.ExitBtnClick();
        return request;
      });
    });
  }
  // Resize has no Run*Command wrapper; it runs under RunDialogGuarded with the program's messages.
  // The lambda returns true only when OK was both clicked and accepted; otherwise Exit is clicked.
  void Resize(bool confirm, const char* size) {
    app->RunCommand([&] {
      RunDialogGuarded(app->messages(), [&] {
        ResizeDialogLogic dialog(app->operations());
        dialog.FormCreate();
        dialog.size_text() = size;
        if (confirm && dialog.OKBtnClick()) return true;
        dialog.ExitBtnClick();
        return false;
      });
    });
  }
  // Save and Load set what ScriptedDialogs will answer when the step opens its window, then click
  // the step at layer h and expect StepClick to return true.
  void Save(const std::string& name, int32_t format) {
    dialogs->save_name = name;
    dialogs->save_format = format;
    EXPECT_TRUE(app->StepClick(Step::Save, Layer::h));
  }
  void Load(const std::string& name) {
    dialogs->load_name = name;
    EXPECT_TRUE(app->StepClick(Step::Load, Layer::h));
  }

  // History_1.ini with the program folder marked, as the fixture holds it.
  std::string MarkedHistory() const {
    // Each occurrence of the test's program folder (Path("")) is replaced by kFolderMark. The
    // snapshot then does not depend on where the temporary folder was made.
    std::string text = ReadFile(Path("History_1.ini"));
    const std::string folder = Path("");
    for (size_t at = text.find(folder); at != std::string::npos; at = text.find(folder, at)) {
      text.replace(at, folder.size(), kFolderMark);
      // The search resumes just past the inserted mark, so text that was already replaced is never
      // scanned again.
      at += std::string(kFolderMark).size();
    }
    return text;
  }

  // The fake opener is handed to the device dialog through SelectIcEnv.
  FakeDocumentOpener opener;
  std::unique_ptr<ProgrammerDeviceSetup> device_setup;
  std::unique_ptr<SelectIcDialogLogic> device_dialog;
  std::string maker, part;
  // Created in the test body once the application has started, and unhooked again in TearDown.
  std::unique_ptr<ScriptedDialogs> dialogs;
};

TEST_F(DialogSessionTest, LeavesTheSettingsFileAsItAlwaysHas) {
  // The library copy alone lacks Select.ini, so it is copied from the real program folder before
  // the start.
  CopyLibrary();
  std::filesystem::copy_file(std::filesystem::path(QUENLET_PROGRAM_DIR) / "Select.ini",
                             dir_ / "Select.ini");
  StartAndShow();
  dialogs = std::make_unique<ScriptedDialogs>(*app);
  app->SetLoadSaveWindows(dialogs.get());
  InstallCopySteps(*app, FuseEditorSteps{});
  InstallTypeStep();
  // 0x300 bytes where byte i is (i * 5 + 1) mod 256. For example, byte 0 is 0x01, byte 1 is 0x06,
  // and byte 0x33 is 0x00, since 0x33 * 5 + 1 = 256.
  std::string bytes(0x300, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 5 + 1);
  Write("data.bin", bytes);
  // Two Intel HEX data records hold bytes 00..1F at address 0, followed by the end-of-file record,
  // all with CRLF line ends.
  Write("data.hex",
        ":10000000000102030405060708090A0B0C0D0E0F78\r\n"
        ":10001000101112131415161718191A1B1C1D1E1F68\r\n:00000001FF\r\n");

  // The order matters because each step reads what the earlier ones left in History_1.ini. Each
  // label heads its snapshot in the journal, so reordering, renaming or adding a step changes the
  // expected file.
  const std::pair<const char*, std::function<void()>> session[] = {
      {"device QD27-256", [&] { ChooseDevice("General Type", "QD27-256"); }},
      {"load of a missing file: refused, then cancelled", [&] { Load(Path("missing.bin")); }},
      {"load of Intel HEX, detected", [&] { Load(Path("data.hex")); }},
      {"load of binary in the last file's format: refused by the reader",
       [&] { Load(Path("data.bin")); }},
      {"save without a name: refused, then cancelled", [&] { Save("", kSaveIntelHex); }},
      {"save as Intel HEX", [&] { Save(Path("out.hex"), kSaveIntelHex); }},
      {"block cancelled", [&] { Block(false, "0", "FF", "100", kBlockMove); }},
      {"block swap", [&] { Block(true, "10", "2F", "200", kBlockSwap); }},
      {"fill of a user word", [&] { Fill(true, "0", "3F", true, 1, "5A", "1234", kFillRandom); }},
      {"fill cancelled", [&] { Fill(false, "0", "1F", false, 0, "00", "0000", kFillAllBit0); }},
      {"sum", [&] { Sum(true, "0", "7FFF"); }},
      {"resize cancelled", [&] { Resize(false, "20000"); }},
      {"resize", [&] { Resize(true, "18000"); }},
      {"device QD2A-064", [&] { ChooseDevice("Quenlet Demo", "QD2A-064"); }},
      {"load of binary, detected", [&] { Load(Path("data.bin")); }},
      {"save as binary", [&] { Save(Path("out.bin"), kSaveBinary); }},
      {"exit",
       [&] {
         // The Yes to the exit question is queued in the fake messages before ExitClick asks it.
         messages.answers = {MessageResult::Yes};
         EXPECT_TRUE(app->ExitClick());
       }},
  };
  // The file after each command, headed by the command.
  std::string journal;
  for (const auto& [what, run] : session) {
    run();
    // The header line ends in CRLF, and each snapshot is the whole file after that step.
    journal += std::string("; after ") + what + "\r\n" + MarkedHistory();
  }
  // One comparison covers all seventeen snapshots, so the first differing byte shows which step
  // changed the file.
  EXPECT_EQ(journal, ReadFile(kGolden));
}

}  // namespace
}  // namespace quenlet::testing
