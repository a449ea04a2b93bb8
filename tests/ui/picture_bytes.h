#pragma once
// The bytes of a picture file of one colour, as a paint program writes it.
#include <QBuffer>
#include <QColor>
#include <QImage>
#include <string>

namespace quenlet::testing {

inline std::string SolidPictureFile(const QColor& colour, const char* format, int size = 10) {
  QImage image(size, size, QImage::Format_RGB32);
  image.fill(colour);
  QBuffer bytes;
  bytes.open(QIODevice::WriteOnly);
  image.save(&bytes, format);
  return bytes.data().toStdString();
}

}  // namespace quenlet::testing
