#include "RegularFile.h"

#include "FileNames.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <ctime>

namespace {

// Longer than a tick of any file system's clock (FAT counts in 2 s).
constexpr qint64 settlingNs = 3'000'000'000;

qint64 nanoseconds(const timespec& time) {
    return qint64(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

}  // namespace

qint64 RegularFile::currentTimeNs() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return nanoseconds(now);
}

RegularFile::RegularFile(const QString& path, qint64 nowNs) {
    const QByteArray name = encodeFileName(path);
    // O_NONBLOCK: opening a pipe without a writer would otherwise wait for one.
    descriptor_ = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor_ < 0)
        return;
    struct stat status = {};
    if (::fstat(descriptor_, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor_);
        descriptor_ = -1;
        return;
    }
    version_ = {quint64(status.st_dev), quint64(status.st_ino), qint64(status.st_size),
                nanoseconds(status.st_mtim), nanoseconds(status.st_ctim)};
    settled_ = version_.changedNs < nowNs - settlingNs;
}

RegularFile::~RegularFile() {
    if (descriptor_ >= 0)
        ::close(descriptor_);
}

QByteArray RegularFile::readAll(qint64 maxBytes) {
    if (descriptor_ < 0 || version_.size > maxBytes)
        return {};
    // One byte beyond the limit tells a file that has grown past it since
    // it was opened; the file is read to its end, whatever its size was.
    const qint64 limit = maxBytes + 1;
    QByteArray bytes(std::min(limit, version_.size + 1), Qt::Uninitialized);
    qsizetype done = 0;
    for (;;) {
        if (done == bytes.size()) {
            if (bytes.size() >= limit)
                break;
            bytes.resize(std::min<qint64>(limit, bytes.size() * 2));
        }
        const ssize_t got = ::read(descriptor_, bytes.data() + done, size_t(bytes.size() - done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return {};
        if (got == 0)
            break;
        done += got;
    }
    if (done > maxBytes)
        return {};
    bytes.truncate(done);
    return bytes;
}
