#include "ui/controls/picture_file.h"

#include <QByteArrayView>
#include <optional>

#include "platform/atomic_file.h"

namespace quenlet {

QImage ReadPictureFile(const std::string& path, const char* format) {
  const std::optional<std::string> bytes = ReadWholeFile(path);
  if (!bytes) return QImage();
  return QImage::fromData(QByteArrayView(bytes->data(), static_cast<qsizetype>(bytes->size())),
                          format);
}

}  // namespace quenlet
