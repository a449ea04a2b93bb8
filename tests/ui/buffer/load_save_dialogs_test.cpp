// The load and save dialogs on the offscreen platform, alone and through
// the editor's Load and Save commands.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <QAccessible>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <numeric>

#include "app/load_save_fixture.h"
#include "buffer/format_detect.h"
#include "buffer/load_pipeline.h"
#include "buffer/save_pipeline.h"
#include "platform/program_paths.h"
#include "support/srec_cat.h"
#include "ui/buffer/hex_address_edit.h"
#include "ui/buffer/load_dialog_window.h"
#include "ui/buffer/load_save_windows.h"
#include "ui/buffer/save_dialog_window.h"
#include "ui/buffer/show_sum_window.h"
#include "ui/controls/history_combo_box.h"
#include "ui/controls/window_frame.h"
#include "ui/dialog_script.h"
#include "ui/screenshot.h"

namespace quenlet {
namespace {

using testing::Click;
using ::testing::Contains;
using ::testing::Not;
using testing::SrecCat;
using testing::TextsOf;
using testing::Type;
using testing::WhenShown;

// Forwards to the combo's line edit so that text reaches a history field keystroke by keystroke,
// as a user would type it, and not through SetText.
void Type(THistoryComboBox* box, const QString& text) {
  Type(box->lineEdit(), text);
}

// Runs the editor's Load and Save commands through the real Qt dialogs. The base fixture supplies
// ops, host, messages, env and the temporary directory, and this class adds the window factory and
// the context that LoadFileClick and SaveFileClick take.
class LoadSaveDialogsTest : public testing::LoadSaveFixture {
 protected:
  void SetUp() override {
    LoadSaveFixture::SetUp();
    // paths_ and windows_ are created before context_ because context_ is initialized from *paths_
    // and *windows_.
    paths_ = std::make_unique<ProgramPaths>(dir_.string());
    windows_ = std::make_unique<QtLoadSaveWindows>(nullptr, ctx, host, chooser_, show_sum_,
                                                   Path("quenlet.ini"));
    context_ = std::make_unique<LoadSaveContext>(
        LoadSaveContext{ops.buffer, ops.state, *paths_, messages, ops.progress, *windows_});
    // The summary window would wait for OK.
    QTimer* closer = new QTimer(&show_sum_);
    // Every 10 ms this presses OK on the summary window if it is open. Without it, a command that
    // ends by showing the sum would wait on that window.
    QObject::connect(closer, &QTimer::timeout, &show_sum_, [this] {
      if (show_sum_.isVisible()) show_sum_.OKClick();
    });
    closer->start(10);
  }

  // Adds the bytes in [first, first + count) into a 32-bit unsigned total, because the 0u start
  // value fixes the type. For example, Sum(0, 0x8000) is compared with the view's sum text printed
  // as %08X. first + count must not pass the buffer's end.
  uint32_t Sum(size_t first, size_t count) const {
    auto b = ops.buffer.Bytes();
    return std::accumulate(b.begin() + first, b.begin() + first + count, 0u);
  }

  // Records each file request in requests and answers from answers. windows_ and context_ are
  // declared after it and are destroyed before it.
  testing::FakeFileChooser chooser_;
  TShowSum show_sum_;
  std::unique_ptr<ProgramPaths> paths_;
  std::unique_ptr<QtLoadSaveWindows> windows_;
  std::unique_ptr<LoadSaveContext> context_;
};

TEST_F(LoadSaveDialogsTest, LoadDialogHasItsTextsAndLimits) {
  TLoadDlg dialog(env, chooser_, Path("quenlet.ini"));
  ASSERT_TRUE(dialog.Created());
  EXPECT_EQ(dialog.windowTitle(), "Load File");
  EXPECT_TRUE(dialog.windowFlags() & Qt::FramelessWindowHint);
  const QStringList texts = TextsOf(dialog);
  for (const char* text : {"File :",
                           "Browse",
                           "Format",
                           "Auto Detect",
                           "MS-DOS fn.exe",
                           "MS-DOS fn.com",
                           "Binary / Machine Code",
                           "Intel  HEX",
                           "Motorola HEX",
                           "Tektlonix HEX",
                           "POF",
                           "Source Select :",
                           "Start Address :",
                           "End Address :",
                           "Distination Select :",
                           "Fill unused with",
                           "Data Set",
                           "8 Bits",
                           "16 Bits",
                           "32 Bits",
                           "Every",
                           "EVEN",
                           "ODD",
                           "1'st",
                           "2'nd",
                           "3'rd",
                           "4'th",
                           "Load",
                           "Cancel"}) {
    // Checks only that each caption is present, matched exactly, including inner spacing such as
    // the two spaces in "Intel  HEX". Their order and position are not checked.
    EXPECT_TRUE(texts.contains(text)) << text;
  }
  EXPECT_EQ(dialog.SourceSAdd()->text(), "000000");
  EXPECT_EQ(dialog.SourceEAdd()->text(), "000000");
  EXPECT_EQ(dialog.DistSAdd()->text(), "00000000");
  EXPECT_EQ(dialog.UserFill()->text(), "FF");
  EXPECT_TRUE(dialog.UnuserFillCheck()->isChecked());
  EXPECT_EQ(dialog.FormatGroup()->checkedId(), kLoadAutoDetect);
  EXPECT_EQ(dialog.NameEdit()->insertPolicy(), QComboBox::NoInsert);
  EXPECT_EQ(dialog.NameEdit()->IniSection(), "BinaryEditLoadFileHistory");
  EXPECT_EQ(dialog.NameEdit()->MaxHistoryLength(), 10);
  // All three address fields share the same digit limit and each has a name for screen readers.
  for (HexAddressEdit* edit : {dialog.SourceSAdd(), dialog.SourceEAdd(), dialog.DistSAdd()}) {
    EXPECT_EQ(edit->MaxDigits(), kAddressDigits);
    EXPECT_FALSE(edit->accessibleName().isEmpty());
  }
  dialog.show();
  testing::SaveScreenshot(dialog, "load_dialog");
  // The fill field holds two characters, so the third keystroke of "100" is dropped.
  Type(dialog.UserFill(), "100");
  EXPECT_EQ(dialog.UserFill()->text(), "10");  // a fill of 100 cannot be typed
}

TEST_F(LoadSaveDialogsTest, SaveDialogHasItsTexts) {
  TLoadSaveDlg dialog(env, chooser_, Path("quenlet.ini"));
  EXPECT_EQ(dialog.windowTitle(), "Save File");
  EXPECT_TRUE(dialog.windowFlags() & Qt::FramelessWindowHint);
  const QStringList texts = TextsOf(dialog);
  for (const char* text :
       {"Name :", "Browse", "Format", "Binary/Machine Code", "Intel Hex", "Motorola S1",
        "Motorola S2", "Motorola S3", "Tektlonix HEX", "Save Range  :", "Start Address [HEX-Byte]:",
        "End Address [HEX-Byte] :", "File", "Max", "IC", "Save", "Cancel"}) {
    EXPECT_TRUE(texts.contains(text)) << text;
  }
  EXPECT_EQ(dialog.NameEdit()->IniSection(), "BinSaveFileHistory");
  EXPECT_EQ(dialog.NameEdit()->Text(), "None");  // no file loaded yet
  dialog.show();
  // The IC button fills the end field with the end of the device range, seven hex digits wide.
  Click(dialog.FillICSizeBB());
  EXPECT_EQ(dialog.SourceEAdd()->text(), "0007FFF");
  testing::SaveScreenshot(dialog, "save_dialog");
}

TEST_F(LoadSaveDialogsTest, BothHaveTheHeadingBandAndBrowseWhereTheirFieldPoints) {
  std::filesystem::create_directory(dir_ / "elsewhere");
  const std::string named = File("elsewhere/chip.bin", "xy");
  TLoadDlg load(env, chooser_, Path("quenlet.ini"));
  TLoadSaveDlg save(env, chooser_, Path("quenlet.ini"));
  // A table of the parts the checks need, so that the same loop covers both dialogs.
  const struct {
    QDialog* dialog;
    THistoryComboBox* name;
    QPushButton* browse;
    const char* field;  // what a screen reader calls the name field
  } dialogs[] = {{&load, load.NameEdit(), load.BitBtn1(), "File"},
                 {&save, save.NameEdit(), save.BitBtn1(), "Name"}};
  for (const auto& d : dialogs) {
    SCOPED_TRACE(d.dialog->windowTitle().toStdString());
    d.dialog->show();
    auto* band = d.dialog->findChild<QWidget*>("TitleBand");
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->geometry(), QRect(0, 0, d.dialog->width(), kTitleBandHeight));
    for (QWidget* w : d.dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      // The band itself, the window edge and hidden children are skipped. Every other direct child
      // must start at or below the band's bottom.
      if (w == band || w->objectName() == "WindowEdge" || !w->isVisible()) continue;
      EXPECT_GE(w->y(), kTitleBandHeight) << w->objectName().toStdString();
    }
    Type(d.name->lineEdit(), QString::fromStdString(named));
    QAccessibleInterface* field = QAccessible::queryAccessibleInterface(d.name);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(QAccessible::Name).toStdString(), d.field);
    EXPECT_EQ(field->text(QAccessible::Value).toStdString(), named);
    Click(d.browse);
    ASSERT_FALSE(chooser_.requests.empty());
    // Browse opens the chooser in the folder of the typed name, given with a trailing slash, and
    // proposes the file's leaf name.
    EXPECT_EQ(chooser_.requests.back().initial_dir, Path("elsewhere") + "/");
    EXPECT_EQ(chooser_.requests.back().initial_name, "chip.bin");
    // Hidden again so that each pass shows only one dialog.
    d.dialog->hide();
  }
}

TEST_F(LoadSaveDialogsTest, AfterAnIntelHexLoadTheDialogProposesFormatFourAndTheWholeFile) {
  const std::string hex = File("first.hex",
                               ":10000000000102030405060708090A0B0C0D0E0F78\r\n"
                               ":0400100010111213A6\r\n:00000001FF\r\n");
  // Browse takes this path from the chooser's answers, so no real file picker opens.
  chooser_.answers = {hex};
  WhenShown<TLoadDlg>([](TLoadDlg& d) {
    Click(d.BitBtn1());  // Browse
    // BitBtn2 is the Load button. WhenShown runs this lambda once the command's dialog is on
    // screen.
    Click(d.BitBtn2());
  });
  ASSERT_TRUE(LoadFileClick(*context_));
  ASSERT_EQ(chooser_.requests.size(), 1u);
  // The load chooser insists on an existing file and uses the data-file filter.
  EXPECT_TRUE(chooser_.requests[0].must_exist);
  EXPECT_EQ(chooser_.requests[0].filter, kDataFileFilter);
  EXPECT_EQ(ops.buffer.Bytes()[0x13], 0x13);
  EXPECT_EQ(ops.view.SumText(), strprintf("%08X", Sum(0, 0x8000)));
  EXPECT_EQ(host.load_path, hex);

  // The proposed end is the file's raw length minus one. The three lines here are 45, 21 and 13
  // characters, so 79 bytes give an end of 0x4E.
  const std::string size = HexAddressText(testing::ReadFile(hex).size() - 1);
  WhenShown<TLoadDlg>([&](TLoadDlg& d) {
    EXPECT_EQ(d.NameEdit()->Text(), hex);
    EXPECT_EQ(d.FormatGroup()->checkedId(), kLoadIntelHex);
    EXPECT_EQ(d.SourceSAdd()->text(), "000000");
    EXPECT_EQ(d.SourceEAdd()->text(), QString::fromStdString(size));
    // The history holds this one file, once.
    EXPECT_EQ(d.NameEdit()->Items(), std::vector<std::string>{hex});
    testing::SaveScreenshot(d, "load_dialog_intel_hex");
    QTest::keyClick(&d, Qt::Key_Escape);
  });
  // Escape cancels, so the second command reports no load.
  EXPECT_FALSE(LoadFileClick(*context_));
}

TEST_F(LoadSaveDialogsTest, FifoFolderAndTypedNamesNeverHangOrNag) {
  // A named pipe with no writer. Opening it for reading would block, so the dialog has to refuse
  // it without opening it.
  ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
  std::filesystem::create_directory(dir_ / "folder");
  // Set to "1" beforehand so that the check after cancelling shows the command wrote "0" itself.
  History().WriteString("LoadDlg", "OK", "1");  // an earlier load
  // Snapshot of the history file. Every refused load below must leave these bytes as they are.
  const std::string before = HistoryBytes();
  WhenShown<TLoadDlg>([&](TLoadDlg& d) {
    Type(d.NameEdit(), QString::fromStdString(Path("no/such/file.bin")));
    // A path typed one character at a time, missing at every step, raises no message while it is
    // typed.
    EXPECT_TRUE(messages.boxes.empty());  // no box per keystroke
    for (const char* name : {"fifo", "folder"}) {
      // Each refusal shows exactly one "Not Found File ! " box and leaves the dialog open for
      // another name.
      messages.boxes.clear();
      Type(d.NameEdit(), QString::fromStdString(Path(name)));
      Click(d.BitBtn2());
      EXPECT_EQ(Texts(), std::vector<std::string>{"Not Found File ! "}) << name;
      EXPECT_TRUE(d.isVisible());
    }
    EXPECT_EQ(HistoryBytes(), before);
    // A name that cannot be typed, set into the field: refused the same way.
    messages.boxes.clear();
    // SetText bypasses typing, so a newline can enter the name. File creates that file, and the
    // dialog still refuses it.
    d.NameEdit()->SetText(File("x\ny.bin", "xy"));
    Click(d.BitBtn2());
    EXPECT_EQ(Texts(), std::vector<std::string>{"Not Found File ! "});
    EXPECT_EQ(HistoryBytes(), before);
    QTest::keyClick(&d, Qt::Key_Escape);
  });
  const uint32_t size_before = ops.buffer.BufSize();
  // After Escape, nothing is loaded, the OK flag reads "0", the cancel is counted once and the
  // buffer keeps its size.
  EXPECT_FALSE(LoadFileClick(*context_));
  EXPECT_EQ(History().ReadString("LoadDlg", "OK", ""), "0");
  EXPECT_EQ(ops.state.LoadCancelled, 1);
  EXPECT_EQ(ops.buffer.BufSize(), size_before);
}

TEST_F(LoadSaveDialogsTest, EscapeAndCloseNeverReplayTheLastLoadOrSave) {
  const std::string data = File("data.bin", std::string(0x100, '\x11'));
  WhenShown<TLoadDlg>([&](TLoadDlg& d) {
    Type(d.NameEdit(), QString::fromStdString(data));
    Click(d.BitBtn2());
  });
  ASSERT_TRUE(LoadFileClick(*context_));
  // Marks the buffer after the load. A replayed load would restore 0x11 here.
  ops.buffer.Bytes()[0] = 0x99;  // an edit after the load

  WhenShown<TLoadDlg>([](TLoadDlg& d) { QTest::keyClick(&d, Qt::Key_Escape); });
  EXPECT_FALSE(LoadFileClick(*context_));
  EXPECT_EQ(ops.buffer.Bytes()[0], 0x99);

  const std::string out = Path("out.bin");
  WhenShown<TLoadSaveDlg>([&](TLoadSaveDlg& d) {
    Type(d.NameEdit(), QString::fromStdString(out));
    Type(d.SourceEAdd(), "FF");
    Click(d.BitBtn2());
  });
  ASSERT_TRUE(SaveFileClick(*context_));
  // The output is removed so that a replayed save would show up as the file appearing again.
  std::filesystem::remove(out);
  // Cancelling by Escape and by the frame's close must behave alike.
  for (bool by_close : {false, true}) {
    WhenShown<TLoadSaveDlg>([by_close](TLoadSaveDlg& d) {
      if (by_close) {
        d.close();  // the frame's close button
      } else {
        QTest::keyClick(&d, Qt::Key_Escape);
      }
    });
    EXPECT_FALSE(SaveFileClick(*context_));
    EXPECT_EQ(History().ReadString("SaveDlg", "OK", ""), "0");
    EXPECT_FALSE(std::filesystem::exists(out));
  }
}

TEST_F(LoadSaveDialogsTest, SaveCancelledOnAnExistingFileWritesNothing) {
  const std::string keep = File("keep.bin", "precious");
  const std::string before = HistoryBytes();
  // Queues the answer to the overwrite question.
  messages.answers = {MessageResult::Cancel};
  WhenShown<TLoadSaveDlg>([&](TLoadSaveDlg& d) {
    Type(d.NameEdit(), QString::fromStdString(keep));
    Type(d.SourceEAdd(), "FF");
    Click(d.BitBtn2());
    // The question comes while the dialog is still open, before anything is written to the file or
    // the history.
    EXPECT_EQ(Texts(), std::vector<std::string>{"File is Exist ! Are sure to save ?"});
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(HistoryBytes(), before);
    // BitBtn3 is Cancel. The file keeps its old contents and the OK flag reads "0".
    Click(d.BitBtn3());
  });
  EXPECT_FALSE(SaveFileClick(*context_));
  EXPECT_EQ(testing::ReadFile(keep), "precious");
  EXPECT_EQ(History().ReadString("SaveDlg", "OK", ""), "0");
}

TEST_F(LoadSaveDialogsTest, LanesShowDataModeAsItIsAndCancelKeepsAChange) {
  ops.buffer.SetDataMode(kDataOddBytes);
  {
    TLoadDlg dialog(env, chooser_, Path("quenlet.ini"));
    dialog.show();
    // Painting must not write the shown lane back into the buffer's mode.
    dialog.repaint();
    EXPECT_EQ(dialog.DataSet()->checkedId(), kDataOddBytes);
    EXPECT_EQ(ops.buffer.DataMode(), kDataOddBytes);  // a repaint changes nothing
  }
  ops.buffer.SetDataMode(kDataSwapPairs);  // no radio for it
  WhenShown<TLoadDlg>([&](TLoadDlg& d) {
    // No radio matches this mode, so the group reports -1, Qt's value for no checked button.
    EXPECT_EQ(d.DataSet()->checkedId(), -1);
    Click(d.findChild<QRadioButton*>("th_32"));
    // A lane click changes the buffer's mode at once. Cancelling the dialog afterwards leaves that
    // change in place.
    EXPECT_EQ(ops.buffer.DataMode(), kDataGroupByte3);
    Click(d.BitBtn3());
  });
  EXPECT_FALSE(LoadFileClick(*context_));
  EXPECT_EQ(ops.buffer.DataMode(), kDataGroupByte3);
}

TEST_F(LoadSaveDialogsTest, EnterInTheNameFieldLoads) {
  const std::string data = File("data.bin", std::string(0x40, '\x22'));
  WhenShown<TLoadDlg>([&](TLoadDlg& d) {
    Type(d.NameEdit(), QString::fromStdString(data));
    // Typing the name proposes the whole file as the range: 0x40 bytes end at 0x3F.
    EXPECT_EQ(d.SourceEAdd()->text(), "000003F");
    // Return in the name field acts as Load.
    QTest::keyClick(d.NameEdit()->lineEdit(), Qt::Key_Return);
  });
  ASSERT_TRUE(LoadFileClick(*context_));
  EXPECT_EQ(ops.buffer.Bytes()[0x3F], 0x22);
  EXPECT_EQ(IniFile(Path("quenlet.ini")).ReadString("BinaryEditLoadFileHistory", "H0", ""), data);
}

TEST_F(LoadSaveDialogsTest, ADamagedFileLeavesTheBufferAsItWasSizeIncluded) {
  // A range larger than the device, of a hex file with a bad record.
  std::string text;
  // 0x1000 lines of 45 characters each, 184,320 bytes in all.
  for (int i = 0; i < 0x1000; ++i) {
    text += ":10" + strprintf("%04X", i * 16) + "00" + std::string(32, '0') + "00\r\n";
  }
  const std::string bad = File("bad.hex", text);
  const uint32_t size_before = ops.buffer.BufSize();
  // A copy taken so the failed load can be shown to leave every size as it was.
  const MainFormState state_before = ops.state;
  WhenShown<TLoadDlg>([&](TLoadDlg& d) {
    Type(d.NameEdit(), QString::fromStdString(bad));
    Click(d.FormatGroup()->button(kLoadIntelHex));
    Click(d.BitBtn2());
  });
  EXPECT_FALSE(LoadFileClick(*context_));
  EXPECT_FALSE(Texts().empty());
  // The load path and the history still name what the buffer holds.
  EXPECT_EQ(host.load_path, "");
  EXPECT_FALSE(std::filesystem::exists(Path("quenlet.ini")));
  EXPECT_EQ(ops.buffer.BufSize(), size_before);
  EXPECT_EQ(ops.state.BufferSize, state_before.BufferSize);
  EXPECT_EQ(ops.state.DeviceBufferSize, state_before.DeviceBufferSize);
  EXPECT_EQ(host.device_sizings, 0);

  // The same range of a good file is sized by the dialog's decision.
  const std::string good = File("good.bin", text);
  WhenShown<TLoadDlg>([&](TLoadDlg& d) {
    Type(d.NameEdit(), QString::fromStdString(good));
    Click(d.FormatGroup()->button(kLoadBinary));
    Click(d.BitBtn2());
  });
  ASSERT_TRUE(LoadFileClick(*context_));
  EXPECT_EQ(host.load_path, good);
  EXPECT_EQ(IniFile(Path("quenlet.ini")).ReadString("BinaryEditLoadFileHistory", "H0", ""), good);
  // 184,320 − 1 = 0x2CFFF is both the device size and the IC size the dialog settles on.
  const uint32_t range = static_cast<uint32_t>(text.size() - 1);
  EXPECT_EQ(ops.state.DeviceBufferSize, range);
  EXPECT_EQ(ops.device.IcBufferSize, range);
  // The dialog's size, then the range reader's growth of 1024.
  EXPECT_EQ(ops.buffer.BufSize(), range + 2 * DataBuffer::kSizeExtra);
}

// File names are bytes: a Latin-1 name and a Big5 one are neither UTF-8.
TEST_F(LoadSaveDialogsTest, NamesThatAreNotUtf8LoadSaveAndStayInTheHistory) {
  const std::string latin1 = File("caf\xE9.bin", std::string(0x10, '\x41'));
  const std::string big5 = File("\xA4\xA4\xA4\xE5.bin", std::string(0x20, '\x42'));
  const std::string saved = Path("sav\xE9.bin");
  // Both histories are seeded, and the last load name is set, before any dialog opens.
  IniFile names(Path("quenlet.ini"));
  names.WriteString("BinaryEditLoadFileHistory", "H0", big5);
  names.WriteString("BinSaveFileHistory", "H0", saved);
  History().WriteString("LoadDlg", "Name", latin1);  // the last load, proposed again

  WhenShown<TLoadDlg>([&](TLoadDlg& d) {
    // Text() returns the stored bytes unchanged. The visible Qt text is a converted string, so its
    // UTF-8 form differs from those bytes.
    EXPECT_EQ(d.NameEdit()->Text(), latin1);
    EXPECT_EQ(d.NameEdit()->currentText().toStdString(), Path("caf\xC3\xA9.bin"));
    // 0x10 bytes end at 0x0F.
    EXPECT_EQ(d.SourceEAdd()->text(), "000000F");
    Click(d.BitBtn2());
  });
  ASSERT_TRUE(LoadFileClick(*context_));
  EXPECT_EQ(ops.buffer.Bytes()[0xF], 0x41);
  EXPECT_EQ(host.load_path, latin1);

  // Picked from the history.
  WhenShown<TLoadDlg>([&](TLoadDlg& d) {
    // The file just loaded moves to the front of the load history, ahead of the seeded name.
    ASSERT_EQ(d.NameEdit()->Items(), (std::vector<std::string>{latin1, big5}));
    // setCurrentIndex alone does not emit activated, so the signal is emitted here to act as a
    // user's pick. The pick then sets the range, which is 0x1F for 0x20 bytes.
    d.NameEdit()->setCurrentIndex(1);
    emit d.NameEdit()->activated(1);
    EXPECT_EQ(d.SourceEAdd()->text(), "000001F");
    Click(d.BitBtn2());
  });
  ASSERT_TRUE(LoadFileClick(*context_));
  EXPECT_EQ(ops.buffer.Bytes()[0x1F], 0x42);
  EXPECT_EQ(host.load_path, big5);

  WhenShown<TLoadSaveDlg>([&](TLoadSaveDlg& d) {
    EXPECT_EQ(d.NameEdit()->Text(), big5);  // the last loaded file
    // The save dialog first proposes the last loaded file. Index 0 of its list is the save
    // history's name.
    d.NameEdit()->setCurrentIndex(0);       // the save history's name
    // End 0x1F saves the 0x20 bytes that were just loaded.
    Type(d.SourceEAdd(), "1F");
    Click(d.BitBtn2());
  });
  ASSERT_TRUE(SaveFileClick(*context_));
  EXPECT_EQ(testing::ReadFile(saved), std::string(0x20, '\x42'));
  // Saving to a file that does not exist yet is not refused as missing.
  EXPECT_THAT(Texts(), Not(Contains("Not Found File ! ")));

  const IniFile after(Path("quenlet.ini"));
  // The most recent load is H0 and the one before it is H1.
  EXPECT_EQ(after.ReadString("BinaryEditLoadFileHistory", "H0", ""), big5);
  EXPECT_EQ(after.ReadString("BinaryEditLoadFileHistory", "H1", ""), latin1);
  EXPECT_EQ(after.ReadString("BinSaveFileHistory", "H0", ""), saved);
}

TEST_F(LoadSaveDialogsTest, ALoadPathOfZeroBecomesTheNameWithItsRange) {
  File("0", std::string(16, '\x33'));
  // A load path of "0" is still taken as a file name, and the dialog proposes it with its 16-byte
  // range.
  host.load_path = "0";
  WhenShown<TLoadDlg>([](TLoadDlg& d) {
    EXPECT_EQ(d.NameEdit()->Text(), "0");
    EXPECT_EQ(d.SourceEAdd()->text(), "000000F");
    Click(d.BitBtn2());
  });
  ASSERT_TRUE(LoadFileClick(*context_));
  // After loading, the stored path is the file's full path in the test directory.
  EXPECT_EQ(host.load_path, Path("0"));
  EXPECT_EQ(ops.buffer.Bytes()[0xF], 0x33);
}

TEST_F(LoadSaveDialogsTest, NoDeviceChosenOpensNoDialog) {
  // No WhenShown is set up, because the command must stop before it opens a dialog.
  host.no_device = true;
  EXPECT_FALSE(LoadFileClick(*context_));
  EXPECT_EQ(ops.state.LoadNeedsDevice, 1);
  EXPECT_EQ(Texts(), std::vector<std::string>{"Please Selete IC..."});
}

TEST_F(LoadSaveDialogsTest, SrecCatFileLoadsAndSavesAsS3ThatSrecCatReadsBack) {
  std::string bytes(0x8000, '\0');
  // Varies the bytes with both the index and its high part, so any misplaced byte breaks the
  // comparison.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + (i >> 8));
  File("image.bin", bytes);
  // The external srec_cat tool writes the Intel HEX copy, and the assertion needs it to succeed.
  ASSERT_TRUE(SrecCat(Path("image.bin") + " -binary -o " + Path("image.hex") + " -intel"));
  const std::string hex = Path("image.hex");

  WhenShown<TLoadDlg>([&](TLoadDlg& d) {
    Type(d.NameEdit(), QString::fromStdString(hex));
    // The format is left at Auto Detect, which has to recognize the tool's output.
    Click(d.BitBtn2());  // Auto Detect
  });
  ASSERT_TRUE(LoadFileClick(*context_));
  ASSERT_EQ(std::string(ops.buffer.Bytes().begin(), ops.buffer.Bytes().begin() + 0x8000), bytes);
  EXPECT_EQ(ops.view.SumText(), strprintf("%08X", Sum(0, 0x8000)));

  const std::string s3 = Path("copy.s3");
  WhenShown<TLoadSaveDlg>([&](TLoadSaveDlg& d) {
    Type(d.NameEdit(), QString::fromStdString(s3));
    Click(d.FormatGroup()->button(kSaveMotorolaS3));
    // The IC button sets the range to the whole device for the S3 save.
    Click(d.FillICSizeBB());
    Click(d.BitBtn2());
  });
  ASSERT_TRUE(SaveFileClick(*context_));
  // Reading the S3 file back into binary with the same tool must give the original bytes, which
  // proves the round trip.
  ASSERT_TRUE(SrecCat(s3 + " -motorola -o " + Path("back.bin") + " -binary"));
  EXPECT_EQ(testing::ReadFile(Path("back.bin")), bytes);
  EXPECT_EQ(IniFile(Path("quenlet.ini")).ReadString("BinSaveFileHistory", "H0", ""), s3);
}

}  // namespace
}  // namespace quenlet
