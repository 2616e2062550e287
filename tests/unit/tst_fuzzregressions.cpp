// Every input that once crashed or hung a fuzz target, run once through its
// reader: each is now refused, or read as the reader promises (as its fuzz
// target checks).
#include "platform/files/BitmapFile.h"
#include "platform/files/JpegDecode.h"
#include "platform/sound/WavReader.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTest>

#include <functional>

namespace {
// True when the reader handled the file soundly.
using Reader = std::function<bool(const QByteArray&)>;

// The folders of fuzz/regressions, one for each reader.
const QList<std::pair<QString, Reader>> readers = {
    {"wav",
     [](const QByteArray& file) {
         WavSound sound;
         return !readWav(file, sound);
     }},
    {"jpeg", [](const QByteArray& file) { return decodeJpeg(file).isNull(); }},
    // The clouds are a background: a picture read is opaque.
    {"bitmap",
     [](const QByteArray& file) {
         const QImage picture = decodeBitmap(file);
         return picture.isNull() || !picture.hasAlphaChannel();
     }},
};

const QString regressionsDir = QStringLiteral(LUMILAP_TEST_REGRESSIONS_DIR);
}  // namespace

class FuzzRegressionsTest : public QObject {
    Q_OBJECT
private slots:
    void everyFolderHasItsReader();
    void findingsAreHandled_data();
    void findingsAreHandled();
};

void FuzzRegressionsTest::everyFolderHasItsReader() {
    const QStringList folders = QDir(regressionsDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QVERIFY2(!folders.isEmpty(), qPrintable(regressionsDir));
    for (const QString& folder : folders)
        QVERIFY2(std::any_of(readers.cbegin(), readers.cend(),
                             [&](const auto& reader) { return reader.first == folder; }),
                 qPrintable(folder + " has no reader here"));
}

void FuzzRegressionsTest::findingsAreHandled_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("path");
    for (const auto& [folder, reader] : readers) {
        QDirIterator files(regressionsDir + '/' + folder, QDir::Files);
        while (files.hasNext()) {
            const QString path = files.next();
            QTest::newRow(qPrintable(folder + '/' + files.fileName())) << folder << path;
        }
    }
}

void FuzzRegressionsTest::findingsAreHandled() {
    QFETCH(QString, folder);
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(!bytes.isEmpty());
    const auto reader = std::find_if(readers.cbegin(), readers.cend(),
                                     [&](const auto& entry) { return entry.first == folder; });
    QVERIFY(reader->second(bytes));
}

QTEST_GUILESS_MAIN(FuzzRegressionsTest)
#include "tst_fuzzregressions.moc"
