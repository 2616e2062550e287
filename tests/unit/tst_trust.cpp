// What the game trusts the outside with: the folder it reads its files from
// and what it finds there, and the addresses it asks the desktop to open.
#include "Fixture.h"
#include "app/Lumilap.h"
#include "platform/controls/BitBtn.h"
#include "platform/controls/Image.h"
#include "platform/controls/Label.h"
#include "platform/files/BitmapFile.h"
#include "platform/files/FileNames.h"
#include "platform/files/RegularFile.h"
#include "platform/sound/SdlSoundOutput.h"
#include "windows/About.h"
#include "windows/Author.h"
#include "windows/Rekl.h"
#include "windows/Unit1.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// Clicks the middle of every control of the window that shows, but those
// given: links, buttons, pictures and labels alike.
void clickEverything(QWidget* window, const QList<QWidget*>& except) {
    for (QWidget* control : window->findChildren<QWidget*>()) {
        if (control->isVisibleTo(window) && !except.contains(control))
            QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
    }
}
// Makes pipes in place of files. Should anything still wait on one after
// two seconds, it keeps opening each for writing and closing it again, so a
// waiting reader gets an empty file and the test can go on to fail.
class PipesInPlace {
public:
    explicit PipesInPlace(const QStringList& paths) : paths_(paths) {
        for (const QString& path : paths)
            made_ = made_ && mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
        rescue_ = std::thread([this] {
            std::unique_lock lock(mutex_);
            auto patience = std::chrono::milliseconds(2000);
            while (!done_.wait_for(lock, patience, [this] { return finished_; })) {
                waitedOn_ = true;
                for (const QString& path : std::as_const(paths_)) {
                    const int writer =
                        ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
                    if (writer >= 0)
                        ::close(writer);
                }
                patience = std::chrono::milliseconds(100);
            }
        });
    }
    ~PipesInPlace() { finish(); }

    bool made() const { return made_; }
    // True when something waited on a pipe until it was let go.
    bool finish() {
        {
            const std::lock_guard lock(mutex_);
            finished_ = true;
        }
        done_.notify_all();
        if (rescue_.joinable())
            rescue_.join();
        return waitedOn_;
    }

private:
    QStringList paths_;
    bool made_ = true;
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    bool waitedOn_ = false;
    std::thread rescue_;
};
}  // namespace

class TrustTest : public QObject {
    Q_OBJECT
private slots:
    void gameFolderIsTheExecutablesWhereverItStarts();
    void onlyTheLinksAskTheDesktop();
    void linkAddressesAreFixedAndPlain_data();
    void linkAddressesAreFixedAndPlain();
    void aPipeInPlaceOfAFileIsNeverWaitedOn();
    void filesAreFoundInAFolderOfAnyName();
    void filesAreFoundInAFolderOfAnyLength();
};

void TrustTest::gameFolderIsTheExecutablesWhereverItStarts() {
    QTemporaryDir elsewhere;
    const QString startedIn = QDir::currentPath();
    QVERIFY(QDir::setCurrent(elsewhere.path()));
    const auto goBack = qScopeGuard([&] { QDir::setCurrent(startedIn); });
    FakeSound sound;
    FixedRandom random;
    RecordingBoxes boxes;
    RecordingDesktop desktop;
    CreateForms(Services{random, boxes, sound, desktop});
    const auto destroyForms = qScopeGuard(&DestroyForms);

    // The cue files and the clouds are looked for here.
    QCOMPARE(KatalogGry,
             QFileInfo(QCoreApplication::applicationFilePath()).absolutePath() + QLatin1Char('/'));
}

void TrustTest::onlyTheLinksAskTheDesktop() {
    WindowSet windows;
    QVERIFY(windows.showMain());
    Form1->Oprogramie1Click();
    QVERIFY(QTest::qWaitForWindowExposed(AboutBox));
    // "Reklama" would run the advert modally: the advert is shown on its own
    // below, and its OK, which closes it, goes last. What each link opens is
    // the information windows' test.
    clickEverything(AboutBox,
                    QList<QWidget*>{AboutBox->BitBtn1, AboutBox->Label5, AboutBox->Label6});
    AboutBox->hide();
    FormReklama->show();
    QVERIFY(QTest::qWaitForWindowExposed(FormReklama));
    clickEverything(FormReklama, QList<QWidget*>{FormReklama->BitBtn1, FormReklama->Button1,
                                                 FormReklama->Button2});
    QTest::mouseClick(FormReklama->BitBtn1, Qt::LeftButton);
    QVERIFY(windows.desktop.opened.isEmpty());
}

// The addresses the links are made from: only mail and web, with nothing
// that could carry more than the address itself.
void TrustTest::linkAddressesAreFixedAndPlain_data() {
    QTest::addColumn<QUrl>("address");
    QTest::newRow("mail") << QUrl(QStringLiteral("mailto:") + Author::mail);
    QTest::newRow("first site") << QUrl(QStringLiteral("http://") + Author::firstHost +
                                        Author::freewarePage);
    QTest::newRow("second site") << QUrl(QStringLiteral("http://") + Author::secondHost);
}

void TrustTest::linkAddressesAreFixedAndPlain() {
    QFETCH(QUrl, address);
    QVERIFY(address.isValid());
    QVERIFY(address.scheme() == "mailto" || address.scheme() == "http");
    QVERIFY(!address.hasQuery() && !address.hasFragment() && address.userInfo().isEmpty());
}

// Opened as it stands, without blocking, and judged by what was opened: a
// pipe swapped in after any look at the path is refused all the same.
void TrustTest::aPipeInPlaceOfAFileIsNeverWaitedOn() {
    WindowSet windows;
    QVERIFY(windows.showMain());
    const QString clouds = windows.gameDir() + "/Chmury.bmp";
    const QString cue = windows.gameDir() + "/Star.wav";
    PipesInPlace pipes({clouds, cue});
    QVERIFY(pipes.made());

    Form1->Image3->show();  // from half the goal on the clouds are read
    Form1->UstawTlo();
    const bool nightSky = Form1->Image1->picture() == Form1->ImageNoc->picture();
    SdlSoundOutput sound;
    const bool cueOpened = sound.open(cue);
    QVERIFY2(!pipes.finish(), "the game waited on a pipe");
    QVERIFY(nightSky);
    QVERIFY(!cueOpened);
}

// A folder named in an old 8-bit code page ("łąka" in Windows-1250): the
// name is carried byte for byte, and the files in it are read.
void TrustTest::filesAreFoundInAFolderOfAnyName() {
    QTemporaryDir parent;
    const QByteArray folder = QFile::encodeName(parent.path()) + "/\xb3\xb9ka \xff/";
    QVERIFY(::mkdir(folder.constData(), 0700) == 0);
    const auto removeFolder = qScopeGuard([&] {  // a name QTemporaryDir cannot tell
        ::unlink((folder + "Chmury.bmp").constData());
        ::rmdir(folder.constData());
    });
    const QByteArray clouds = bitmapOf(QColor(10, 200, 30));
    QFile file;
    QVERIFY(file.open(::fopen((folder + "Chmury.bmp").constData(), "wb"), QIODevice::WriteOnly,
                      QFileDevice::AutoCloseHandle));
    QCOMPARE(file.write(clouds), clouds.size());
    file.close();

    const QString name = decodeFileName(folder);
    QCOMPARE(encodeFileName(name), folder);
    QCOMPARE(encodeFileName(decodeFileName("gra/łąka/")), QByteArray("gra/łąka/"));
    QCOMPARE(decodeFileName("gra/łąka/"), QStringLiteral("gra/łąka/"));
    RegularFile opened(name + "Chmury.bmp");
    QVERIFY(opened.isOpen());
    QCOMPARE(opened.readAll(1 << 20), clouds);
    QCOMPARE(BitmapFile().read(name + "Chmury.bmp").pixelColor(0, 0), QColor(10, 200, 30));
}

namespace {
constexpr char besideTheGame[] = "beside the game";
const QByteArray deepName(200, 'g');  // each folder's, within NAME_MAX

// A chain of folders under `top` whose path is longer than the system can
// name (PATH_MAX), reached and removed again one folder at a time.
class DeepFolder {
public:
    explicit DeepFolder(const QString& top) {
        folders_.push_back(::open(QFile::encodeName(top).constData(), O_PATH | O_DIRECTORY));
        for (qsizetype length = top.size(); length <= PATH_MAX; length += deepName.size() + 1) {
            if (::mkdirat(folders_.back(), deepName.constData(), 0700) != 0)
                return;
            folders_.push_back(
                ::openat(folders_.back(), deepName.constData(), O_PATH | O_DIRECTORY));
        }
    }
    ~DeepFolder() {
        for (const char* file : {"Star.wav", "game"})
            ::unlinkat(folders_.back(), file, 0);
        for (std::size_t i = folders_.size() - 1; i > 0; --i) {
            ::close(folders_[i]);
            ::unlinkat(folders_[i - 1], deepName.constData(), AT_REMOVEDIR);
        }
        ::close(folders_.front());
    }
    DeepFolder(const DeepFolder&) = delete;
    DeepFolder& operator=(const DeepFolder&) = delete;

    int descriptor() const { return folders_.back(); }
    int parentDescriptor() const { return folders_[folders_.size() - 2]; }
    bool write(const char* file, const QByteArray& bytes, mode_t mode) const {
        const int out = ::openat(descriptor(), file, O_WRONLY | O_CREAT | O_TRUNC, mode);
        const bool written =
            out >= 0 && ::write(out, bytes.constData(), bytes.size()) == bytes.size();
        return ::close(out) == 0 && written;
    }

private:
    std::vector<int> folders_;
};
}  // namespace

// The game started from a folder whose path is longer than PATH_MAX, where
// the system cannot spell out where the executable lies: its files are still
// found beside it, not in the folder it was started from. This suite, copied
// there and started from the folder above, runs this very test as the game
// would look.
void TrustTest::filesAreFoundInAFolderOfAnyLength() {
    if (qEnvironmentVariableIsSet("LUMILAP_TEST_FAR_AWAY")) {
        const QString folder = executableFolder();
        QVERIFY2(folder != QLatin1String("/"), qPrintable(folder));
        RegularFile cue(folder + QStringLiteral("Star.wav"));
        QVERIFY2(cue.isOpen(), qPrintable(folder));
        QCOMPARE(cue.readAll(64), QByteArray(besideTheGame));
        return;
    }
    QTemporaryDir top;
    const DeepFolder deep(top.path());
    QFile self(QCoreApplication::applicationFilePath());
    QVERIFY(self.open(QIODevice::ReadOnly));
    QVERIFY(deep.write("game", self.readAll(), 0700));
    QVERIFY(deep.write("Star.wav", besideTheGame, 0600));

    QByteArrayList environment;
    for (const QString& variable : QProcess::systemEnvironment())
        environment.append(variable.toLocal8Bit());
    environment.append("LUMILAP_TEST_FAR_AWAY=1");
    std::vector<char*> envp;
    for (QByteArray& variable : environment)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    QByteArray program = "./" + deepName + "/game";
    char test[] = "filesAreFoundInAFolderOfAnyLength";
    char* argv[] = {program.data(), test, nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addfchdir_np(&actions, deep.parentDescriptor());
    pid_t child = 0;
    const int spawned =
        ::posix_spawn(&child, program.constData(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    QCOMPARE(spawned, 0);
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
}

QTEST_MAIN(TrustTest)
#include "tst_trust.moc"
