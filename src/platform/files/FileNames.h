#pragma once

#include <QByteArray>
#include <QString>

// File names as the file system holds them: bytes, which need not be UTF-8
// (a folder unpacked from an old archive may carry a name in an 8-bit code
// page). Each byte that is not part of valid UTF-8 is kept as a lone
// surrogate U+DC80 to U+DCFF, so a name read from the system and written
// back gives the very same bytes.
QString decodeFileName(const QByteArray& bytes);
QByteArray encodeFileName(const QString& name);

// The folder of the running executable, with a trailing separator, found
// from the executable itself whatever its name and the length of its path.
QString executableFolder();
