// Stars: the hit window, relocation, the score and the sound cues.
#include "Fixture.h"
#include "platform/controls/AnimatedImage.h"
#include "windows/Unit1.h"

#include <QLabel>
#include <QTemporaryFile>
#include <QTest>

#include <unistd.h>
#include <cstdio>

namespace {
// What the process writes to standard error while it lives.
class CapturedStderr {
public:
    // The flush comes before the switch, so text already buffered still reaches the real standard
    // error. `saved_` keeps a duplicate of the old descriptor, and `dup2` then points descriptor 2
    // at the temporary file.
    CapturedStderr() {
        file_.open();
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        dup2(file_.handle(), STDERR_FILENO);
    }
    ~CapturedStderr() { restore(); }
    // Ends the capture before reading: `restore()` flushes what is still buffered into the file,
    // and the rewind is needed because writing left the shared offset at the end. Anything written
    // after this call goes to the real standard error.
    QString text() {
        restore();
        file_.seek(0);
        return QString::fromUtf8(file_.readAll());
    }

private:
    // Runs from both `text()` and the destructor. The -1 left in `saved_` makes a second call do
    // nothing, so the saved descriptor is closed once.
    void restore() {
        if (saved_ < 0)
            return;
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
        saved_ = -1;
    }
    QTemporaryFile file_;
    int saved_ = -1;
};
}  // namespace

// Each test builds its own `WindowSet` and only then sets positions or sizes. The expected places
// and counts rest on a star at 330,125 and a score of 0 at that point.
class StarsTest : public QObject {
    Q_OBJECT
private slots:
    void hitWindowIsStrictAndLopsided_data();
    void hitWindowIsStrictAndLopsided();
    void takenStarJumpsAndCounts_data();
    void takenStarJumpsAndCounts();
    void starLandingOnTheVehicleIsTakenByTheNextKey();
    void smallBoardKeepsTheStarsPlace_data();
    void smallBoardKeepsTheStarsPlace();
    void cueKindsChooseTheirFiles();
    void failedCueSetsTheCaptionAndTheGameGoesOn();
};

// The rows pin both sides of each edge: a hit needs 320 < x < 345 and 110 < y < 140. Measured from
// the star, that is 10 to the left but 15 to the right, and 15 both up and down.
void StarsTest::hitWindowIsStrictAndLopsided_data() {
    QTest::addColumn<QPoint>("vehicle");
    QTest::addColumn<bool>("hit");
    // The star stands at 330,125.
    QTest::newRow("start place") << QPoint(15, 15) << false;
    QTest::newRow("inside") << QPoint(325, 115) << true;
    QTest::newRow("left edge, outside") << QPoint(320, 125) << false;
    QTest::newRow("left edge, inside") << QPoint(321, 125) << true;
    QTest::newRow("right edge, inside") << QPoint(344, 125) << true;
    QTest::newRow("right edge, outside") << QPoint(345, 125) << false;
    QTest::newRow("top edge, outside") << QPoint(330, 110) << false;
    QTest::newRow("top edge, inside") << QPoint(330, 111) << true;
    QTest::newRow("bottom edge, inside") << QPoint(330, 139) << true;
    QTest::newRow("bottom edge, outside") << QPoint(330, 140) << false;
}

void StarsTest::hitWindowIsStrictAndLopsided() {
    QFETCH(QPoint, vehicle);
    QFETCH(bool, hit);
    WindowSet windows;
    PozX = vehicle.x();
    PozY = vehicle.y();
    Form1->FormKeyDown('A');  // paints in place and runs the star test
    QCOMPARE(Form1->Label3->text(), hit ? QStringLiteral("1") : QStringLiteral("0"));
    QCOMPARE(windows.sound.played,
             hit ? QStringList{windows.gameDir() + "/Star.wav"} : QStringList{});
}

void StarsTest::takenStarJumpsAndCounts_data() {
    QTest::addColumn<int>("drawnLeft");
    QTest::addColumn<int>("drawnTop");
    QTest::addColumn<QPoint>("place");
    QTest::newRow("lowest") << 0 << 0 << QPoint(-15, -15);
    // The star's place is the draw less 15, so 629 gives 614 and 379 gives 364. A draw of 0 puts
    // it at -15, partly beyond the board's edge.
    QTest::newRow("highest") << 629 << 379 << QPoint(614, 364);
}

void StarsTest::takenStarJumpsAndCounts() {
    QFETCH(int, drawnLeft);
    QFETCH(int, drawnTop);
    QFETCH(QPoint, place);
    WindowSet windows;
    QVERIFY(windows.showMain());
    windows.random.draws = {drawnLeft, drawnTop};
    // The count goes on from the label's text: 7 here must become 8 in both the label and
    // `Zebrane`.
    Form1->Label3->setText(QStringLiteral("7"));
    // 320 is just outside the hit window, so the star is taken only if the key moves the vehicle
    // before the star test runs.
    PozX = 320;  // one step left of the star
    PozY = 125;
    Form1->FormKeyDown(Vk::Right);

    QCOMPARE(windows.random.reseeds, 1);
    // One reseed serves both draws, and the left is drawn before the top.
    QCOMPARE(windows.random.asked, (QList<int>{630, 380}));
    QCOMPARE(Form1->AnimatedImageGold->pos(), place);
    QVERIFY(Form1->AnimatedImageGold->isVisible());
    QCOMPARE(Form1->Label3->text(), QStringLiteral("8"));
    QCOMPARE(Zebrane, 8);
    // The background was reset: the vehicle and its trail are gone.
    QVERIFY(windows.boardPixel(335, 130) != QColor(255, 0, 0));
    QVERIFY(windows.boardPixel(325, 130) != QColor(192, 192, 192));
}

void StarsTest::starLandingOnTheVehicleIsTakenByTheNextKey() {
    WindowSet windows;
    windows.random.draws = {100 + 15, 200 + 15};  // lands at 100,200
    PozX = 325;
    PozY = 115;
    Form1->FormKeyDown('A');
    QCOMPARE(Form1->AnimatedImageGold->pos(), QPoint(100, 200));
    // The vehicle is put exactly where the star landed. The next key must find it there without a
    // move, which brings the score to 2.
    PozX = 100;
    PozY = 200;
    Form1->FormKeyDown('A');
    QCOMPARE(Form1->Label3->text(), QStringLiteral("2"));
}

// 149 and 150 stand on either side of the limit. A side under 150 asks for no draw, so on the
// narrow board the first draw goes to the top: 50 - 15 = 35.
void StarsTest::smallBoardKeepsTheStarsPlace_data() {
    QTest::addColumn<QSize>("board");
    QTest::addColumn<QList<int>>("asked");
    QTest::addColumn<QPoint>("place");
    // The star stands at 330,125; each draw gives 50.
    QTest::newRow("narrower than 150 keeps the left")
        << QSize(149, 384) << QList<int>{380} << QPoint(330, 50 - 15);
    QTest::newRow("lower than 150 keeps the top")
        << QSize(639, 149) << QList<int>{630} << QPoint(50 - 15, 125);
    QTest::newRow("150 x 150 moves both ways")
        << QSize(150, 150) << QList<int>{150, 150} << QPoint(50 - 15, 50 - 15);
}

void StarsTest::smallBoardKeepsTheStarsPlace() {
    QFETCH(QSize, board);
    QFETCH(QList<int>, asked);
    QFETCH(QPoint, place);
    WindowSet windows;
    Szerokosc = board.width();
    Wysokosc = board.height();
    windows.random.draws = {50, 50};
    PozX = 325;
    PozY = 115;
    Form1->FormKeyDown('A');
    // The star counts even when one of its coordinates stays put.
    QCOMPARE(Form1->Label3->text(), QStringLiteral("1"));
    QCOMPARE(windows.random.asked, asked);
    QCOMPARE(Form1->AnimatedImageGold->pos(), place);
}

void StarsTest::cueKindsChooseTheirFiles() {
    WindowSet windows;
    const QString dir = windows.gameDir() + "/";
    Form1->Graj(1);
    Form1->Graj(3);
    // Kind 2 comes just before kind 0, so the repeated file must be Star.wav and not that of an
    // earlier cue.
    Form1->Graj(2);
    Form1->Graj(0);  // any other kind plays the last file again
    QCOMPARE(windows.sound.opened, (QStringList{dir + "Buzka.wav", dir + "Oklaski.wav",
                                                dir + "Star.wav", dir + "Star.wav"}));
    QCOMPARE(windows.sound.played, windows.sound.opened);
    QCOMPARE(Form1->windowTitle(), QStringLiteral("Lumilap"));
}

void StarsTest::failedCueSetsTheCaptionAndTheGameGoesOn() {
    WindowSet windows;
    windows.sound.failing = true;
    PozX = 325;
    PozY = 115;
    // Made after the `WindowSet`, so only what the cues write is compared.
    CapturedStderr terminal;
    Form1->FormKeyDown('A');
    Form1->Graj(1);
    QCOMPARE(Form1->windowTitle(), brakDzwieku);
    // Said once on the terminal too, however many cues fail.
    QCOMPARE(terminal.text(), "Lumilap: " + brakDzwieku + "\n");
    QVERIFY(windows.sound.played.isEmpty());
    // The star was still counted and moved.
    QCOMPARE(Form1->Label3->text(), QStringLiteral("1"));
    // No draws were set here; -15,-15 is the place a draw of 0 gives each way.
    QCOMPARE(Form1->AnimatedImageGold->pos(), QPoint(-15, -15));

    // Every later cue is tried again.
    windows.sound.failing = false;
    Form1->Graj(1);
    // Failed attempts are listed in `opened` too: the star's cue, the failed `Graj(1)` and this
    // one make 3, while `played` holds only the last.
    QCOMPARE(windows.sound.opened.size(), 3);
    QCOMPARE(windows.sound.played.size(), 1);
    QCOMPARE(Form1->windowTitle(), brakDzwieku);  // the caption stays
    QCOMPARE(brakDzwieku,
             QStringLiteral("Program żle zainstalowany !, w katalogu gry nie  ma plików *.wav - "
                            "dźwięk wyłączony"));
}

QTEST_MAIN(StarsTest)
#include "tst_stars.moc"
