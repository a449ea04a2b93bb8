/*
 * Reads a picture by loading the whole file through the platform's file reader and decoding the
 * bytes from memory. The reader for the kind is asked directly, and the contents are sniffed only
 * when an extension-named kind fails.
 */
#include "ui/controls/picture_file.h"

#include <QBuffer>
#include <QImageReader>
#include <optional>

#include "platform/atomic_file.h"

namespace quenlet {
namespace {

// The file name's extension, as a kind of picture ("bmp").
QByteArray KindOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  const size_t dot = path.rfind('.');
  // A dot before the last slash is part of a folder name, so "a.b/c" has no kind; "pic.BMP" gives
  // "bmp".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  return QByteArray::fromStdString(path.substr(dot + 1)).toLower();
}

}  // namespace

QImage ReadPictureFile(const std::string& path, const char* format) {
  const std::optional<std::string> bytes = ReadWholeFile(path);
  if (!bytes) return {};
  const QByteArray data = QByteArray::fromStdString(*bytes);
  const QByteArray kind = format ? QByteArray(format) : KindOf(path);
  if (!kind.isEmpty()) {
    QImage image = ReadPicture(data, kind.constData());
    // A kind given by the caller is final, so a failed read stays null; only a kind taken from the
    // extension falls back to sniffing the contents.
    if (!image.isNull() || format) return image;
  }
  return QImage::fromData(data);
}

QImage ReadPicture(const QByteArray& bytes, const char* format) {
  QBuffer source;
  source.setData(bytes);
  if (!source.open(QIODevice::ReadOnly)) return {};
  QImageReader reader(&source, QByteArray(format).toLower());
  // With detection off, only the reader the kind names is asked, and no other plugin is loaded.
  reader.setAutoDetectImageFormat(false);
  QImage image;
  reader.read(&image);
  return image;
}

}  // namespace quenlet
