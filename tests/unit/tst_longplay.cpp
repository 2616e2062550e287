// Long play: a hundred thousand key presses with the clocks ticking, the
// rules' invariants checked after every step; the cloud file and a sound file
// changing under a running round; the real sound output losing its file.
#include "Fixture.h"
#include "app/Lumilap.h"
#include "platform/controls/AnimatedImage.h"
#include "platform/controls/Image.h"
#include "platform/controls/ProgressBar.h"
#include "platform/sound/SdlLibrary.h"
#include "platform/sound/SdlSoundOutput.h"
#include "windows/Unit1.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMap>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

#include <SDL.h>

#include <algorithm>

namespace {
constexpr int keyPresses = 100'000;
constexpr int pressesPerClockTick = 10;    // 10 000 ticks of Timer1
constexpr int pressesPerSmileyMove = 100;  // 1 000 ticks of Timer2
constexpr int pressesPerStart = 7'919;     // START now and then, mid-round
constexpr int pressesPerRepaint = 500;     // let the window paint what was drawn
constexpr int fastestStep = 15;            // Krok at "Turbo"

const QColor cloudGreen(10, 200, 30);
const QColor cloudBlue(20, 40, 220);

const Qt::Key arrows[] = {Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down};
// Keys that must not move the vehicle; all but Tab run the star test.
const Qt::Key otherKeys[] = {Qt::Key_Tab,    Qt::Key_Backtab, Qt::Key_Space, Qt::Key_Return,
                             Qt::Key_Escape, Qt::Key_A,       Qt::Key_Z,     Qt::Key_5,
                             Qt::Key_Shift,  Qt::Key_Control, Qt::Key_F5,    Qt::Key_Plus};

const QStringList endOfRoundTexts = {QStringLiteral("Wygrałeś ! Spróbuj wyższy stopień trudności"),
                                     QStringLiteral("Zdobyłeś połowę gwiazdek"),
                                     QStringLiteral("Słabiutko spróbuj jeszcze raz!")};

bool isArrow(Qt::Key key) {
    return std::find(std::begin(arrows), std::end(arrows), key) != std::end(arrows);
}

int gameClock() {
    return Form1->ProgressBar1->position();
}

// The arrow that brings the vehicle closer to the star's hit window.
Qt::Key towardsTheStar() {
    const QPoint star = Form1->AnimatedImageGold->pos();
    if (PozX < star.x() - 5)
        return Qt::Key_Right;
    if (PozX > star.x() + 5)
        return Qt::Key_Left;
    return PozY < star.y() ? Qt::Key_Down : Qt::Key_Up;
}

// What a player does: mostly steering for the star, sometimes any arrow,
// sometimes another key.
Qt::Key playersKey(QRandomGenerator& player) {
    const int choice = player.bounded(100);
    if (choice < 60)
        return towardsTheStar();
    if (choice < 85)
        return arrows[player.bounded(4)];
    return otherKeys[player.bounded(int(std::size(otherKeys)))];
}

bool within(int value, int lowest, int highest) {
    return lowest <= value && value <= highest;
}

// The first invariant of the game state that does not hold, or an empty text.
// widestStep: the largest Krok of the run so far.
QString brokenInvariant(int widestStep) {
    bool numeric = false;
    const int score = Form1->Label3->text().toInt(&numeric);
    if (!numeric || score != Zebrane)
        return QStringLiteral("score label '%1' but Zebrane %2")
            .arg(Form1->Label3->text())
            .arg(Zebrane);
    if (!within(gameClock(), 0, 120))
        return QStringLiteral("clock at %1").arg(gameClock());
    if (!within(PozX, 1 - widestStep, Szerokosc - 1) || !within(PozY, 1 - widestStep, Wysokosc - 1))
        return QStringLiteral("vehicle at %1,%2").arg(PozX).arg(PozY);
    const QPoint star = Form1->AnimatedImageGold->pos();
    if (!within(star.x(), -15, 614) || !within(star.y(), -15, 364) ||
        !Form1->AnimatedImageGold->isVisible())
        return QStringLiteral("star at %1,%2").arg(star.x()).arg(star.y());
    const QPoint smiley = Form1->AnimatedImage1->pos();
    if (!within(smiley.x(), 0, 604) || !within(smiley.y(), -25, 354) ||
        !Form1->AnimatedImage1->isVisible())
        return QStringLiteral("smiley at %1,%2").arg(smiley.x()).arg(smiley.y());
    return {};
}

// After a tick of the clock: the goal was checked, the sack follows the score.
QString brokenAfterTick() {
    if (Zebrane >= Wymagane)
        return QStringLiteral("%1 of %2 stars and the round goes on").arg(Zebrane).arg(Wymagane);
    if (Zebrane >= Wymagane / 2 && Form1->Image3->isHidden())
        return QStringLiteral("%1 of %2 stars and no sack").arg(Zebrane).arg(Wymagane);
    if (Form1->Image3->isVisible() && Form1->Image1->picture().pixelColor(0, 0) != cloudGreen)
        return QStringLiteral("the sack shows but the clouds do not");
    return {};
}

// The star relocation and the smiley each draw a left, then a top: varied
// places all over the board (every draw stays below the smallest range, 380,
// for the tops, and below 605, the smiley's range, for the lefts).
void topUpDraws(FixedRandom& random, QRandomGenerator& generator) {
    while (random.draws.size() < 8)
        random.draws << generator.bounded(605) << generator.bounded(380);
}

// Opened sound devices of this process (SDL numbers them from 1 and keeps 16).
QList<SDL_AudioDeviceID> openAudioDevices() {
    QList<SDL_AudioDeviceID> open;
    for (SDL_AudioDeviceID id = 1; id <= 16; ++id)
        if (SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED)
            open << id;
    return open;
}

// Drives onto the star from its left and takes it.
void takeTheStar() {
    const QPoint star = Form1->AnimatedImageGold->pos();
    PozX = star.x() - 10;
    PozY = star.y();
    Form1->FormKeyDown(Vk::Right);
}
}  // namespace

class LongPlayTest : public QObject {
    Q_OBJECT
private slots:
    void hundredThousandKeysKeepTheRules();
    void cloudFileIsFollowedAtEveryTick();
    void cloudFileIsDecodedAgainOnlyOnceChanged();
    void realSoundComesBackWithItsFile();
};

void LongPlayTest::hundredThousandKeysKeepTheRules() {
    WindowSet windows;
    QVERIFY(windows.showMain());
    windows.writeGameFile("Chmury.bmp", bitmapOf(cloudGreen));
    QRandomGenerator player(20240611);
    QRandomGenerator places(1979);
    int starsTaken = 0;
    int roundsEnded = 0;
    int widestStep = Krok;

    for (int press = 1; press <= keyPresses; ++press) {
        // Options chosen during play: turbo at half time, then harder goals.
        if (press == keyPresses / 2)
            Krok = fastestStep;
        if (press == keyPresses / 3 || press == 2 * keyPresses / 3)
            Wymagane = Wymagane == 20 ? 50 : 100;
        topUpDraws(windows.random, places);

        const Qt::Key key = playersKey(player);
        const QPoint before(PozX, PozY);
        const int starsBefore = Zebrane;
        QTest::keyClick(Form1, key);
        if (!isArrow(key) && QPoint(PozX, PozY) != before)
            QFAIL(qPrintable(QStringLiteral("key %1 moved the vehicle").arg(key)));
        if (Zebrane != starsBefore) {
            if (Zebrane != starsBefore + 1)
                QFAIL(qPrintable(
                    QStringLiteral("one star counted as %1").arg(Zebrane - starsBefore)));
            ++starsTaken;
        }

        if (press % pressesPerClockTick == 0) {
            const qsizetype boxesBefore = windows.boxes.shown.size();
            Form1->Timer1Timer();
            if (windows.boxes.shown.size() != boxesBefore) {
                ++roundsEnded;
                // Every end of a round fills the clock and runs it.
                if (gameClock() != 120 || Zebrane != 0 || !Form1->Timer1->isActive())
                    QFAIL(qPrintable(QStringLiteral("after a round: clock %1, %2 stars")
                                         .arg(gameClock())
                                         .arg(Zebrane)));
                Form1->Timer1->stop();  // the test keeps the clock's pace
            }
            const QString broken = brokenAfterTick();
            if (!broken.isEmpty())
                QFAIL(qPrintable(QStringLiteral("tick %1: %2").arg(press / 10).arg(broken)));
        }
        if (press % pressesPerSmileyMove == 0)
            Form1->Timer2Timer();
        if (press % pressesPerStart == 0) {
            Form1->Label1Click();
            if (gameClock() != 120 || Zebrane != 0 || Form1->Image3->isVisible())
                QFAIL("START did not begin a new round");
        }
        if (press % pressesPerRepaint == 0)
            QCoreApplication::processEvents();

        widestStep = std::max(widestStep, Krok);
        const QString broken = brokenInvariant(widestStep);
        if (!broken.isEmpty())
            QFAIL(qPrintable(QStringLiteral("key press %1: %2").arg(press).arg(broken)));
    }

    // The run went through the whole game, not just round the board: many
    // stars, and rounds won in full, by half and lost.
    QCOMPARE(windows.boxes.shown.size(), roundsEnded);
    QMap<QString, int> endings;
    for (const RecordingBoxes::Shown& box : windows.boxes.shown)
        ++endings[box.text];
    qInfo("%d stars taken, %d rounds ended: %d won, %d half won, %d lost", starsTaken, roundsEnded,
          endings.value(endOfRoundTexts[0]), endings.value(endOfRoundTexts[1]),
          endings.value(endOfRoundTexts[2]));
    QVERIFY(starsTaken > 200);
    QStringList everyEnding = endOfRoundTexts;
    everyEnding.sort();
    QCOMPARE(QStringList(endings.keys()), everyEnding);
    QCOMPARE(Form1->windowTitle(), QStringLiteral("Lumilap"));
    QVERIFY(Form1->isVisible());
}

void LongPlayTest::cloudFileIsFollowedAtEveryTick() {
    WindowSet windows;
    QVERIFY(windows.showMain());
    PozX = 600;  // away from the smiley and the star
    PozY = 300;
    Form1->Label1Click();
    Zebrane = 10;  // half the goal: the sack shows and the clouds are read at each tick
    Form1->Label3->setText(QStringLiteral("10"));

    QByteArray truncated = bitmapOf(cloudBlue);
    truncated.chop(100);
    QByteArray hugeDeclared = bitmapOf(cloudBlue);
    hugeDeclared.replace(18, 8, QByteArray("\xff\xff\xff\x7f\xff\xff\xff\x7f", 8));
    QRandomGenerator noise(7);
    QByteArray garbage(4096, Qt::Uninitialized);
    for (char& byte : garbage)
        byte = char(noise.bounded(256));

    struct Step {
        const char* what;
        QByteArray file;  // null: no file
        QColor sky;       // invalid: the night sky
    };
    const Step steps[] = {
        {"clouds", bitmapOf(cloudGreen), cloudGreen},
        {"garbage", garbage, {}},
        {"other clouds", bitmapOf(cloudBlue), cloudBlue},
        {"cut short", truncated, {}},
        {"the first clouds again", bitmapOf(cloudGreen), cloudGreen},
        {"declares 2 billion pixels a side", hugeDeclared, {}},
        {"empty", QByteArray(""), {}},
        {"other clouds again", bitmapOf(cloudBlue), cloudBlue},
        {"removed", QByteArray(), {}},
        {"back", bitmapOf(cloudGreen), cloudGreen},
    };
    for (const Step& step : steps) {
        QFile::remove(windows.gameDir() + "/Chmury.bmp");
        if (!step.file.isNull())
            windows.writeGameFile("Chmury.bmp", step.file);
        Form1->Timer1Timer();
        QVERIFY2(Form1->Image3->isVisible(), step.what);
        const QImage shown = Form1->Image1->picture();
        if (step.sky.isValid())
            QVERIFY2(shown.pixelColor(0, 0) == step.sky, step.what);
        else
            QVERIFY2(shown == Form1->ImageNoc->picture(), step.what);
    }
    QVERIFY(gameClock() > 100);
}

void LongPlayTest::cloudFileIsDecodedAgainOnlyOnceChanged() {
    WindowSet windows;
    QVERIFY(windows.showMain());
    PozX = 600;
    PozY = 300;
    Form1->Label1Click();
    Zebrane = 10;
    const QString path = windows.gameDir() + "/Chmury.bmp";
    // Overwrites the file where it stands (same file, same size), as last
    // modified at `modified`.
    const auto overwrite = [&](const QColor& sky, const QDateTime& modified) {
        QFile file(path);
        return file.open(QIODevice::ReadWrite) && file.write(bitmapOf(sky)) > 0 && file.flush() &&
               file.setFileTime(modified, QFileDevice::FileModificationTime);
    };
    const auto skyAfterTick = [] {
        Form1->Timer1Timer();
        return Form1->Image1->picture();
    };
    const QDateTime now = QDateTime::currentDateTime();

    // Lain there for an hour: decoded once, then the very same picture.
    QVERIFY(overwrite(cloudGreen, now.addSecs(-3600)));
    const QImage first = skyAfterTick();
    QCOMPARE(first.pixelColor(0, 0), cloudGreen);
    QCOMPARE(skyAfterTick().cacheKey(), first.cacheKey());
    // Changed in place with an older time: its time tells.
    QVERIFY(overwrite(cloudBlue, now.addSecs(-7200)));
    QCOMPARE(skyAfterTick().pixelColor(0, 0), cloudBlue);
    // Changed in place keeping its size and time, as `cp -p` does: the time
    // of the change, which the system alone sets, tells. Written again until
    // the file system's clock has ticked since the last write.
    const QDateTime changed = QFileInfo(path).metadataChangeTime();
    do
        QVERIFY(overwrite(cloudGreen, now.addSecs(-7200)));
    while (QFileInfo(path).metadataChangeTime() == changed);
    QCOMPARE(skyAfterTick().pixelColor(0, 0), cloudGreen);
}

void LongPlayTest::realSoundComesBackWithItsFile() {
    const QString cue = QStringLiteral(LUMILAP_TEST_GAME_DIR "/Star.wav");
    QFile cueFile(cue);
    QVERIFY(cueFile.open(QIODevice::ReadOnly));
    const QByteArray cueBytes = cueFile.readAll();
    {
        SdlSoundOutput probe(SdlLibrary::system(), patientSoundWait);
        if (!probe.open(cue)) {
            QVERIFY2(qEnvironmentVariable("LUMILAP_EXPECT_SOUND") != "1",
                     "LUMILAP_EXPECT_SOUND=1 but no sound server answers");
            QSKIP("no sound server answers here");
        }
    }

    SdlSoundOutput sound(SdlLibrary::system(), patientSoundWait);
    FixedRandom random;
    random.draws = {100, 200, 400, 100, 300, 300};
    RecordingBoxes boxes;
    RecordingDesktop desktop;
    QTemporaryDir gameDir;
    Zebrane = 0;
    CreateForms(Services{random, boxes, sound, desktop});
    const auto destroyForms = qScopeGuard(&DestroyForms);
    KatalogGry = gameDir.path() + QLatin1Char('/');
    Form1->Timer1->stop();
    Form1->Timer2->stop();
    const QString starCue = KatalogGry + QStringLiteral("Star.wav");
    const auto putCue = [&] {
        QFile file(starCue);
        return file.open(QIODevice::WriteOnly) && file.write(cueBytes) == cueBytes.size();
    };
    const auto cueIsHeard = [] {
        // The device takes the cue from its queue as the server plays it.
        const QList<SDL_AudioDeviceID> devices = openAudioDevices();
        return devices.size() == 1 && SDL_GetAudioDeviceStatus(devices[0]) == SDL_AUDIO_PLAYING &&
               QTest::qWaitFor([&] { return SDL_GetQueuedAudioSize(devices[0]) == 0; }, 5000);
    };

    // A round runs, with the cue in place.
    QVERIFY(putCue());
    Form1->Label1Click();
    Form1->Timer1Timer();
    takeTheStar();
    QCOMPARE(Zebrane, 1);
    QCOMPARE(Form1->windowTitle(), QStringLiteral("Lumilap"));
    QVERIFY(cueIsHeard());

    // The file goes: the title says so and the round goes on without sound.
    QVERIFY(QFile::remove(starCue));
    Form1->Timer1Timer();
    takeTheStar();
    QCOMPARE(Zebrane, 2);
    QCOMPARE(Form1->windowTitle(), brakDzwieku);
    QVERIFY(openAudioDevices().isEmpty());
    QCOMPARE(gameClock(), 118);

    // The file is back: so is the sound; the title keeps its notice.
    QVERIFY(putCue());
    Form1->Timer1Timer();
    takeTheStar();
    QCOMPARE(Zebrane, 3);
    QVERIFY(cueIsHeard());
    QCOMPARE(Form1->windowTitle(), brakDzwieku);
}

QTEST_MAIN(LongPlayTest)
#include "tst_longplay.moc"
