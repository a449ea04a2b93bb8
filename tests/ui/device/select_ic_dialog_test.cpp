// The device-selection dialog on the offscreen platform.
#include "ui/device/select_ic_dialog.h"

#include <gtest/gtest.h>
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStringListModel>
#include <QTest>
#include <QTimer>

#include "device/selected_device.h"
#include "platform/ini_file.h"
#include "state/main_form_state.h"
#include "support/fakes.h"
#include "support/mapped_files.h"
#include "support/program_dir.h"
#include "ui/picture_bytes.h"
#include "ui/app/bitmap_bytes.h"
#include "ui/screenshot.h"

namespace quenlet::testing {
namespace {

// The same Big5 bytes appear twice in Select.ini: as an [ITEM] entry and as that maker's section
// name. The dialog has to turn them into text for the list, while ChosenManufacturer and the
// picture lookup keep the raw bytes.
constexpr const char* kBig5Maker = "\xA5\xFA\xB5\xD8\xB9\x71\xA4\x6C";  // Big5 text

// SetUp writes a small catalogue into the program folder. Make builds a fresh dialog from Env each
// time, so files a test Puts before calling Make (pictures, history) are read by that dialog.
class SelectIcDialogTest : public DeviceDialogTest {
 protected:
  void SetUp() override {
    DeviceDialogTest::SetUp();
    // [ITEM] lists four makers, with Value as their count. Each maker's section numbers its parts
    // and maps each part name to its device file. Parts are written unsorted here, and the tests
    // expect them back in case-insensitive order. Empty Vendor has Value=0 and no parts.
    Put("Select.ini",
        std::string("[ITEM]\r\nValue=4\r\n0001=General Type\r\n0002=Quenlet Demo\r\n"
                    "0003=Empty Vendor\r\n0004=") +
            kBig5Maker +
            "\r\n[General Type]\r\nValue=2\r\n0001=QD29-1MW\r\n0002=QD27-256\r\n"
            "QD29-1MW=w.ini\r\nQD27-256=b.ini\r\n"
            "[Quenlet Demo]\r\nValue=3\r\n0001=QD27-256\r\n0002=QDG-16\r\n0003=qd_2A-064\r\n"
            "QD27-256=b.ini\r\nQDG-16=g.ini\r\nqd_2A-064=b.ini\r\n"
            "[Empty Vendor]\r\nValue=0\r\n[" +
            kBig5Maker + "]\r\nValue=1\r\n0001=QD27-256\r\nQD27-256=b.ini\r\n");
    // The preview reads voltages in tenths of a volt. VCC comes from read_vcc (50 shows as "VCC =
    // 5.0 V", not program_vcc's 65), and program_vpp=150 in g.ini shows as "VPP = 15.0 V".
    Put("INI/b.ini",
        "[VK_KZExternValue]\r\nPIN=28\r\nTYPE=EPROM\r\nICSIZE=32768\r\nManCode=0x20\r\n"
        "DevCode=0x8C\r\nread_vcc=50\r\nprogram_vcc=65\r\nprogram_vpp=125\r\n"
        "Note=UV erasable; program at 12.5 V\r\n");
    Put("INI/w.ini", "[VK_KZExternValue]\r\nPIN=40\r\nICSIZE=1048576\r\nread_vcc=50\r\n");
    // This is a fuse device: FUSE replaces ICSIZE and feeds the size label. With no Note key, the
    // note label shows "Note : None.".
    Put("INI/g.ini",
        "[VK_KZExternValue]\r\nPIN=20\r\nTYPE=PLD\r\nFUSE=2194\r\nManCode=NONE\r\n"
        "DevCode=NONE\r\nread_vcc=50\r\nprogram_vcc=50\r\nprogram_vpp=150\r\n");
    // Only one maker has a document in the URL index, so the web button is enabled only while that
    // maker is chosen.
    Put("url/URLList.ini", "[Index]\r\nQuenlet Demo=quenlet-demo.html\r\n");
    Put("URL/quenlet-demo.html", "<html/>");
  }
  std::unique_ptr<TSelectICDialog> Make() { return std::make_unique<TSelectICDialog>(Env()); }
  // Runs `script` once the dialog is up; a dialog left open is closed with
  // Escape so that a failing test never hangs.
  void ExecWith(TSelectICDialog& dialog, std::function<void()> script) {
    // The timer is parented to the dialog, so the script runs inside Exec's event loop and is
    // dropped if the dialog is destroyed first. The script is captured by value because the
    // caller's copy is gone by then.
    QTimer::singleShot(0, &dialog, [&dialog, script] {
      script();
      if (dialog.isVisible()) QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    dialog.Exec();
  }
  static void ClickRow(QListView* list, const QString& text) {
    // This assumes the list's model is a QStringListModel. The row is found by exact text, and the
    // ASSERT leaves only this helper, printing the text that was missing.
    const auto* model = static_cast<QStringListModel*>(list->model());
    const int row = static_cast<int>(model->stringList().indexOf(text));
    ASSERT_GE(row, 0) << text.toStdString();
    const QModelIndex index = model->index(row, 0);
    // Scrolling lays the row out so visualRect gives a point inside the viewport. Clicking the
    // viewport goes through the same path a user's click takes, rather than setting the index
    // directly.
    list->scrollTo(index);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
  }
  static QStringList Rows(QListView* list) {
    return static_cast<QStringListModel*>(list->model())->stringList();
  }
};

TEST_F(SelectIcDialogTest, ManufacturerClickShowsItsPartsAndThePreview) {
  auto dialog = Make();
  dialog->show();
  EXPECT_EQ(dialog->size(), QSize(531, 363));
  // The five leading spaces are part of the button text and are compared literally.
  EXPECT_EQ(dialog->OKBtn()->text(), "     OK");
  EXPECT_EQ(dialog->CancelBtn()->text(), "     Cancel");
  EXPECT_EQ(dialog->ManuEdit()->text(), "General Type");
  EXPECT_EQ(Rows(dialog->NumListBox()), QStringList({"QD27-256", "QD29-1MW"}));
  EXPECT_FALSE(dialog->ConnetWEBBitBtn()->isEnabled());
  // With no Bmpdata pictures written in this test, the picture widget stays hidden.
  EXPECT_FALSE(dialog->Image1()->isVisibleTo(dialog.get()));
  // The Big5 manufacturer is listed as text, sorted after the ASCII names.
  EXPECT_EQ(Rows(dialog->MaunListBox()).last(), QString::fromUtf8("光華電子"));

  ClickRow(dialog->MaunListBox(), "Quenlet Demo");
  EXPECT_EQ(dialog->ManuEdit()->text(), "Quenlet Demo");
  // Case-insensitive order: "qd_2a" comes before "qdg" because '_' sorts below 'g'. A
  // case-sensitive sort would put qd_2A-064 last.
  EXPECT_EQ(Rows(dialog->NumListBox()), QStringList({"QD27-256", "qd_2A-064", "QDG-16"}));
  // Choosing a maker selects its first part and copies that part into IcTypeEdit.
  EXPECT_EQ(dialog->NumListBox()->currentIndex().row(), 0);
  EXPECT_EQ(dialog->IcTypeEdit()->text(), "QD27-256");
  EXPECT_TRUE(dialog->ConnetWEBBitBtn()->isEnabled());
  EXPECT_EQ(dialog->ConnetWEBBitBtn()->toolTip(), "quenlet-demo.html");

  ClickRow(dialog->NumListBox(), "QDG-16");
  EXPECT_EQ(dialog->IcTypeEdit()->text(), "QDG-16");
  EXPECT_EQ(dialog->PinLabel()->text(), "PIN : 20");
  // The trailing space in the size label is compared literally.
  EXPECT_EQ(dialog->SizeLabel()->text(), "FUSE : 2194 ");
  EXPECT_EQ(dialog->VPPLabel()->text(), "VPP = 15.0 V");
  EXPECT_EQ(dialog->NoteLabel()->text(), "Note : None.");
  SaveScreenshot(*dialog, "select_ic_dialog_fuse_device");

  ClickRow(dialog->NumListBox(), "QD27-256");
  EXPECT_EQ(dialog->D_CodeLabel()->text(), " Manufacturer ID : 0x20      Device ID : 0x8C");
  EXPECT_EQ(dialog->VCCLabel()->text(), "VCC = 5.0 V");
  SaveScreenshot(*dialog, "select_ic_dialog");

  ClickRow(dialog->MaunListBox(), QString::fromUtf8("光華電子"));
  EXPECT_EQ(dialog->ManuEdit()->text(), QString::fromUtf8("光華電子"));
  // ChosenManufacturer returns the stored Big5 bytes, not the UTF-8 text that the list shows.
  EXPECT_EQ(dialog->Logic().ChosenManufacturer(), kBig5Maker);
  SaveScreenshot(*dialog, "select_ic_dialog_big5_manufacturer");
}

// A manufacturer's picture is found by its name, which older libraries store
// in Big5: the file's path is those bytes. A maker without a picture of its
// own gets NULL.bmp.
TEST_F(SelectIcDialogTest, ManufacturerPicturesLoadAlsoFromBig5Names) {
  // Colours are compared as the "#rrggbb" strings that QColor::name returns.
  const std::string red = "#c80000", grey = "#5a5a5a";
  // This picture's file name is the raw Big5 bytes, so finding it needs the stored name rather
  // than the displayed text.
  Put(std::string("Bmpdata/") + kBig5Maker + ".bmp", SolidPictureFile(QColor(red.c_str()), "BMP"));
  Put("Bmpdata/NULL.bmp", SolidPictureFile(QColor(grey.c_str()), "BMP"));
  auto dialog = Make();
  dialog->show();
  auto shown = [&dialog] {
    return dialog->Image1()->pixmap().toImage().pixelColor(2, 2).name().toStdString();
  };
  // General Type is the maker chosen at first, and it has no picture of its own, so NULL.bmp is
  // shown.
  EXPECT_EQ(shown(), grey);
  ClickRow(dialog->MaunListBox(), QString::fromUtf8("光華電子"));
  EXPECT_EQ(shown(), red);
  ClickRow(dialog->MaunListBox(), "Quenlet Demo");
  EXPECT_EQ(shown(), grey);
}

// The manufacturer's picture, a BMP file, reads without loading Qt's image
// plugins (the dialog is made at start-up, before the main window shows).
TEST_F(SelectIcDialogTest, TheManufacturersPictureReadsWithoutTheImagePlugins) {
  if (Mapped("/imageformats/")) GTEST_SKIP() << "an earlier test loaded the image plugins";
  // One pixel, 24 bits (blue, green, red), its row padded to 4 bytes.
  Put("Bmpdata/General Type.bmp", Bitmap(1, 1, 24, 0, std::string("\xC8\x78\x00\x00", 4)));
  // The dialog is never shown, so the picture is read while the dialog is built.
  auto dialog = Make();
  EXPECT_EQ(dialog->Image1()->pixmap().toImage().pixelColor(0, 0), QColor(0, 120, 200));
  EXPECT_FALSE(Mapped("/imageformats/"));
}

TEST_F(SelectIcDialogTest, ManufacturerWithoutPartsClearsThePart) {
  auto dialog = Make();
  dialog->show();
  ClickRow(dialog->MaunListBox(), "Empty Vendor");
  // A maker with no parts leaves the part list, the part name and the preview labels empty.
  EXPECT_TRUE(Rows(dialog->NumListBox()).isEmpty());
  EXPECT_EQ(dialog->IcTypeEdit()->text(), "");
  EXPECT_EQ(dialog->PinLabel()->text(), "");
  QTest::mouseClick(dialog->OKBtn(), Qt::LeftButton);
  // OK with no part chosen does nothing: the dialog stays open and no setup is applied.
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_TRUE(setup.applied.empty());
}

TEST_F(SelectIcDialogTest, TypeAheadOfTheListMovesTheSelection) {
  auto dialog = Make();
  dialog->show();
  dialog->MaunListBox()->setFocus();
  // Type-ahead selection counts as a maker change, so the demo maker's three parts load just as
  // they do on a click.
  QTest::keyClicks(dialog->MaunListBox(), "Qu");
  EXPECT_EQ(dialog->ManuEdit()->text(), "Quenlet Demo");
  EXPECT_EQ(Rows(dialog->NumListBox()).size(), 3);
}

TEST_F(SelectIcDialogTest, HistoryBoxTakesNoKeys) {
  // History entries have the form maker_IC_part. Last names the entry the dialog opens on, and its
  // part fills IcTypeEdit.
  Put("SelIcHst.ini", "[HISTORY]\r\n0=Quenlet Demo_IC_QDG-16\r\nLast=Quenlet Demo_IC_QDG-16\r\n");
  auto dialog = Make();
  dialog->show();
  EXPECT_EQ(dialog->IcTypeEdit()->text(), "QDG-16");
  EXPECT_EQ(dialog->HistCBox()->currentText(), "Quenlet Demo_IC_QDG-16");
  dialog->HistCBox()->setFocus();
  // Down and typed letters would change an ordinary editable combo box. Here neither the shown
  // entry nor the part may change.
  QTest::keyClick(dialog->HistCBox(), Qt::Key_Down);
  QTest::keyClicks(dialog->HistCBox()->lineEdit(), "xyz");
  EXPECT_EQ(dialog->HistCBox()->currentText(), "Quenlet Demo_IC_QDG-16");
  EXPECT_EQ(dialog->IcTypeEdit()->text(), "QDG-16");
}

// A screen reader names the history box by its label, whatever it shows,
// and reads what it shows as its value.
TEST_F(SelectIcDialogTest, HistoryBoxIsNamedHistory) {
  // The first run has an empty history and the second has one entry with no Last key. Either way
  // the box must show some text.
  for (const char* history : {"", "[HISTORY]\r\n0=Quenlet Demo_IC_QDG-16\r\n"}) {
    Put("SelIcHst.ini", history);
    auto dialog = Make();
    dialog->show();
    const QString shown = dialog->HistCBox()->lineEdit()->text();
    SCOPED_TRACE(shown.toStdString());
    EXPECT_FALSE(shown.isEmpty());
    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(dialog->HistCBox());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->role(), QAccessible::ComboBox);
    EXPECT_EQ(box->text(QAccessible::Name).toStdString(), "History");
    EXPECT_EQ(box->text(QAccessible::Value).toStdString(), shown.toStdString());
    // Its list and its edit, and the list opens from it.
    ASSERT_EQ(box->childCount(), 2);
    EXPECT_EQ(box->child(0)->object(), dialog->HistCBox()->view());
    EXPECT_EQ(box->child(1)->object(), dialog->HistCBox()->lineEdit());
    ASSERT_NE(box->actionInterface(), nullptr);
    box->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
    EXPECT_TRUE(dialog->HistCBox()->view()->isVisible());
    // The popup is closed before the next run builds a new dialog.
    dialog->HistCBox()->hidePopup();
  }
}

// The history box, where the dialog opens with the focus, takes no key
// itself, but the dialog's keys still work from it: Tab leaves it, Escape
// is Cancel.
TEST_F(SelectIcDialogTest, HistoryBoxLetsTheDialogKeysThrough) {
  auto dialog = Make();
  bool tab_left = false;
  ExecWith(*dialog, [&] {
    dialog->activateWindow();
    // Focus only reaches a widget once the window is active. A failed ASSERT leaves only the
    // script, and ExecWith then closes the dialog.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    ASSERT_EQ(QApplication::focusWidget(), dialog->HistCBox());
    QTest::keyClick(dialog->HistCBox(), Qt::Key_Tab);
    tab_left = QApplication::focusWidget() != dialog->HistCBox();
    dialog->HistCBox()->setFocus();
    // The counter is reset right before Escape, so the value checked after Exec counts only this
    // Escape.
    device.DialogCancelled = 0;
    QTest::keyClick(dialog->HistCBox(), Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
  });
  EXPECT_TRUE(tab_left);
  EXPECT_EQ(device.DialogCancelled, 1);
  // A cancelled dialog records OK as "0".
  EXPECT_EQ(SelectDlg("OK"), "0");
}

TEST_F(SelectIcDialogTest, EscapeAndCloseAreCancel) {
  auto dialog = Make();
  // One dialog object is reused for both ways of closing it, so the counters are reset before each
  // run.
  for (bool escape : {true, false}) {
    device.DialogCancelled = 0;
    // LoadNeedsDevice is set to 1 so that cancel clearing it to 0 can be seen.
    state.LoadNeedsDevice = 1;
    ExecWith(*dialog, [&] {
      if (escape) {
        QTest::keyClick(dialog.get(), Qt::Key_Escape);
      } else {
        dialog->close();
      }
    });
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(device.DialogCancelled, 1);
    EXPECT_EQ(state.LoadNeedsDevice, 0);
    EXPECT_EQ(SelectDlg("OK"), "0");
  }
}

TEST_F(SelectIcDialogTest, DoubleClickOnAPartIsOk) {
  auto dialog = Make();
  ExecWith(*dialog, [&] {
    ClickRow(dialog->MaunListBox(), "Quenlet Demo");
    QListView* list = dialog->NumListBox();
    // In the sorted demo list, row 2 is QDG-16 (QD27-256, qd_2A-064, QDG-16).
    const QModelIndex index = list->model()->index(2, 0);
    list->scrollTo(index);  // lays the new rows out
    // As the mouse sends it: a click, then the second press as a double click.
    const QPoint at = list->visualRect(index).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
  });
  EXPECT_FALSE(dialog->isVisible());
  // No message was shown while the part was accepted.
  EXPECT_EQ(messages.texts(), std::vector<std::string>{});
  // Setup ran exactly once, with true.
  ASSERT_EQ(setup.applied, std::vector<bool>{true});
  EXPECT_EQ(SelectDlg("TypeNum"), "QDG-16");
  EXPECT_EQ(SelectDlg("OK"), "1");
  EXPECT_EQ(device.DialogCancelled, 0);
}

// Enter is OK, as a double click is: it never opens the maker's document,
// even while that button is the one enabled beside the lists.
TEST_F(SelectIcDialogTest, EnterInTheListsIsOk) {
  auto dialog = Make();
  ExecWith(*dialog, [&] {
    ClickRow(dialog->MaunListBox(), "Quenlet Demo");
    ASSERT_TRUE(dialog->ConnetWEBBitBtn()->isEnabled());
    ClickRow(dialog->NumListBox(), "QDG-16");
    // Return in the part list accepts the dialog even though the web button is enabled. An empty
    // opener.opened shows that the button was never triggered.
    QTest::keyClick(dialog->NumListBox(), Qt::Key_Return);
  });
  EXPECT_TRUE(opener.opened.empty());
  ASSERT_EQ(setup.applied, std::vector<bool>{true});
  EXPECT_EQ(SelectDlg("TypeNum"), "QDG-16");
  EXPECT_EQ(SelectDlg("OK"), "1");
}

TEST_F(SelectIcDialogTest, OpeningAndThreeClicksReadTheCatalogueOnce) {
  auto dialog = Make();
  ExecWith(*dialog, [&] {
    for (const char* m : {"Quenlet Demo", "Empty Vendor", "General Type"}) {
      ClickRow(dialog->MaunListBox(), m);
    }
  });
  // Three maker changes reuse what was read at construction, so Select.ini is parsed only once.
  EXPECT_EQ(dialog->Logic().Catalogue().LoadCount(), 1u);
}

}  // namespace
}  // namespace quenlet::testing
