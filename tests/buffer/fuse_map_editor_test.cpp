// The fuse-map editor's logic: the map it builds, hostile geometry, the
// grid's window onto the map with its wraps and jumps, fills, the checksum
// display, and JEDEC loads and saves through the file chooser.
#include "buffer/fuse_map_editor.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "buffer/data_buffer.h"
#include "buffer/fuse_map.h"
#include "buffer/jedec_file.h"
#include "device/selected_device.h"
#include "state/buffer_limits.h"
#include "state/main_form_state.h"
#include "support/fake_fuse_host.h"
#include "support/fakes.h"
#include "support/temp_dir.h"

namespace quenlet {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

// Each test builds its editor through Select, which works against the fake map, host, message
// boxes, file chooser and data buffer of FuseEditorParts, and then reads its results back from
// those same fakes.
class FuseEditorTest : public testing::TempDirTest, protected testing::FuseEditorParts {
 protected:
  // A new editor for a device of this geometry, as the shell makes one.
  FuseMapEditor& Select(uint32_t count, uint32_t columns, uint32_t rows, uint8_t pins = 24,
                        int32_t intact = 0) {
    // The geometry goes into the fakes first, so that the editor built next and its InitFuseMap
    // see the device's fuse count, columns, rows, pins and intact setting.
    Geometry(count, columns, rows, pins, intact);
    editor_ = std::make_unique<FuseMapEditor>(Links());
    // The handler is installed before InitFuseMap, so the redraws that InitFuseMap asks for are
    // counted too; redraws_ is never reset, so later tests can only check that it grew.
    editor_->SetRedrawHandler([this] { ++redraws_; });
    editor_->InitFuseMap();
    return *editor_;
  }
  // Turns the grid's window and focus into an absolute fuse number. For example, with row origin
  // 10, column origin 3, focus (2, 1) and 44 columns: (10 + 1) * 44 + 3 + 2 = 489.
  int64_t Focused() const {
    const FuseMapEditor& e = *editor_;
    return (e.RowOrigin() + e.FocusY()) * e.FuseColumns() + e.ColumnOrigin() + e.FocusX();
  }
  // Copies the fuses into a vector, so that whole maps can be compared and printed when they
  // differ.
  std::vector<uint8_t> Map() const { return {map.Fuses().begin(), map.Fuses().end()}; }
  std::string File(const std::string& name, const std::string& text) {
    testing::WriteFile(Path(name), text);
    return Path(name);
  }
  // The fake chooser hands back its queued answers in order, so the path must be queued before the
  // load asks for a file.
  bool Load(const std::string& path) {
    files.answers.push_back(path);
    return editor_->GAL_loadClick();
  }

  // Select replaces this pointer, which destroys the editor that was there before.
  std::unique_ptr<FuseMapEditor> editor_;
  int redraws_ = 0;
};

TEST_F(FuseEditorTest, NewEditorHoldsAClearedMapAndNoSum) {
  FuseMapEditor& e = Select(2194, 44, 50);
  ASSERT_TRUE(e.HasMap());
  EXPECT_EQ(e.GetFuseMapHandle(), &map);
  // The block holds the 2194 fuses followed by 4096 extra cells. Every fuse starts cleared, and
  // every extra cell holds kNoFuse.
  ASSERT_EQ(map.Block().size(), 2194u + 4096);
  for (size_t i = 0; i < map.Block().size(); ++i) {
    ASSERT_EQ(map.Block()[i], i < 2194 ? 0 : FuseMap::kNoFuse) << i;
  }
  // Columns and rows are both written as four decimal digits.
  EXPECT_EQ(e.SquareText(), "Square : 0044 * 0050 ");
  EXPECT_EQ(e.HorizontalMax(), 20);
  EXPECT_EQ(e.VerticalMax(), 50 - 8 + 6);
  EXPECT_TRUE(messages.boxes.empty());
  EXPECT_GT(redraws_, 0);

  // The sum last shown belongs to the editor: a new one starts at 0.
  map.TakeShownSum(0x1234);
  // This editor is new, so the sum taken above must not carry over: the first sum it shows is 0
  // and is not red.
  Select(2194, 44, 50);
  EXPECT_EQ(editor_->ShowCheckSum(6), 0u);
  EXPECT_EQ(host.sum, "00000000");
  EXPECT_FALSE(host.sum_red);
  map.SetFuse(2, 1);
  editor_->ShowCheckSum(6);
  // Setting fuse 2 gives 4, and the load test's 64 ones give 0x7F8. Both values fit fuses packed
  // eight to a byte, lowest fuse in the lowest bit, with the bytes added up.
  EXPECT_EQ(host.sum, "00000004");
  // Red marks a sum that differs from the last one shown in a box. Mode 6 only updates the
  // display, so 4 against 0 stays red.
  EXPECT_TRUE(host.sum_red);
  EXPECT_TRUE(messages.boxes.empty());  // mode 6 shows no box
  // Mode 1 opens the box with the sum, and after that the sum no longer counts as changed.
  editor_->ShowCheckSum(1);
  EXPECT_FALSE(host.sum_red);
  ASSERT_EQ(messages.boxes.size(), 1u);
  EXPECT_EQ(messages.boxes[0].text, "00000004");
  EXPECT_EQ(messages.boxes[0].caption, "Get Check Sum");
  // host.sums counts updates of the sum display. Mode 3 must leave it alone, which shows it
  // computes without displaying.
  const int sums = host.sums;
  editor_->ShowCheckSum(3);  // other modes only compute
  EXPECT_EQ(host.sums, sums);
}

TEST_F(FuseEditorTest, KeyPolarityComesFromIntact) {
  struct Case {
    int32_t intact;
    int fill_bit;
    const char* legend0;
    const char* legend1;
    const char* one;  // what a fuse holding 1 is called
    const char* zero;
  };
  // Only intact == 1 swaps the key polarity. Here 5 behaves like 0, so any value other than 1 is
  // treated as 0.
  for (const Case& c : {Case{0, 0, "-->Intact.[0 Key]", "-->Blown.[1 Key]", "Blown", "Intact"},
                        Case{1, 1, "-->Blown.[0 Key]", "-->Intact.[1 Key]", "Intact", "Blown"},
                        Case{5, 0, "-->Intact.[0 Key]", "-->Blown.[1 Key]", "Blown", "Intact"}}) {
    SCOPED_TRACE(c.intact);
    FuseMapEditor& e = Select(64, 8, 8, 24, c.intact);
    // The fill bit always equals the key polarity. The legends, the dialog's default bit and the
    // fuse names all follow it.
    EXPECT_EQ(e.FillBit(), c.fill_bit);
    EXPECT_EQ(e.Bitmap0Text(), c.legend0);
    EXPECT_EQ(e.BigMap1Text(), c.legend1);
    EXPECT_EQ(e.FillDialogTexts().bit, c.fill_bit);
    // CellText takes (x, y): x 2 in row 1 of an 8-column map is fuse 1 * 8 + 2 = 10.
    EXPECT_EQ(e.CellText(2, 1), std::string("Fuse 10: ") + c.zero);
    // A fill with the other bit leaves the fuses' names as they were.
    ASSERT_TRUE(e.AcceptFill("0", "63", 1 - c.fill_bit));
    // The fill covers fuses 0 to 63, the whole map, with the bit opposite the default. The words
    // for 0 and 1 must not change with the map's contents.
    ASSERT_TRUE(e.ApplyFill());
    EXPECT_EQ(e.FuseWord(1), std::string(c.one));
    EXPECT_EQ(e.FuseWord(0), std::string(c.zero));
    EXPECT_EQ(e.CellText(2, 1), std::string("Fuse 10: ") + (1 - c.fill_bit == 1 ? c.one : c.zero));
  }
  // Past the map's last fuse there is nothing to name.
  EXPECT_EQ(Select(64, 8, 8, 24, 0).CellText(9, 0), "");
}

// boxes lists, in order, the message texts a geometry should raise. map_failures is how many map
// allocations the host should see fail, and map says whether a usable map is left.
struct HostileCase {
  const char* name;
  uint64_t count;
  uint32_t columns, rows;
  uint8_t pins;
  std::vector<std::string> boxes;
  int map_failures;
  bool map;
};

TEST_F(FuseEditorTest, HostileGeometryLeavesNoMapAndNothingToCrashOn) {
  const std::string geometry = "'' maybe error..";
  const std::string memory = " Insufficient memory for GlobalAlloc! ";
  // Bad columns or rows raise only the geometry box. No fuses, or too many, fail the map
  // allocation. Too few pins still warn, yet the map is built.
  const HostileCase cases[] = {
      {"columns of -1", 5892, 0xFFFFFFFFu, 132, 24, {geometry}, 0, false},
      {"no rows", 5892, 44, 0, 24, {geometry}, 0, false},
      {"more columns than fuses", 10, 11, 1, 24, {geometry}, 0, false},
      {"more rows than fuses", 10, 1, 11, 24, {geometry}, 0, false},
      {"no fuses", 0, 44, 132, 24, {memory}, 1, false},
      {"beyond the buffer limit",
       kMaxBufferSize + 1,
       44,
       132,
       24,
       {"Momery not enough !", memory},
       1,
       false},
      {"few pins only warn", 64, 8, 8, 16, {geometry}, 0, true},
  };
  for (const HostileCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Fresh fakes for each case, so that boxes and failure counts are not carried from one case to
    // the next.
    messages.boxes.clear();
    host = testing::FakeFuseHost();
    // The count of a device file is two 16-bit words; the run state holds 32 bits.
    FuseMapEditor& e = Select(static_cast<uint32_t>(std::min<uint64_t>(c.count, 0xFFFFFFFFu)),
                              c.columns, c.rows, c.pins);
    EXPECT_EQ(messages.texts(), c.boxes);
    // The caption is only checked when the first box is the geometry box.
    if (!c.boxes.empty() && c.boxes[0] == geometry) {
      EXPECT_EQ(messages.boxes[0].caption, "Ini Error");
    }
    EXPECT_EQ(host.map_failures, c.map_failures);
    EXPECT_EQ(e.HasMap(), c.map);
    // The one case that keeps its map has nothing left to check.
    if (c.map) continue;
    EXPECT_EQ(e.GetFuseMapHandle(), nullptr);
    messages.boxes.clear();
    // Every command on a map that is not there does nothing.
    e.CurrentChange(3, 2);
    e.LeftEvent(0, 1);
    e.RightEvent(23, 7);
    e.StepRows(1);
    e.ScrollRowsTo(1000);
    e.ScrollColumnsTo(1000);
    e.JumpTo("00000005");
    e.CellChange(0, 0, 1);
    // None of the commands above may move the window or give the scroll bars a range.
    EXPECT_EQ(e.RowOrigin(), 0);
    EXPECT_EQ(e.ColumnOrigin(), 0);
    EXPECT_EQ(e.HorizontalMax(), 0);
    EXPECT_EQ(e.VerticalMax(), 0);
    for (int r = 0; r < FuseMapEditor::kGridRows; ++r) {
      for (int col = 0; col < FuseMapEditor::kGridColumns; ++col) {
        // A missing map reads as kNoFuse in every grid cell, so there is no value to draw.
        ASSERT_EQ(e.CellValue(r, col), FuseMap::kNoFuse);
      }
    }
    EXPECT_FALSE(e.ApplyFill());
    EXPECT_FALSE(e.Gal_SaveClick());
    EXPECT_FALSE(e.GAL_loadClick());
    // Neither save nor load may open the chooser or a box without a map.
    EXPECT_TRUE(files.requests.empty());
    EXPECT_TRUE(messages.boxes.empty());
  }
}

TEST_F(FuseEditorTest, WrapsLandOnTheNeighbouringFuseFromEveryGridRow) {
  FuseMapEditor& e = Select(5892, 44, 134);
  // For every grid row, left from the first grid column and right from the last must reach the
  // adjacent fuse number. This holds with the window at the left edge, in the middle, and at the
  // right edge, whether the editor scrolls the columns or wraps to another row.
  for (int y = 0; y < FuseMapEditor::kGridRows; ++y) {
    SCOPED_TRACE(y);
    for (int64_t column_origin : {int64_t{0}, int64_t{5}}) {
      // Row origin 10 gives even grid row 0 a map row above it to wrap into.
      e.ScrollRowsTo(10);
      e.ScrollColumnsTo(column_origin);
      e.CurrentChange(0, y);
      const int64_t n = Focused();
      e.LeftEvent(0, y);
      EXPECT_EQ(Focused(), n - 1) << "left from column origin " << column_origin;
      // A wrap up from the top grid row may scroll the rows, but never to a negative origin.
      EXPECT_GE(e.RowOrigin(), 0);
    }
    for (int64_t column_origin : {e.HorizontalMax(), int64_t{5}}) {
      e.ScrollRowsTo(10);
      e.ScrollColumnsTo(column_origin);
      e.CurrentChange(FuseMapEditor::kGridColumns - 1, y);
      const int64_t n = Focused();
      e.RightEvent(FuseMapEditor::kGridColumns - 1, y);
      EXPECT_EQ(Focused(), n + 1) << "right from column origin " << column_origin;
    }
  }
  // Neither end of the map goes further.
  e.ScrollRowsTo(0);
  e.ScrollColumnsTo(0);
  e.CurrentChange(0, 0);
  e.LeftEvent(0, 0);
  // From fuse 0, left has nowhere to go and the focus stays. From fuse 5891, right has nowhere to
  // go and the focus stays.
  EXPECT_EQ(Focused(), 0);
  e.JumpToFuse(5891);
  e.RightEvent(e.FocusX(), e.FocusY());
  EXPECT_EQ(Focused(), 5891);
}

TEST_F(FuseEditorTest, NarrowMapShowsNoFusePastItsLastColumn) {
  // A map with 16 columns is narrower than the grid, so there is no column scrolling at all.
  FuseMapEditor& e = Select(160, 16, 10);
  for (size_t i = 0; i < 160; ++i) map.SetFuse(i, i % 3 == 0);
  EXPECT_EQ(e.HorizontalMax(), 0);
  e.ScrollRowsTo(1);
  for (int r = 0; r < FuseMapEditor::kGridRows; ++r) {
    for (int c = 0; c < FuseMapEditor::kGridColumns; ++c) {
      // With row origin 1, cell (r, c) is fuse (r + 1) * 16 + c. Cells past column 15, or past
      // fuse 159, read 2. For example, r 8 and c 15 give fuse 159, which is divisible by 3 and so
      // reads 1.
      const uint8_t expected = c < 16 && (r + 1) * 16 + c < 160 ? ((r + 1) * 16 + c) % 3 == 0 : 2;
      ASSERT_EQ(e.CellValue(r, c), expected) << r << "," << c;
    }
  }
  // Left from a row's first fuse lands on the last fuse of the row above,
  // inside the map's columns.
  e.CurrentChange(0, 2);
  // Grid row 2 is map row 3. Left from its first fuse lands at x 15 of map row 2, which is fuse 2
  // * 16 + 15 = 47.
  e.LeftEvent(0, 2);
  EXPECT_EQ(e.FocusX(), 15);
  EXPECT_EQ(Focused(), 3 * 16 - 1);
  // A cell past the map's columns changes nothing.
  const std::vector<uint8_t> before = Map();
  // x 20 is outside the map's 16 columns, so the write must be dropped rather than land in some
  // other fuse.
  e.CellChange(20, 0, 1);
  EXPECT_EQ(Map(), before);
  e.JumpToFuse(159);
  EXPECT_EQ(Focused(), 159);
  EXPECT_EQ(e.FocusX(), 15);
}

TEST_F(FuseEditorTest, JumpPutsTheFocusOnTheFuseNumber) {
  FuseMapEditor& e = Select(5892, 44, 134);
  // The numbers include ones on either side of a grid-width boundary (23, 24), the last column of
  // a row (43), and the last fuse.
  for (int64_t n : {0, 23, 24, 43, 44 * 8, 44 * 8 + 30, 5891}) {
    e.JumpToFuse(n);
    EXPECT_EQ(Focused(), n);
    EXPECT_LE(e.ColumnOrigin(), e.HorizontalMax());
    EXPECT_LE(e.RowOrigin(), e.VerticalMax());
  }
  // A number past the map goes through FuseNumberText, which clamps it to the last fuse, 5891.
  e.JumpTo("99999999");
  EXPECT_EQ(Focused(), 5891);
  e.JumpTo("");
  EXPECT_EQ(Focused(), 0);
  // The grid reports its focus: the position and jump texts follow it.
  e.ScrollRowsTo(10);
  e.ScrollColumnsTo(3);
  e.CurrentChange(2, 1);
  // The position shows the absolute column and row: X 3 + 2 = 5, and Y 10 + 1 = 11.
  EXPECT_EQ(e.PositionText(), "X : 0005     Y : 0011");
  EXPECT_EQ(e.JumpText(), "00000489");
  // Grid row 1 starts at column origin 3 of map row 11: 11 * 44 + 3 = 487.
  EXPECT_EQ(e.RowAddressText(1), "00000487");
  e.CellChange(2, 1, 1);
  EXPECT_EQ(map.Fuse(489), 1);
}

TEST(FuseNumberText, CutsAndClampsToTheLastFuse) {
  struct Case {
    const char* text;
    int64_t count;
    const char* result;
  };
  // Digits are read up to the first non-digit, so "12a34" gives "12". No leading digit, or a count
  // of 0, gives eight zeros. A number at or past the count becomes the last fuse in eight digits,
  // so "5892" of 5892 gives "00005891". A number within range comes back as it was read.
  for (const Case& c :
       {Case{"", 5892, "00000000"}, Case{"12a34", 5892, "12"}, Case{"A12", 5892, "00000000"},
        Case{"5891", 5892, "5891"}, Case{"5892", 5892, "00005891"},
        Case{"123456789", 5892, "00005891"}, Case{"00000012345", 5892, "00000012"},
        Case{"123456789", 1000000000, "123456789"}, Case{"7", 0, "00000000"}}) {
    EXPECT_EQ(FuseNumberText(c.text, c.count), c.result) << c.text << " of " << c.count;
  }
}

TEST_F(FuseEditorTest, FillChecksItsRangeThenFills) {
  FuseMapEditor& e = Select(5892, 44, 134);
  struct Refusal {
    const char* start;
    const char* end;
    const char* caption;
  };
  // The start must lie below the end, so an equal pair is refused too; that refusal is captioned
  // "Error". An end at or past the fuse count is refused with the caption "ERROR".
  for (const Refusal& r : {Refusal{"100", "99", "Error"}, Refusal{"100", "100", "Error"},
                           Refusal{"0", "5892", "ERROR"}}) {
    messages.boxes.clear();
    EXPECT_FALSE(e.AcceptFill(r.start, r.end, 1));
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].text, "Input Value Error !");
    EXPECT_EQ(messages.boxes[0].caption, r.caption);
    EXPECT_EQ(messages.boxes[0].icon, MessageIcon::Stop);
  }
  // A refused range leaves nothing pending for ApplyFill.
  EXPECT_FALSE(e.ApplyFill());

  const FuseMapEditor::FillTexts max = e.MaxTexts();
  EXPECT_EQ(max.start, "00000000");
  EXPECT_EQ(FuseNumberText(max.end, e.FuseCount()), "00005891");
  ASSERT_TRUE(e.AcceptFill(max.start, "00005891", 1));
  ASSERT_TRUE(e.ApplyFill());
  EXPECT_EQ(Map(), std::vector<uint8_t>(5892, 1));

  // The range is inclusive: 100 and 199 are both cleared, and 99 and 200 keep their 1.
  ASSERT_TRUE(e.AcceptFill("100", "199", 0));
  ASSERT_TRUE(e.ApplyFill());
  for (int64_t n = 0; n < 5892; ++n) ASSERT_EQ(map.Fuse(n), n < 100 || n > 199) << n;
  EXPECT_EQ(e.FillBit(), 0);
  EXPECT_EQ(e.FillEnd(), 199);
  // The dialog reopens on the last start, with the last fuse as its end.
  const FuseMapEditor::FillTexts again = e.FillDialogTexts();
  // When the dialog reopens, its texts have seven digits, while MaxTexts uses eight.
  EXPECT_EQ(again.start, "0000100");
  EXPECT_EQ(again.end, "0005891");
  EXPECT_EQ(again.bit, 0);
  // Cancelling drops the accepted range, so a later apply does nothing.
  e.CancelFill();
  EXPECT_FALSE(e.ApplyFill());
}

// A JEDEC text between STX and ETX whose only field, F1, sets every unlisted fuse to 1.
const std::string kAllOnes = "\x02*F1*\x03";

TEST_F(FuseEditorTest, LoadCommitsOnlyAWholeFile) {
  FuseMapEditor& e = Select(64, 8, 8);
  const std::string good = File("ones.jed", kAllOnes);
  ASSERT_TRUE(Load(good));
  ASSERT_EQ(files.requests.size(), 1u);
  EXPECT_EQ(files.requests[0].title, "LOAD");
  EXPECT_EQ(files.requests[0].filter, "JED Files.|*.jed|All Files.|*.*");
  // The load chooser only accepts files that already exist.
  EXPECT_TRUE(files.requests[0].must_exist);
  EXPECT_EQ(Map(), std::vector<uint8_t>(64, 1));
  EXPECT_EQ(e.JedFileName(), good);
  EXPECT_EQ(e.JedText(), kAllOnes);
  EXPECT_EQ(host.load_path, good);
  // Eight bytes of 0xFF add up to 0x7F8. The sum is red and opens the one "Get Check Sum" box.
  EXPECT_EQ(host.sum, "000007F8");
  EXPECT_TRUE(host.sum_red);
  ASSERT_EQ(messages.boxes.size(), 1u);
  EXPECT_EQ(messages.boxes[0].caption, "Get Check Sum");
  // Each fuse becomes one buffer byte. Bytes past the 64 fuses stay 0.
  for (size_t i = 0; i < buffer.BufSize(); ++i) ASSERT_EQ(buffer.Bytes()[i], i < 64) << i;
  // The chooser opens where the last file was.
  EXPECT_EQ(Load(""), false);
  // The chooser opens in the folder of the last file loaded, which is the temporary folder.
  EXPECT_EQ(files.requests.back().initial_dir, dir_.string());

  struct Refused {
    const char* name;
    std::string text;
    const char* box;
    const char* caption;
  };
  // The fuse number 65 is past the 64 fuses, QF declares another count, the text lacks STX, or it
  // has no fuse field. A file fails either its size check or its JEDEC check.
  const Refused refused[] = {
      {"list beyond the count", "\x02*L0 0000*L65 1*\x03", "Fuse Size is not Match", "Error"},
      {"QF of another device", "\x02*QF2194*L0 0*\x03", "Fuse Size is not Match", "Error"},
      {"no STX", "*L0 0*\x03", "This file is not a JEDEC file", "OPEN ERROR"},
      {"no fuse field", "\x02*N only a note*\x03", "This file is not a JEDEC file", "OPEN ERROR"},
  };
  for (const Refused& r : refused) {
    SCOPED_TRACE(r.name);
    messages.boxes.clear();
    const int sums = host.sums;
    EXPECT_FALSE(Load(File("bad.jed", r.text)));
    ASSERT_EQ(messages.boxes.size(), 1u);  // no checksum box after the refusal
    EXPECT_EQ(messages.boxes[0].text, r.box);
    EXPECT_EQ(messages.boxes[0].caption, r.caption);
    // A refused file leaves the map, the buffer, the file name, the host's load path and the sum
    // display exactly as the good load left them.
    EXPECT_EQ(Map(), std::vector<uint8_t>(64, 1));
    EXPECT_EQ(buffer.Bytes()[0], 1);
    EXPECT_EQ(e.JedFileName(), good);
    EXPECT_EQ(host.load_path, good);
    EXPECT_EQ(host.sums, sums);
  }

  // A new file sets what it does not list to 0, not to the last file's fuses.
  ASSERT_TRUE(Load(File("sparse.jed", "\x02*L1 1*\x03")));
  // Only L1 names a fuse, and there is no F field, so every other fuse reads 0, not the previous
  // file's 1.
  std::vector<uint8_t> expected(64, 0);
  expected[1] = 1;
  EXPECT_EQ(Map(), expected);
}

TEST_F(FuseEditorTest, LoadRefusesFilesItCannotOrMustNotRead) {
  Select(64, 8, 8);
  const std::string huge = Path("huge.jed");
  testing::WriteFile(huge, kAllOnes);
  // One byte more than the largest file accepted for 64 fuses.
  fs::resize_file(huge, FuseMapEditor::kJedecSlack + 64 * FuseMapEditor::kJedecBytesPerFuse + 1);
  const std::string pipe = Path("pipe.jed");
  // A FIFO, which a plain open and read would block on.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  fs::create_directory(Path("folder.jed"));

  struct Case {
    std::string path;
    std::string box;
    const char* caption;
  };
  // Only the size gets its own message. A pipe, a folder and a missing file all get the same
  // "cannot be read" box.
  for (const Case& c :
       {Case{huge, "File size is too big", "Load Error"},
        Case{pipe, pipe + " cannot be read.", "Load Error"},
        Case{Path("folder.jed"), Path("folder.jed") + " cannot be read.", "Load Error"},
        Case{Path("missing.jed"), Path("missing.jed") + " cannot be read.", "Load Error"}}) {
    messages.boxes.clear();
    EXPECT_FALSE(Load(c.path));
    ASSERT_EQ(messages.boxes.size(), 1u) << c.path;
    EXPECT_EQ(messages.boxes[0].text, c.box);
    EXPECT_EQ(messages.boxes[0].caption, c.caption);
    EXPECT_EQ(Map(), std::vector<uint8_t>(64, 0));
    // A file that is not read never reaches the host's load path.
    EXPECT_EQ(host.load_path, "");
  }
}

TEST_F(FuseEditorTest, CopyIntoTheBufferStopsAtItsEnd) {
  Select(20000, 100, 200);
  // This map has more fuses than the buffer has bytes, so the copy must stop at the buffer's end.
  ASSERT_LT(buffer.BufSize(), 20000u);
  ASSERT_TRUE(Load(File("ones.jed", kAllOnes)));
  for (size_t i = 0; i < buffer.BufSize(); ++i) ASSERT_EQ(buffer.Bytes()[i], 1) << i;
  // The copy is expected to stop at the buffer's end without any failed step.
  EXPECT_EQ(host.step_fails, 0);
}

TEST_F(FuseEditorTest, SaveWritesOurFileAndAsksBeforeReplacing) {
  FuseMapEditor& e = Select(100, 7, 15);
  for (size_t i = 0; i < 100; i += 3) map.SetFuse(i, 1);
  // The text the save must produce, from the same map and its 7 columns.
  const std::string ours = WriteJedecText(map, 7);
  const std::string file = Path("out.jed");

  files.answers.push_back(file);
  ASSERT_TRUE(e.Gal_SaveClick());
  ASSERT_EQ(files.requests.size(), 1u);
  EXPECT_EQ(files.requests[0].title, "SAVE");
  EXPECT_EQ(files.requests[0].filter, "JED Files|*.jed|All File|*.*");
  EXPECT_EQ(files.requests[0].default_extension, "JED");
  EXPECT_EQ(testing::ReadFile(file), ours);
  EXPECT_EQ(e.JedFileName(), file);
  EXPECT_TRUE(messages.boxes.empty());

  testing::WriteFile(file, "previous");
  files.answers.push_back(file);
  // A Cancel on the "File is Exist" question leaves the old file untouched and the save false.
  messages.answers.push_back(MessageResult::Cancel);
  EXPECT_FALSE(e.Gal_SaveClick());
  ASSERT_EQ(messages.boxes.size(), 1u);
  EXPECT_EQ(messages.boxes[0].text, "File is Exist ! ");
  EXPECT_EQ(messages.boxes[0].caption, "");
  EXPECT_EQ(messages.boxes[0].buttons, MessageButtons::OkCancel);
  EXPECT_EQ(testing::ReadFile(file), "previous");

  files.answers.push_back(file);
  // No answer is queued for the question this time, and the save is expected to replace the file.
  EXPECT_TRUE(e.Gal_SaveClick());
  EXPECT_EQ(testing::ReadFile(file), ours);

  files.answers.push_back("");
  // An empty chooser answer saves nothing.
  EXPECT_FALSE(e.Gal_SaveClick());
}

// Runs `check` without the right to override file permissions: in a child
// process as "nobody" when the tests run as root. True when it passed.
bool AsUnprivilegedUser(const std::function<bool()>& check) {
  // A process that is not root already lacks the right to override permissions, so it runs the
  // check in place.
  if (::geteuid() != 0) return check();
  const pid_t pid = ::fork();
  if (pid == 0) {
    // The child leaves with 2 if it cannot drop to group and user 65534, so that case counts as a
    // failure rather than a pass.
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
    ::_exit(check() ? 0 : 1);
  }
  // Only a child that ran to its end and exited with 0 passes. A crash, a signal or a failed check
  // does not.
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(FuseEditorTest, SaveIntoAReadOnlyFolderFailsAndKeepsThePreviousFile) {
  FuseMapEditor& e = Select(100, 7, 15);
  const fs::path folder = dir_ / "readonly";
  fs::create_directory(folder);
  const std::string file = (folder / "out.jed").string();
  testing::WriteFile(file, "previous");
  // Read and execute only, so that as a user without override rights no file can be created or
  // replaced in the folder.
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read |
                              fs::perms::others_exec);
  files.answers.push_back(file);

  // The check runs in the child and leaves no trace in this process's fakes, so everything is
  // judged inside the lambda: the save failed, the last box reports the path and error under
  // "SAVE" with a stop icon, and the file name is cleared.
  const bool refused = AsUnprivilegedUser([&] {
    const bool saved = e.Gal_SaveClick();
    const auto& last = messages.boxes.back();
    return !saved && last.text.rfind("File write error !\n\n" + file + ": ", 0) == 0 &&
           last.caption == "SAVE" && last.icon == MessageIcon::Stop && e.JedFileName().empty();
  });
  // Write permission is restored before any assertion, so the temporary folder can still be
  // removed if one fails.
  fs::permissions(folder, fs::perms::owner_all);
  EXPECT_TRUE(refused);
  EXPECT_EQ(testing::ReadFile(file), "previous");
  // The folder must hold only the old file, with no partial or temporary file left beside it.
  EXPECT_THAT(std::vector<fs::path>(fs::directory_iterator(folder), fs::directory_iterator()),
              ElementsAre(fs::path(file)));
}

}  // namespace
}  // namespace quenlet
