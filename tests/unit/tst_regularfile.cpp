// When a file read before counts as changed: what is made from it (a decoded
// picture or cue) is made again once for each change, and only then.
#include "platform/files/RegularFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr qint64 second = 1'000'000'000;

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Rewrites the file in place, as `cp -p` or `rsync -t --inplace` do: same
// inode, same size, the old modification time put back.
bool rewriteKeepingSizeAndTime(const QString& path, const QByteArray& bytes) {
    struct stat before = {};
    const QByteArray name = QFile::encodeName(path);
    if (::stat(name.constData(), &before) != 0 || !writeFile(path, bytes))
        return false;
    const timespec times[2] = {before.st_atim, before.st_mtim};
    return ::utimensat(AT_FDCWD, name.constData(), times, 0) == 0;
}

timespec changeTime(const QString& path) {
    struct stat status = {};
    ::stat(QFile::encodeName(path).constData(), &status);
    return status.st_ctim;
}

bool operator==(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// Counts how often the contents were made, and makes them from the bytes.
struct CountingMaker {
    int made = 0;
    QByteArray operator()(const QByteArray& bytes) {
        ++made;
        return bytes;
    }
};
}  // namespace

class RegularFileTest : public QObject {
    Q_OBJECT
private slots:
    void rewriteKeepingSizeAndModificationTimeIsSeen();
    void fileDatedInTheFutureIsMadeOncePerChange_data();
    void fileDatedInTheFutureIsMadeOncePerChange();
    void fileJustChangedIsMadeOnceMoreWhenSettled();
};

void RegularFileTest::rewriteKeepingSizeAndModificationTimeIsSeen() {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Star.wav"));
    QVERIFY(writeFile(path, "old cue"));
    const FileVersion before = RegularFile(path).version();

    // The file system's clock ticks coarsely: rewritten until its change time
    // shows the rewrite, as it does for any rewrite made a tick later.
    const timespec firstChange = changeTime(path);
    do
        QVERIFY(rewriteKeepingSizeAndTime(path, "new cue"));
    while (changeTime(path) == firstChange);

    RegularFile after(path);
    QCOMPARE(after.version().size, before.size);
    QCOMPARE(after.version().modifiedNs, before.modifiedNs);
    QVERIFY(after.version() != before);
    MadeFromFile<QByteArray> made{before, true, "old cue"};
    CountingMaker maker;
    QCOMPARE(made.refresh(after, 1024, std::ref(maker)), QByteArray("new cue"));
}

void RegularFileTest::fileDatedInTheFutureIsMadeOncePerChange_data() {
    QTest::addColumn<bool>("settled");
    QTest::newRow("just copied") << false;
    QTest::newRow("copied long ago") << true;
}

// Copied from a machine whose clock runs ahead, or unpacked from an archive
// made in another time zone.
void RegularFileTest::fileDatedInTheFutureIsMadeOncePerChange() {
    QFETCH(bool, settled);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Chmury.bmp"));
    QVERIFY(writeFile(path, "clouds"));
    const timespec in2035[2] = {{2'051'222'400, 0}, {2'051'222'400, 0}};
    QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), in2035, 0) == 0);
    const qint64 opened = RegularFile(path).version().changedNs + (settled ? 10 * second : 0);

    MadeFromFile<QByteArray> made;
    CountingMaker maker;
    for (int use = 0; use < 5; ++use) {
        RegularFile file(path, opened + use);
        QCOMPARE(file.isSettled(), settled);
        QCOMPARE(made.refresh(file, 1024, std::ref(maker)), QByteArray("clouds"));
    }
    QCOMPARE(maker.made, 1);

    QVERIFY(writeFile(path, "rain"));
    RegularFile changed(path, RegularFile(path).version().changedNs + (settled ? 10 * second : 0));
    QCOMPARE(made.refresh(changed, 1024, std::ref(maker)), QByteArray("rain"));
    QCOMPARE(maker.made, 2);
}

// A write within the same tick of the clock as the one read leaves the
// version as it was: once the file has settled it is read once more.
void RegularFileTest::fileJustChangedIsMadeOnceMoreWhenSettled() {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Oklaski.wav"));
    QVERIFY(writeFile(path, "applause"));
    const qint64 changed = RegularFile(path).version().changedNs;

    MadeFromFile<QByteArray> made;
    CountingMaker maker;
    for (const qint64 opened :
         {changed, changed + second, changed + 10 * second, changed + 11 * second}) {
        RegularFile file(path, opened);
        made.refresh(file, 1024, std::ref(maker));
    }
    QCOMPARE(maker.made, 2);
}

QTEST_GUILESS_MAIN(RegularFileTest)
#include "tst_regularfile.moc"
