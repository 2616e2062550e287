#include "FileNames.h"

#include <QCoreApplication>

#include <climits>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <sys/auxv.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

constexpr char16_t firstEscape = 0xDC00;  // + the byte, 0x80 to 0xFF

// Length of the well-formed UTF-8 sequence at `at`: 0 when there is none
// (a stray byte, a cut sequence, an overlong form or a surrogate).
qsizetype utf8SequenceAt(const QByteArray& bytes, qsizetype at) {
    const auto lead = static_cast<quint8>(bytes[at]);
    if (lead < 0x80)
        return 1;
    qsizetype length = 0;
    char32_t smallest = 0;
    char32_t code = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, smallest = 0x80, code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, smallest = 0x800, code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, smallest = 0x10000, code = lead & 0x07;
    } else {
        return 0;
    }
    if (at + length > bytes.size())
        return 0;
    for (qsizetype i = 1; i < length; ++i) {
        const auto next = static_cast<quint8>(bytes[at + i]);
        if ((next & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (next & 0x3F);
    }
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    return code >= smallest && code <= 0x10FFFF && !surrogate ? length : 0;
}

bool isEscape(QChar c) {
    return c.unicode() >= firstEscape + 0x80 && c.unicode() <= firstEscape + 0xFF;
}

}  // namespace

QString decodeFileName(const QByteArray& bytes) {
    QString name;
    qsizetype runStart = 0;  // of the valid UTF-8 not yet added
    qsizetype at = 0;
    while (at < bytes.size()) {
        const qsizetype length = utf8SequenceAt(bytes, at);
        if (length > 0) {
            at += length;
            continue;
        }
        name += QString::fromUtf8(bytes.constData() + runStart, at - runStart);
        name += QChar(char16_t(firstEscape + static_cast<quint8>(bytes[at])));
        runStart = ++at;
    }
    return name + QString::fromUtf8(bytes.constData() + runStart, at - runStart);
}

QByteArray encodeFileName(const QString& name) {
    QByteArray bytes;
    qsizetype runStart = 0;  // of the characters not yet added
    for (qsizetype i = 0; i < name.size(); ++i) {
        // An escape stands alone: a valid pair is a high surrogate followed
        // by a low one, and is skipped whole.
        if (name[i].isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        if (!isEscape(name[i]))
            continue;
        bytes += QStringView(name).sliced(runStart, i - runStart).toUtf8();
        bytes += char(name[i].unicode() - firstEscape);
        runStart = i + 1;
    }
    return bytes + QStringView(name).sliced(runStart).toUtf8();
}

#ifdef Q_OS_LINUX
namespace {
// The folder the executable was started from, for a path too long for the
// system to spell out (past PATH_MAX). The name given to execve() is short
// by force, and relative to the folder the program started in: that folder
// is opened as it is named and kept open for the rest of the run, and named
// from then on through its descriptor, which the kernel resolves whatever the
// length of the path. Empty when the executable found there is not the one
// running (renamed or moved meanwhile, or a link to it started).
QString startedFromFolder() {
    const auto* started = reinterpret_cast<const char*>(getauxval(AT_EXECFN));
    if (!started)
        return {};
    const QByteArray name(started);
    const qsizetype slash = name.lastIndexOf('/');
    const QByteArray folder = slash >= 0 ? name.left(slash + 1) : QByteArrayLiteral("./");
    const int descriptor = ::open(folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return {};
    struct stat running = {};
    struct stat found = {};
    if (::stat("/proc/self/exe", &running) != 0 ||
        ::fstatat(descriptor, name.constData() + slash + 1, &found, AT_SYMLINK_NOFOLLOW) != 0 ||
        running.st_dev != found.st_dev || running.st_ino != found.st_ino) {
        ::close(descriptor);
        return {};
    }
    return QStringLiteral("/proc/self/fd/%1/").arg(descriptor);
}
}  // namespace
#endif

QString executableFolder() {
#ifdef Q_OS_LINUX
    // Qt gives an empty folder when the path is not valid UTF-8; the link
    // to the executable gives its bytes.
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
    if (length > 0 && length < ssize_t(sizeof path)) {
        const QByteArray file(path, length);
        const qsizetype slash = file.lastIndexOf('/');
        if (slash >= 0)
            return decodeFileName(file.left(slash + 1));
    }
    // Once: each call would open the folder again.
    static const QString startedFrom = startedFromFolder();
    if (!startedFrom.isEmpty())
        return startedFrom;
#endif
    // Never the root folder for a folder Qt cannot tell either: the current
    // one, where a player who starts the game by hand most likely stands.
    const QString folder = QCoreApplication::applicationDirPath();
    return folder.isEmpty() ? QStringLiteral("./") : folder + QLatin1Char('/');
}
