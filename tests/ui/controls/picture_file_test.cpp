// Pictures read from files and bytes read as Qt's own loading reads them,
// and a BMP (the manufacturers' pictures, the logo) without loading Qt's
// image plugins.
#include "ui/controls/picture_file.h"

#include <gtest/gtest.h>

#include <QBuffer>

#include "support/mapped_files.h"
#include "support/temp_dir.h"
#include "ui/app/bitmap_bytes.h"

namespace quenlet::testing {
namespace {

// The test takes a mapped path containing this piece to mean that Qt's image plugins are loaded in
// the process.
constexpr const char* kImagePlugins = "/imageformats/";
// Two pixels in a row, 24 bits each (blue, green, red), the row padded to 8 bytes.
const std::string kBmp = Bitmap(2, 1, 24, 0, std::string("\x10\x20\x30\x40\x50\x60\0\0", 8));

class PictureFileTest : public TempDirTest {};

TEST_F(PictureFileTest, ABmpReadsWithoutTheImagePlugins) {
  // The check only means something before anything in this process has loaded the plugins, so it
  // skips rather than fails when they are already there.
  if (Mapped(kImagePlugins)) GTEST_SKIP() << "an earlier test loaded the image plugins";
  WriteFile(dir_ / "a.bmp", kBmp);
  const QImage from_file = ReadPictureFile(Path("a.bmp"));
  const QImage from_bytes = ReadPicture(QByteArray::fromStdString(kBmp), "bmp");
  // Checked after both reads, so neither the file path nor the byte path may have pulled the
  // plugins in.
  EXPECT_FALSE(Mapped(kImagePlugins));
  for (const QImage& image : {from_file, from_bytes}) {
    ASSERT_EQ(image.size(), QSize(2, 1));
    // The stored blue, green, red bytes come back as red 0x30, green 0x20, blue 0x10 for the first
    // pixel.
    EXPECT_EQ(image.pixel(0, 0), qRgb(0x30, 0x20, 0x10));
    EXPECT_EQ(image.pixel(1, 0), qRgb(0x60, 0x50, 0x40));
  }
}

TEST_F(PictureFileTest, FilesAndBytesReadAsQtReadsThem) {
  // Builds a 6x4 gradient and encodes it with Qt's own writer, so the expected images come from Qt
  // rather than from hand-made bytes.
  auto encoded = [](const char* format) {
    QImage image(6, 4, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(40 * x, 60 * y, 90));
    }
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    image.save(&out, format);
    return bytes;
  };
  WriteFile(dir_ / "a.bmp", kBmp);
  WriteFile(dir_ / "a.png", encoded("PNG").toStdString());
  // PNG bytes under a .bmp name, to show that with no format given the contents decide, not the
  // extension.
  WriteFile(dir_ / "png-inside.bmp", encoded("PNG").toStdString());
  WriteFile(dir_ / "broken.png", "not a picture");
  const struct {
    const char* file;
    const char* format;
  } files[] = {
      {"a.bmp", nullptr},    {"a.png", nullptr},
      {"a.png", "png"},      {"png-inside.bmp", nullptr},  // its contents say what it is
      {"a.bmp", "png"},                                    // only the kind named
      {"broken.png", "png"}, {"missing.bmp", nullptr},
  };
  // Each case must agree with QImage::load on the same path and format: both null or both not, and
  // equal images when they load.
  for (const auto& c : files) {
    const QImage got = ReadPictureFile(Path(c.file), c.format);
    QImage qt;
    qt.load(QString::fromStdString(Path(c.file)), c.format);
    // An ASSERT ends the whole test at the first null mismatch, leaving the later cases unchecked.
    ASSERT_EQ(got.isNull(), qt.isNull()) << c.file << " as " << (c.format ? c.format : "its kind");
    EXPECT_EQ(got, qt) << c.file;
  }
  // The same agreement for bytes against QImage::fromData, including PNG bytes named as bmp and
  // text that is no picture.
  const struct {
    QByteArray bytes;
    const char* format;
  } data[] = {{QByteArray::fromStdString(kBmp), "bmp"},
              {encoded("PNG"), "png"},
              {encoded("PNG"), "bmp"},
              {"not a picture", "bmp"}};
  for (const auto& d : data) {
    const QImage got = ReadPicture(d.bytes, d.format);
    const QImage qt = QImage::fromData(d.bytes, d.format);
    // The first four bytes of the input name the case in a failure message.
    ASSERT_EQ(got.isNull(), qt.isNull()) << d.bytes.left(4).toStdString() << " as " << d.format;
    EXPECT_EQ(got, qt);
  }
}

}  // namespace
}  // namespace quenlet::testing
