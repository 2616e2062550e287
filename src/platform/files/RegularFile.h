#pragma once

#include <QByteArray>
#include <QString>

// Which version of a file was opened: the file itself (device and inode),
// its size, the time it was last modified and the time it last changed. The
// modification time is the file's to carry (copies and archives keep it,
// `touch -r` sets it); the change time is the system's own clock at the
// last write or rename, which no program can set back: a file rewritten in
// place with its old size and modification time still gets a new one.
struct FileVersion {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = -1;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;

    bool operator==(const FileVersion&) const = default;
};

// A regular file opened for reading. Opening never blocks: the path is
// opened as it stands and judged by what was opened, so a pipe or a device
// found there, even one swapped in a moment before, is refused and never
// waited on.
class RegularFile {
public:
    // `nowNs` is the system's time, in nanoseconds since the epoch, that the
    // file's change time is judged against.
    explicit RegularFile(const QString& path, qint64 nowNs = currentTimeNs());
    ~RegularFile();
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    // False when the file is missing, unreadable or not a regular file.
    bool isOpen() const { return descriptor_ >= 0; }
    const FileVersion& version() const { return version_; }
    // Whether the file last changed well before it was opened. A file
    // changed just now may be written again within the same tick of the
    // file system's clock, which leaves its version as it is.
    bool isSettled() const { return settled_; }

    static qint64 currentTimeNs();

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
    // What was made from a file that had just changed is made once more when
    // the file has settled, in case a write within the same tick of the
    // clock went unseen; nothing more, however long the file takes to
    // settle (a clock set back leaves change times ahead of it for a while).
    bool stillFits(const RegularFile& file) const {
        return file.isOpen() && file.version() == version && (settled || !file.isSettled());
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
