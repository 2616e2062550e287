#pragma once

#include <QByteArray>
#include <QString>

// Which version of a file was opened: the file itself (device and inode),
// its size and the time it was last modified.
struct FileVersion {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = -1;
    qint64 modifiedNs = 0;

    bool operator==(const FileVersion&) const = default;
};

// A regular file opened for reading. Opening never blocks: the path is
// opened as it stands and judged by what was opened, so a pipe or a device
// found there, even one swapped in a moment before, is refused and never
// waited on.
class RegularFile {
public:
    explicit RegularFile(const QString& path);
    ~RegularFile();
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    // False when the file is missing, unreadable or not a regular file.
    bool isOpen() const { return descriptor_ >= 0; }
    const FileVersion& version() const { return version_; }
    // Whether the file was last modified well before it was opened. A file
    // modified just now may be written again within the same tick of the
    // file system's clock, which leaves its version as it is.
    bool isSettled() const { return settled_; }

    // The whole file; null when it cannot be read or holds more than maxBytes.
    QByteArray readAll(qint64 maxBytes);

private:
    int descriptor_ = -1;
    FileVersion version_;
    bool settled_ = false;
};

// Something made from a file (a decoded picture or sound) with the version
// of the file it was made from.
template <typename Contents>
struct MadeFromFile {
    FileVersion version;
    bool settled = false;
    Contents contents{};

    // True when the opened file is the one this was made from, unchanged.
    bool stillFits(const RegularFile& file) const {
        return settled && file.isOpen() && file.version() == version;
    }

    // The contents, made again by `make` from the file's bytes (null when
    // they cannot be read or pass maxBytes) unless the file still fits.
    template <typename Make>
    const Contents& refresh(RegularFile& file, qint64 maxBytes, Make make) {
        if (!stillFits(file))
            *this = {file.version(), file.isSettled(), make(file.readAll(maxBytes))};
        return contents;
    }
};
