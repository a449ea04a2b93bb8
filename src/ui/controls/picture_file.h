#pragma once
// Pictures from files. A path is bytes (a program folder or a manufacturer's
// name may be Big5), which a QString path would turn into other characters:
// the file is read through the platform's file reader and the picture
// decoded from memory.
#include <QImage>
#include <string>

namespace quenlet {

// The picture in the file at `path`, of `format` ("PNG") or of whatever
// format its bytes show when null; a null image when the file cannot be read
// or decoded.
QImage ReadPictureFile(const std::string& path, const char* format = nullptr);

}  // namespace quenlet
