#pragma once
// Pictures read from files and bytes. A path is bytes (a program folder or
// a manufacturer's name may be Big5), which a QString path would turn into
// other characters: the file is read through the platform's file reader and
// the picture decoded from memory. Left to itself, Qt finds the reader for
// a kind of picture it reads on its own (BMP, PNG) only after asking every
// image plugin whether it reads that kind, which loads them all (a few
// shared libraries, milliseconds at start-up); here the reader the kind
// names is asked directly.
#include <QByteArray>
#include <QImage>
#include <string>

namespace quenlet {

// The picture in the file at `path`; a null image when there is no such
// file or it does not read. `format` ("png") is the only kind tried;
// without it the file's extension names the kind, and a file that does not
// read as that kind is read as whatever its contents say.
QImage ReadPictureFile(const std::string& path, const char* format = nullptr);

// The picture `bytes` hold, read as `format` ("bmp") only.
QImage ReadPicture(const QByteArray& bytes, const char* format);

}  // namespace quenlet
