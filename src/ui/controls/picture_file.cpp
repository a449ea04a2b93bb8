#include "ui/controls/picture_file.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace quenlet {
namespace {

QImage ReadAs(QIODevice& source, const QByteArray& kind) {
  QImageReader reader(&source, kind.toLower());
  reader.setAutoDetectImageFormat(false);
  QImage image;
  reader.read(&image);
  return image;
}

}  // namespace

QImage ReadPictureFile(const QString& path, const char* format) {
  const QByteArray kind = format ? QByteArray(format) : QFileInfo(path).suffix().toLatin1();
  if (!kind.isEmpty()) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QImage image = ReadAs(file, kind);
    if (!image.isNull() || format) return image;
  }
  return QImageReader(path).read();
}

QImage ReadPicture(const QByteArray& bytes, const char* format) {
  QBuffer source;
  source.setData(bytes);
  if (!source.open(QIODevice::ReadOnly)) return {};
  return ReadAs(source, format);
}

}  // namespace quenlet
