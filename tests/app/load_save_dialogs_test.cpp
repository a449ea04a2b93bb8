// What the load and save dialogs check, write and change, without windows.
#include "app/load_save_dialogs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "app/load_save_fixture.h"
#include "buffer/format_detect.h"
#include "buffer/hex_input.h"
#include "buffer/save_pipeline.h"

namespace quenlet {
namespace {

class LoadDialogTest : public testing::LoadSaveFixture {
 protected:
  void SetUp() override {
    LoadSaveFixture::SetUp();
    // data_ is the absolute name of a 256-byte file of 0x5A, so its last valid end is FF.
    data_ = File("data.bin", std::string(256, '\x5A'));
    // What an earlier load left: a refused Load must leave it byte for byte.
    History().WriteString("LoadDlg", "Name", "/old/file.bin");
    History().WriteString("LoadDlg", "OK", "1");
  }
  std::string data_;
};

TEST_F(LoadDialogTest, RefusedFieldsWriteNothingAndSayWhy) {
  // A FIFO, a folder and a file whose name holds line breaks are each refused as "Not Found File !
  // ". The line-broken name's lines look like an INI section and key.
  ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
  std::filesystem::create_directory(dir_ / "folder");
  const std::string broken = File("x\n[Option]\nsound_setup=abc", "data");
  struct Row {
    const char* name;
    std::string file;
    const char* start;
    const char* end;
    const char* dest;
    const char* fill;
    const char* caption;  // of the "Input Value Error !" box; null: "Not Found File ! "
  };
  // The range rows show the limits. Start 0 with end 0 is refused with "Error", and end 0x100 is
  // refused with "ERROR" because it equals the file's length. Destination F00000 is refused, while
  // EFFFFF is accepted in the next test.
  const Row rows[] = {
      {"end must be above start", data_, "0", "0", "0", "FF", "Error"},
      {"end before start", data_, "10", "F", "0", "FF", "Error"},
      {"end at the file's length", data_, "0", "100", "0", "FF", "ERROR"},
      {"destination at 15 MB", data_, "0", "FF", "F00000", "FF", "ERROR"},
      {"fill of three digits", data_, "0", "FF", "0", "100", "ERROR"},
      {"missing file", Path("missing.bin"), "0", "FF", "0", "FF", nullptr},
      {"a FIFO is no file", Path("fifo"), "0", "FF", "0", "FF", nullptr},
      {"a folder is no file", Path("folder"), "0", "FF", "0", "FF", nullptr},
      {"a name with line breaks, even of a real file", broken, "0", "2", "0", "FF", nullptr},
      {"an empty name", "", "0", "FF", "0", "FF", nullptr},
  };
  const std::string before = HistoryBytes();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    messages.boxes.clear();
    LoadDialogLogic dialog(env);
    // The sixth field is fill_unused, as the request in the next test shows.
    dialog.fields() = {row.file, row.start, row.end, row.dest, row.fill, true, kLoadBinary, true};
    EXPECT_FALSE(dialog.Load());
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].text, row.caption ? "Input Value Error !" : "Not Found File ! ");
    EXPECT_EQ(messages.boxes[0].caption, row.caption ? row.caption : "ERROR");
    EXPECT_EQ(messages.boxes[0].icon, MessageIcon::Stop);
    EXPECT_EQ(HistoryBytes(), before);
    // A refused Load leaves no sizing pending for the load command.
    EXPECT_FALSE(session.pending_range_size);
  }
}

TEST_F(LoadDialogTest, LoadHandsOverItsRequestRemembersItAndDefersTheSizing) {
  const uint32_t size_before = ops.buffer.BufSize();
  LoadDialogLogic dialog(env);
  // A relative name is the program directory's file.
  dialog.fields() = {"data.bin", "10", "FF", "EFFFFF", "a5", false, kLoadTektronix, true};
  const std::optional<LoadRequest> request = dialog.Load();
  ASSERT_TRUE(request);
  EXPECT_TRUE(messages.boxes.empty());
  EXPECT_EQ(request->name, data_);
  EXPECT_EQ(request->first, 0x10);
  EXPECT_EQ(request->last, 0xFF);
  EXPECT_EQ(request->dest, 0xEFFFFF);
  EXPECT_EQ(request->fill, 0xA5);
  EXPECT_FALSE(request->fill_unused);
  EXPECT_EQ(request->format, kLoadTektronix);

  const IniFile h = History();
  EXPECT_EQ(h.ReadString("LoadDlg", "Name", ""), data_);
  // The request is stored in decimal: 0x10 as "16", 0xFF as "255", 0xEFFFFF as "15728639", 0xA5 as
  // "165". kLoadTektronix is stored as "6".
  EXPECT_EQ(h.ReadString("LoadDlg", "SourceSAdd", ""), "16");
  EXPECT_EQ(h.ReadString("LoadDlg", "SourceEAdd", ""), "255");
  EXPECT_EQ(h.ReadString("LoadDlg", "DistSAdd", ""), "15728639");
  EXPECT_EQ(h.ReadString("LoadDlg", "UserFill", ""), "165");
  EXPECT_EQ(h.ReadString("LoadDlg", "Format", ""), "6");
  EXPECT_EQ(h.ReadString("LoadDlg", "UnuserFillCheck", ""), "0");
  EXPECT_EQ(h.ReadString("LoadDlg", "OK", ""), "1");
  EXPECT_EQ(dialog.fields().name, data_);

  // 0xFF - 0x10 = 0xEF.
  EXPECT_EQ(ops.state.LoadRangeSize, 0xEFu);  // end - start, not + 1
  EXPECT_EQ(ops.state.ChecksumDeviceRange, 1u);
  EXPECT_EQ(ops.state.LoadCancelled, 0);
  EXPECT_EQ(ops.buffer.FileFormat(), kLoadTektronix);
  EXPECT_TRUE(session.show_sum_after_load);
  EXPECT_EQ(session.pending_range_size, 0xEFu);
  EXPECT_EQ(ops.buffer.BufSize(), size_before);  // sized only once the file has loaded
  EXPECT_EQ(host.device_sizings, 0);
  // After a confirmed load, the Edit and Save steps show at both the n and w layers.
  for (Step step : {Step::Edit, Step::Save}) {
    EXPECT_TRUE(ops.view.Visible(step, Layer::n));
    EXPECT_TRUE(ops.view.Visible(step, Layer::w));
  }
  EXPECT_TRUE(ops.view.Enabled(Control::Panel9));
  EXPECT_TRUE(ops.view.Enabled(Control::Panel8));
}

TEST_F(LoadDialogTest, AHistoryThatCannotBeWrittenKeepsTheDialogOpen) {
  std::filesystem::create_directory(dir_ / "History.ini");  // a folder in the file's place
  ops.state.HistoryIniFile = Path("History.ini");
  LoadDialogLogic load(env);
  load.fields() = {data_, "0", "FF", "0", "FF", true, kLoadBinary, true};
  EXPECT_FALSE(load.Load());
  SaveDialogLogic save(env);
  save.fields() = {Path("out.bin"), "0", "FF", kSaveBinary};
  EXPECT_FALSE(save.Save());
  const std::string text = Path("History.ini") + " cannot be written.";
  // Both dialogs report the same unwritable file, and each returns false.
  EXPECT_EQ(Texts(), (std::vector<std::string>{text, text}));
  EXPECT_FALSE(session.pending_range_size);
}

TEST_F(LoadDialogTest, RelativeNamesFollowTheLastBrowseFolder) {
  std::filesystem::create_directory(dir_ / "sub");
  const std::string other = File("sub/other.bin", std::string(16, 'x'));
  LoadDialogLogic dialog(env);
  // Browsing to sub/other.bin records sub/ as the browse folder, and the 16-byte file gives an end
  // of F.
  dialog.BrowseChosen(other);
  EXPECT_EQ(session.browse_folder, Path("sub") + "/");
  EXPECT_EQ(dialog.fields().source_end, "000000F");

  dialog.fields().name = "data.bin";  // not in sub/
  // The relative name now resolves in sub/, which has no data.bin yet, so Load is refused.
  EXPECT_FALSE(dialog.Load());
  File("sub/data.bin", std::string(32, 'y'));
  dialog.NameEditChange("data.bin");
  // Once sub/data.bin exists, retyping the name sizes the range from it: 32 bytes give an end of
  // 1F.
  EXPECT_EQ(dialog.fields().source_end, "000001F");
  ASSERT_TRUE(dialog.Load());
  EXPECT_EQ(History().ReadString("LoadDlg", "Name", ""), Path("sub/data.bin"));
}

TEST_F(LoadDialogTest, BrowseOpensInTheFolderOfTheNamedFile) {
  std::filesystem::create_directories(dir_ / "elsewhere");
  std::filesystem::create_directories(dir_ / "browsed");
  const std::string elsewhere = File("elsewhere/chip.hex", ":00000001FF\r\n");
  // Each row gives the field's text, the last browse folder, and the folder and name the chooser
  // should open on. Each row is checked for both load and save.
  const struct {
    const char* what;
    std::string field;
    std::string browse_folder;
    std::string folder;  // where the chooser opens
    std::string name;    // the file it picks
  } rows[] = {
      {"a file elsewhere", elsewhere, Path("browsed") + "/", Path("elsewhere") + "/", "chip.hex"},
      {"a new name in a folder that is there", Path("elsewhere/new.bin"), "",
       Path("elsewhere") + "/", ""},
      {"a name in a folder that is not there", Path("gone/chip.hex"), Path("browsed") + "/",
       Path("browsed") + "/", ""},
      {"an empty field, after a Browse", "", Path("browsed") + "/", Path("browsed") + "/", ""},
      {"an empty field, no Browse yet", "", "", Path(""), ""},
      {"a relative name, as the dialog resolves it", "data.bin", "", Path(""), "data.bin"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    session.browse_folder = row.browse_folder;
    for (bool save : {false, true}) {
      const FileDialogRequest request = BrowseRequest(env, save, row.field);
      EXPECT_EQ(request.initial_dir, row.folder);
      EXPECT_EQ(request.initial_name, row.name);
      // Only the load chooser requires the picked file to exist.
      EXPECT_EQ(request.must_exist, !save);
      EXPECT_EQ(request.filter, kDataFileFilter);
    }
  }
}

TEST_F(LoadDialogTest, ANameBeingTypedChangesNothingUntilItIsAFile) {
  LoadDialogLogic dialog(env);
  dialog.fields().source_end = "0000123";
  // Partial or non-file names leave the typed end untouched and raise no message.
  for (const char* typed : {"d", "da", "dat", "data.b", "folder", ""}) {
    dialog.NameEditChange(typed);
    EXPECT_EQ(dialog.fields().source_end, "0000123") << typed;
  }
  dialog.NameEditChange("data.bin");
  // The start is shown with six digits and the end with seven.
  EXPECT_EQ(dialog.fields().source_start, "000000");
  EXPECT_EQ(dialog.fields().source_end, "00000FF");
  EXPECT_TRUE(messages.boxes.empty());
}

TEST_F(LoadDialogTest, OpensOnlyOnceADeviceIsChosen) {
  host.no_device = true;
  LoadDialogLogic dialog(env);
  // Without a device, FormCreate refuses: it sets LoadNeedsDevice, shows a plain box and plays one
  // fail sound. With a device, the flag is cleared again.
  EXPECT_FALSE(dialog.FormCreate());
  EXPECT_EQ(ops.state.LoadNeedsDevice, 1);
  EXPECT_EQ(Texts(), std::vector<std::string>{"Please Selete IC..."});
  EXPECT_TRUE(messages.boxes[0].plain);
  EXPECT_EQ(ops.FailSounds(), 1);

  host.no_device = false;
  EXPECT_TRUE(LoadDialogLogic(env).FormCreate());
  EXPECT_EQ(ops.state.LoadNeedsDevice, 0);
}

TEST_F(LoadDialogTest, ProposesTheLastFileWithItsDetectedFormatAndWholeRange) {
  const std::string hex = ":10000000000102030405060708090A0B0C0D0E0F78\r\n:00000001FF\r\n";
  const std::string file = File("last.hex", hex);
  IniFile h = History();
  h.WriteString("LoadDlg", "Name", file);
  h.WriteInteger("LoadDlg", "SourceSAdd", 0);
  // The stored end is the last offset of the hex text, hex.size() - 1.
  h.WriteInteger("LoadDlg", "SourceEAdd", static_cast<int32_t>(hex.size() - 1));
  h.WriteInteger("LoadDlg", "UserFill", 0x3C);
  h.WriteInteger("LoadDlg", "UnuserFillCheck", 0);

  LoadDialogLogic dialog(env);
  ASSERT_TRUE(dialog.FormCreate());
  const LoadDialogFields& f = dialog.fields();
  EXPECT_EQ(f.name, file);
  // The format is detected from the file's contents rather than read from the history.
  EXPECT_EQ(f.format, kLoadIntelHex);
  EXPECT_EQ(f.source_start, "000000");
  EXPECT_EQ(f.source_end, strprintf("%07zX", hex.size() - 1));
  EXPECT_EQ(f.dest_start, "000000");
  EXPECT_TRUE(f.range_enabled);
  EXPECT_EQ(f.user_fill, "3C");
  EXPECT_FALSE(f.fill_unused);

  // Without the file the form's defaults stay, the stored fill included.
  std::filesystem::remove(file);
  LoadDialogLogic fresh(env);
  ASSERT_TRUE(fresh.FormCreate());
  EXPECT_EQ(fresh.fields().name, "");
  // The default destination has eight digits, while the one shown with the last file has six.
  EXPECT_EQ(fresh.fields().dest_start, "00000000");
  EXPECT_EQ(fresh.fields().user_fill, "FF");
  EXPECT_TRUE(fresh.fields().fill_unused);
}

TEST_F(LoadDialogTest, FormatDecidesTheRangeFieldsAndTheFill) {
  // Range fields are enabled only for codes 1..6. Every code from kLoadIntelHex up turns
  // fill_unused back on, even though it starts off.
  for (int32_t code = 0; code <= kLoadPof; ++code) {
    LoadDialogLogic dialog(env);
    dialog.fields().fill_unused = false;
    dialog.FormatGroupClick(code);
    EXPECT_EQ(dialog.fields().range_enabled, code >= 1 && code <= 6) << code;
    EXPECT_EQ(dialog.fields().fill_unused, code >= kLoadIntelHex) << code;
  }
}

TEST_F(LoadDialogTest, CancelWritesOkZeroAndKeepsTheLanes) {
  LoadDialogLogic dialog(env);
  dialog.LaneClick(kDataOddBytes);
  // Cancel writes only OK "0": the last name stays. The lane chosen before Cancel is kept in the
  // buffer's data mode.
  dialog.Cancel();
  EXPECT_EQ(History().ReadString("LoadDlg", "OK", ""), "0");
  EXPECT_EQ(History().ReadString("LoadDlg", "Name", ""), "/old/file.bin");
  EXPECT_EQ(ops.state.LoadCancelled, 1);
  EXPECT_EQ(ops.buffer.DataMode(), kDataOddBytes);
  EXPECT_TRUE(ops.view.Enabled(Control::Panel7));
  EXPECT_TRUE(ops.view.Enabled(Control::CopyReadBtn));
  EXPECT_TRUE(ops.view.Visible(Step::Read, Layer::n));
  EXPECT_TRUE(ops.view.Visible(Step::Load, Layer::h));
}

TEST_F(LoadDialogTest, SizingCoversTheRangeOrTheDevice) {
  // A range of at least the device's size raises every size to it.
  ops.state.BufferSize = 0x8000;
  ops.state.DeviceBufferSize = 0x10000;
  // The range 0x30000 is at least the device buffer's 0x10000, so every size is raised to it. The
  // buffer gets kSizeExtra on top, and the device sizing is not called.
  ApplyLoadBufferSizing(0x30000, ctx, host);
  EXPECT_EQ(ops.device.IcBufferSize, 0x30000u);
  EXPECT_EQ(ops.state.BufferSize, 0x30000u);
  EXPECT_EQ(ops.state.DeviceBufferSize, 0x30000u);
  EXPECT_EQ(ops.buffer.BufSize(), 0x30000u + DataBuffer::kSizeExtra);
  EXPECT_EQ(host.device_sizings, 0);

  // A smaller range sizes the buffer for the device.
  ApplyLoadBufferSizing(0x100, ctx, host);
  EXPECT_EQ(ops.device.IcBufferSize, ops.device.IcDeviceSize);
  EXPECT_EQ(host.device_sizings, 1);
  EXPECT_EQ(ops.state.BufferSize, 0x30000u);  // never below what it was
}

// The load command takes the sizing of the confirmed dialog once; a dialog
// opened again forgets one nobody took.
TEST_F(LoadDialogTest, TheConfirmedSizingIsTakenOnceAndANewDialogDropsIt) {
  // Before any confirmed Load, there is no sizing to take.
  EXPECT_FALSE(session.TakeBufferSizing(ctx, host));
  LoadDialogLogic dialog(env);
  dialog.fields() = {data_, "0", "FF", "0", "FF", true, kLoadBinary, true};
  ASSERT_TRUE(dialog.Load());
  // Taking the sizing clears the pending one, so a second take is empty. The returned function
  // does nothing until it is called.
  const std::function<void()> sizing = session.TakeBufferSizing(ctx, host);
  ASSERT_TRUE(sizing);
  EXPECT_FALSE(session.TakeBufferSizing(ctx, host));
  EXPECT_EQ(host.device_sizings, 0);  // not before the load command runs it
  sizing();
  EXPECT_EQ(host.device_sizings, 1);  // a range below the device's size
  EXPECT_EQ(ops.device.IcBufferSize, ops.device.IcDeviceSize);

  // A second Load leaves a sizing pending, and the next dialog's FormCreate drops it.
  ASSERT_TRUE(dialog.Load());
  LoadDialogLogic next(env);
  ASSERT_TRUE(next.FormCreate());
  EXPECT_FALSE(session.pending_range_size);
  EXPECT_FALSE(session.TakeBufferSizing(ctx, host));
}

class SaveDialogTest : public testing::LoadSaveFixture {
 protected:
  void SetUp() override {
    LoadSaveFixture::SetUp();
    // The buffer is resized to 0x1000100 so that even the end 0x1000000 lies inside it. OK is set
    // to "1" so that changes can be seen.
    ops.buffer.ResizeBuffer(0x1000100, messages);  // room for every format's limit
    History().WriteString("SaveDlg", "OK", "1");
  }
  std::optional<SaveRequest> Save(const std::string& name, const char* start, const char* end,
                                  int32_t format) {
    SaveDialogLogic dialog(env);
    dialog.fields() = {name, start, end, format};
    return dialog.Save();
  }
};

TEST_F(SaveDialogTest, EachFormatRefusesWhatItCannotHold) {
  struct Row {
    int32_t format;
    const char* end;
    bool accepted;
  };
  // Largest accepted ends: Intel HEX FFFFF; S1 and Tektronix FFFF; S2 FFFFFF. S3 and binary take
  // 1000000, the largest end tried.
  const Row rows[] = {
      {kSaveIntelHex, "FFFFF", true},     {kSaveIntelHex, "100000", false},
      {kSaveMotorolaS1, "FFFF", true},    {kSaveMotorolaS1, "10000", false},
      {kSaveTektronix, "FFFF", true},     {kSaveTektronix, "10000", false},
      {kSaveMotorolaS2, "FFFFFF", true},  {kSaveMotorolaS2, "1000000", false},
      {kSaveMotorolaS3, "1000000", true}, {kSaveBinary, "1000000", true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::PrintToString(row.format) + " " + row.end);
    messages.boxes.clear();
    // OK is reset to "0" before each row, so an accepted save shows as "1" and a refused one
    // leaves the bytes as they were.
    History().WriteString("SaveDlg", "OK", "0");
    const std::string before = HistoryBytes();
    const std::optional<SaveRequest> request = Save(Path("out.hex"), "0", row.end, row.format);
    EXPECT_EQ(request.has_value(), row.accepted);
    if (request) {
      EXPECT_EQ(request->name, Path("out.hex"));
      EXPECT_EQ(request->first, 0);
      EXPECT_EQ(request->last, static_cast<int64_t>(HexTextToInt(row.end)));
      EXPECT_EQ(request->format, row.format);
      EXPECT_TRUE(messages.boxes.empty());
      EXPECT_EQ(History().ReadString("SaveDlg", "OK", ""), "1");
      EXPECT_EQ(History().ReadInteger("SaveDlg", "SourceEAdd", 0),
                static_cast<int32_t>(HexTextToInt(row.end)));
      EXPECT_EQ(History().ReadInteger("SaveDlg", "Format", -1), row.format);
      EXPECT_EQ(History().ReadString("SaveDlg", "Name", ""), Path("out.hex"));
    } else {
      ASSERT_EQ(messages.boxes.size(), 1u);
      EXPECT_EQ(messages.boxes[0].text, SaveTooBigText(row.format));
      EXPECT_EQ(messages.boxes[0].caption, "SAVE");
      EXPECT_EQ(messages.boxes[0].icon, MessageIcon::Stop);
      EXPECT_EQ(HistoryBytes(), before);
    }
  }
}

TEST_F(SaveDialogTest, RefusedNamesAndRangesWriteNothing) {
  struct Row {
    const char* name;
    std::string file;
    const char* start;
    const char* end;
    const char* text;
  };
  // The buffer's size as an address text is one past the last byte, so it is refused as an end.
  const std::string size = HexAddressText(ops.buffer.BufSize());
  const Row rows[] = {
      {"empty name", "", "0", "FF", "No File Name!!"},
      {"name with a line feed", "a\n[Option]\nsound_setup=abc", "0", "FF", "No File Name!!"},
      {"name with a carriage return", "a\rb.bin", "0", "FF", "No File Name!!"},
      {"end not above start", Path("o.bin"), "FF", "FF", "Input Value Error !"},
      {"end past the buffer", Path("o.bin"), "0", size.c_str(), "Input Value Error !"},
  };
  const std::string before = HistoryBytes();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    messages.boxes.clear();
    EXPECT_FALSE(Save(row.file, row.start, row.end, kSaveBinary));
    EXPECT_EQ(Texts(), std::vector<std::string>{row.text});
    EXPECT_EQ(HistoryBytes(), before);
  }
  // Only SetUp's SaveDlg section exists, so no refused row created another section.
  EXPECT_EQ(IniFile(Path("History_1.ini")).ReadSections(), (std::vector<std::string>{"SaveDlg"}));
}

TEST_F(SaveDialogTest, AnExistingFileIsAskedAboutOnce) {
  const std::string file = File("keep.bin", "precious");
  History().WriteString("SaveDlg", "OK", "0");
  const std::string before = HistoryBytes();
  // Cancel on the overwrite question refuses the save, and neither the history nor the file
  // changes.
  messages.answers = {MessageResult::Cancel};
  EXPECT_FALSE(Save(file, "0", "FF", kSaveBinary));
  ASSERT_EQ(messages.boxes.size(), 1u);
  EXPECT_EQ(messages.boxes[0].text, "File is Exist ! Are sure to save ?");
  EXPECT_EQ(messages.boxes[0].caption, "Save File");
  EXPECT_EQ(messages.boxes[0].buttons, MessageButtons::OkCancel);
  EXPECT_EQ(HistoryBytes(), before);
  EXPECT_EQ(testing::ReadFile(file), "precious");

  messages.boxes.clear();
  messages.answers = {MessageResult::Ok};
  // With Ok the save is accepted; the one box is that same question.
  EXPECT_TRUE(Save(file, "0", "FF", kSaveBinary));
  EXPECT_EQ(messages.boxes.size(), 1u);
  EXPECT_EQ(History().ReadString("SaveDlg", "OK", ""), "1");
}

TEST_F(SaveDialogTest, RangeButtons) {
  SaveDialogLogic dialog(env);
  // The IC button gives the device's range 0..7FFF, with the start in six digits.
  dialog.FillICSizeBBClick();
  EXPECT_EQ(dialog.fields().source_start, "000000");
  EXPECT_EQ(dialog.fields().source_end, "0007FFF");

  dialog.fields().name = "data.bin";
  dialog.FillFileBtnClick();
  EXPECT_EQ(Texts(), std::vector<std::string>{"No File Seleted!!"});
  File("data.bin", std::string(0x1234, 'x'));
  dialog.FillFileBtnClick();
  // A 0x1234-byte file ends at 0x1233.
  EXPECT_EQ(dialog.fields().source_end, "0001233");

  dialog.FillMaxBtnClick();  // the buffer is larger than the device: as it is
  EXPECT_EQ(dialog.fields().source_end, HexAddressText(ops.buffer.BufSize() - 1));
  ops.buffer.ResizeBuffer(0x100, messages);
  // The buffer is grown to the device's 0x8000 plus kSizeExtra. The end 0x83FF shows that
  // kSizeExtra is 0x400.
  dialog.FillMaxBtnClick();  // grown for the device first
  EXPECT_EQ(ops.buffer.BufSize(), 0x8000u + DataBuffer::kSizeExtra);
  EXPECT_EQ(dialog.fields().source_end, "00083FF");

  // A device of no size gives the empty range, which Save refuses.
  ops.device.IcDeviceSize = 0;
  // With a device of size 0, the end becomes 0. Save then refuses it, since the end is not above
  // the start.
  dialog.FillICSizeBBClick();
  EXPECT_EQ(dialog.fields().source_end, "0000000");
  dialog.fields().name = Path("out.bin");
  EXPECT_FALSE(dialog.Save());
}

TEST_F(SaveDialogTest, ProposesTheLastLoadedFileAndSaveFormat) {
  IniFile h = History();
  h.WriteString("LoadDlg", "Name", "/data/last.hex");
  h.WriteInteger("SaveDlg", "Format", kSaveMotorolaS3);
  SaveDialogLogic dialog(env);
  dialog.FormCreate();
  // The name comes from LoadDlg, the last loaded file, and not from SaveDlg.
  EXPECT_EQ(dialog.fields().name, "/data/last.hex");
  EXPECT_EQ(dialog.fields().format, kSaveMotorolaS3);
  EXPECT_EQ(dialog.fields().source_end, "000000");

  h.WriteInteger("SaveDlg", "Format", 9);  // not in the group: its first entry
  dialog.FormCreate();
  // A stored format outside the group falls back to its first entry, kSaveBinary.
  EXPECT_EQ(dialog.fields().format, kSaveBinary);

  dialog.Cancel();
  // Cancel writes OK "0".
  EXPECT_EQ(History().ReadString("SaveDlg", "OK", ""), "0");
}

}  // namespace
}  // namespace quenlet
