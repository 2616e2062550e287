// The clock, the smiley, the sacks and the end of a round.
#include "Fixture.h"
#include "platform/controls/AnimatedImage.h"
#include "platform/controls/Image.h"
#include "platform/controls/ProgressBar.h"
#include "platform/desktop/MessageBoxes.h"
#include "windows/About.h"
#include "windows/Opcje.h"
#include "windows/Opis.h"
#include "windows/Unit1.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {
// A plain colour for the Chmury.bmp that the tests write themselves, so that one pixel is enough
// to tell the clouds from the night.
const QColor cloudGreen(10, 200, 30);

int gameClock() {
    return Form1->ProgressBar1->position();
}

// The bar limits what it is given to 0 to 120, so 139 is kept as 120; clockKeepsWithinItsRange
// holds it to that.
void setClock(int position) {
    Form1->ProgressBar1->setPosition(position);
}

// The vehicle well away from the smiley and the star.
void parkVehicle() {
    // Vehicle and smiley both start at 15,15, where a tick adds time whenever the clock is below
    // 100. Here they end up 500 pixels apart, so a tick only counts down.
    PozX = 600;
    PozY = 300;
    Form1->AnimatedImage1->move(100, 300);
}

// Lets time pass without running the event loop, so that no timer fires
// meanwhile: a running timer then has clearly less time left than its
// interval, and more again only once it is restarted. (Qt may fire a timer up
// to 5 % of its interval early or late, 30 ms for the clock's.)
void letTimePass() {
    // qSleep blocks the thread, where qWait would run the event loop. For the clock's interval of
    // 600 ms, about 450 ms are left after the sleep, while a restarted timer has at least 570 ms:
    // the gap is far wider than Qt's 30 ms of tolerance.
    QTest::qSleep(150);
}

bool showsClouds() {
    return Form1->Image1->picture().pixelColor(0, 0) == cloudGreen;
}
}  // namespace

// Each test builds its own WindowSet before it touches Form1, sets the round up through the game's
// global variables, and calls Timer1Timer itself for each tick. The number of ticks is thus exact
// and does not depend on how fast the machine is.
class RoundTest : public QObject {
    Q_OBJECT
private slots:
    void smileyFillsTheClockAtStart();
    void smileyGivesTimeOnlyBelow100_data();
    void smileyGivesTimeOnlyBelow100();
    void clockKeepsWithinItsRange_data();
    void clockKeepsWithinItsRange();
    void halfTheGoalShowsTheSackAndTheClouds();
    void fullGoalWinsWithTheSecondSackShownUnderTheBox();
    void clockReachingOneEndsTheRound_data();
    void clockReachingOneEndsTheRound();
    void clockRunsOnUnderTheCondolencesAndCanEndAgain();
    void lowerGoalWinsAtTheNextTick();
    void higherGoalLosesButKeepsTheSackUntilStart();
    void smileyWanders_data();
    void smileyWanders();
    void startBeginsANewRound();
    void withoutCloudsTheNightStaysAndTheTrailIsWipedEveryTick();
    void boxGivesTheFocusBackToTheWindowItTookItFrom_data();
    void boxGivesTheFocusBackToTheWindowItTookItFrom();
    void playersInputEndsTheBoxsHoldOnTheFocus();
    void boxClosedByItsButtonHeldTheFocus();
};

void RoundTest::smileyFillsTheClockAtStart() {
    WindowSet windows;
    QList<int> clocks;
    for (int tick = 0; tick < 8; ++tick) {
        Form1->Timer1Timer();
        clocks << gameClock();
    }
    // Each tick takes 1 off, not below 0, and then adds 20 if the result is below 100: 0 gives 20,
    // 20 gives 19 + 20 = 39, and 96 gives 95 + 20 = 115. From 115 on it only counts down.
    QCOMPARE(clocks, (QList<int>{20, 39, 58, 77, 96, 115, 114, 113}));
    // One cue for each tick that added time, and none for the last two.
    QCOMPARE(windows.sound.played.size(), 6);
    for (const QString& cue : windows.sound.played)
        QCOMPARE(cue, windows.gameDir() + "/Buzka.wav");
}

// The rows lie around the limit, which is compared after the tick has taken its 1: 100 becomes 99
// and still gains time, 101 becomes 100 and does not.
void RoundTest::smileyGivesTimeOnlyBelow100_data() {
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    QTest::newRow("101 gives 100 and no time") << 101 << 100;
    QTest::newRow("100 gives 119") << 100 << 119;
    QTest::newRow("120 gives 119 and no time") << 120 << 119;
    QTest::newRow("99 gives 98 + 20") << 99 << 118;
    QTest::newRow("0 stays 0 and gains 20") << 0 << 20;
}

void RoundTest::smileyGivesTimeOnlyBelow100() {
    QFETCH(int, before);
    QFETCH(int, after);
    WindowSet windows;
    setClock(before);
    Form1->Timer1Timer();  // vehicle and smiley both at 15,15
    QCOMPARE(gameClock(), after);
    // A tick alone gives before - 1, so anything higher means that time was added, with one cue.
    // 99 expects 118, more than 98: one cue. 101 expects 100, which is not more than 100: none.
    QCOMPARE(windows.sound.played.size(), after > before - 1 ? 1 : 0);
}

void RoundTest::clockKeepsWithinItsRange_data() {
    QTest::addColumn<int>("set");
    QTest::addColumn<int>("kept");
    QTest::newRow("below 0 gives 0") << -1 << 0;
    QTest::newRow("above 120 gives 120") << 121 << 120;
    QTest::newRow("far above gives 120") << 139 << 120;
    QTest::newRow("120 stays") << 120 << 120;
}

void RoundTest::clockKeepsWithinItsRange() {
    QFETCH(int, set);
    QFETCH(int, kept);
    WindowSet windows;
    // Starts from a value inside the range, so that a bar that ignored the second call would show
    // 60 and fail, instead of passing by chance.
    setClock(60);
    setClock(set);
    QCOMPARE(gameClock(), kept);
}

void RoundTest::halfTheGoalShowsTheSackAndTheClouds() {
    WindowSet windows;
    // isVisible is true only when the parent windows are shown too, so the main window has to be
    // up before the sacks can be checked with it.
    QVERIFY(windows.showMain());
    windows.writeGameFile("Chmury.bmp", bitmapOf(cloudGreen));
    parkVehicle();
    setClock(120);
    // Half of the goal of 20 is 10, so 9 stars are the most that must not bring the sack.
    Zebrane = 9;
    Form1->Label3->setText("9");
    Form1->Timer1Timer();
    QVERIFY(Form1->Image3->isHidden());

    // The 10th star, then the next tick.
    PozX = 325;
    PozY = 115;
    // The star is counted as soon as the key is handled, but the sack waits for the tick: between
    // the two calls Zebrane is already 10 and Image3 still hidden.
    Form1->FormKeyDown('A');
    QCOMPARE(Zebrane, 10);
    QVERIFY(Form1->Image3->isHidden());
    Form1->Timer1Timer();
    QVERIFY(Form1->Image3->isVisible());
    QVERIFY(showsClouds());
    QVERIFY(Form1->Image4->isHidden());
    QVERIFY(windows.boxes.shown.isEmpty());
}

void RoundTest::fullGoalWinsWithTheSecondSackShownUnderTheBox() {
    WindowSet windows;
    QVERIFY(windows.showMain());
    windows.writeGameFile("Chmury.bmp", bitmapOf(cloudGreen));
    parkVehicle();
    Form1->Timer1->start();
    // Far from 1, so the round can end only through the full goal and not through the clock.
    setClock(50);
    Zebrane = 20;
    Form1->Label3->setText("20");
    bool secondSackShown = false;
    bool clockStopped = false;
    // Read while the box is open, because both are over by the time Timer1Timer returns: the sack
    // is hidden again and the clock runs again.
    windows.boxes.whileOpen = [&](const RecordingBoxes::Shown&) {
        secondSackShown = Form1->Image4->isVisible();
        clockStopped = !Form1->Timer1->isActive();
    };
    letTimePass();
    const int clockTimeLeft = Form1->Timer1->remainingTime();
    Form1->Timer1Timer();

    QCOMPARE(windows.boxes.shown.size(), 1);
    QCOMPARE(windows.boxes.shown[0].text,
             QStringLiteral("Wygrałeś ! Spróbuj wyższy stopień trudności"));
    QCOMPARE(windows.boxes.shown[0].caption, QStringLiteral("Gratulacje"));
    QCOMPARE(windows.boxes.shown[0].icon, MessageBoxes::Icon::Information);
    QVERIFY(secondSackShown);
    QVERIFY(clockStopped);
    QCOMPARE(windows.sound.played.last(), windows.gameDir() + "/Oklaski.wav");
    // Afterwards: a new round under the clouds, which stay until the next reset.
    QVERIFY(Form1->Image4->isHidden());
    QVERIFY(Form1->Image3->isHidden());
    QCOMPARE(Form1->Label3->text(), QStringLiteral("0"));
    QCOMPARE(Zebrane, 0);
    QCOMPARE(gameClock(), 120);
    QVERIFY(showsClouds());
    QVERIFY(Form1->Timer1->isActive());
    QVERIFY(Form1->Timer1->remainingTime() > clockTimeLeft);  // restarted
    QCOMPARE(Form1->AnimatedImage1->size(), QSize(30, 30));
    // This reset finds the first sack already hidden, unlike the one after the win, and so brings
    // the night back.
    Form1->Label1Click();
    QVERIFY(!showsClouds());
}

// With a goal of 20 the limits are 9, the most that still loses, 10, the least that counts as
// half, and 19, the most before the full goal wins whatever the clock shows.
void RoundTest::clockReachingOneEndsTheRound_data() {
    QTest::addColumn<int>("stars");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("applause");
    QTest::newRow("none") << 0 << "Słabiutko spróbuj jeszcze raz!" << false;
    QTest::newRow("9 of 20") << 9 << "Słabiutko spróbuj jeszcze raz!" << false;
    QTest::newRow("10 of 20") << 10 << "Zdobyłeś połowę gwiazdek" << true;
    QTest::newRow("19 of 20") << 19 << "Zdobyłeś połowę gwiazdek" << true;
}

void RoundTest::clockReachingOneEndsTheRound() {
    QFETCH(int, stars);
    QFETCH(QString, text);
    QFETCH(bool, applause);
    WindowSet windows;
    parkVehicle();
    Form1->Timer1->start();
    Zebrane = stars;
    Form1->Label3->setText(QString::number(stars));
    // The tick takes 2 to 1, the value at which the round ends.
    setClock(2);
    bool clockRunsUnderTheBox = false;
    windows.boxes.whileOpen = [&](const RecordingBoxes::Shown&) {
        clockRunsUnderTheBox = Form1->Timer1->isActive();
    };
    letTimePass();
    const int clockTimeLeft = Form1->Timer1->remainingTime();
    Form1->Timer1Timer();

    QCOMPARE(windows.boxes.shown.size(), 1);
    QCOMPARE(windows.boxes.shown[0].text, text);
    QCOMPARE(windows.boxes.shown[0].caption,
             applause ? QStringLiteral("Gratulacje") : QStringLiteral("Kondolencje"));
    QCOMPARE(windows.boxes.shown[0].icon,
             applause ? MessageBoxes::Icon::Information : MessageBoxes::Icon::Warning);
    QCOMPARE(windows.sound.played.contains(windows.gameDir() + "/Oklaski.wav"), applause);
    // Only a won round stops the clock while its box is open; under the condolences it runs on,
    // which the next test builds on.
    QCOMPARE(clockRunsUnderTheBox, !applause);
    QCOMPARE(Form1->AnimatedImage1->width(), applause ? 30 : 17);
    QCOMPARE(gameClock(), 120);
    QCOMPARE(Zebrane, 0);
    QCOMPARE(Form1->Label3->text(), QStringLiteral("0"));
    // The main window is not shown here, so isVisible would be false in any case; isHidden tells
    // the sack's own state.
    QCOMPARE(Form1->Image3->isHidden(), true);
    QVERIFY(Form1->Timer1->isActive());
    // Restarted after a won round; a lost one leaves it running as it was.
    QCOMPARE(Form1->Timer1->remainingTime() > clockTimeLeft, applause);
}

void RoundTest::clockRunsOnUnderTheCondolencesAndCanEndAgain() {
    WindowSet windows;
    parkVehicle();
    setClock(2);
    QList<int> clocksUnderFirstBox;
    // Runs inside the outer Timer1Timer call, so the ticks made here are nested in it, like timer
    // events that arrive while a modal box runs its event loop. The second box calls this function
    // again, and without the early return it would make ticks of its own.
    windows.boxes.whileOpen = [&](const RecordingBoxes::Shown&) {
        if (windows.boxes.shown.size() > 1)
            return;  // the second box is closed at once
        // The clock stands at 1 under the box. It goes to 0 and stays there without a second box,
        // since a round ends on reaching 1 and not on every value below.
        for (int tick = 0; tick < 3; ++tick) {
            Form1->Timer1Timer();
            clocksUnderFirstBox << gameClock();
        }
        // The wandering smiley comes over the vehicle: time is added, the
        // clock runs down to 1 again and a second box opens over the first.
        Form1->AnimatedImage1->move(PozX, PozY);
        Form1->Timer1Timer();
        clocksUnderFirstBox << gameClock();
        Form1->AnimatedImage1->move(100, 300);
        // From 20 it takes 19 ticks to reach 1. The limit of 100 only keeps a clock that never
        // ends the round from looping for ever.
        while (windows.boxes.shown.size() < 2 && clocksUnderFirstBox.size() < 100) {
            Form1->Timer1Timer();
            clocksUnderFirstBox << gameClock();
        }
    };
    Form1->Timer1Timer();
    QCOMPARE(clocksUnderFirstBox.mid(0, 4), (QList<int>{0, 0, 0, 20}));
    QCOMPARE(windows.boxes.shown.size(), 2);
    QCOMPARE(clocksUnderFirstBox.last(), 120);  // the second box set it back
    // The first box's own reset comes last, after the second one's, and leaves the same 120.
    QCOMPARE(gameClock(), 120);
}

void RoundTest::lowerGoalWinsAtTheNextTick() {
    WindowSet windows;
    parkVehicle();
    // 25 of 50 is half the goal, which shows no box while time is left. Lowered to 20, the goal is
    // exceeded and not just met, and that must win as well.
    Wymagane = 50;
    Zebrane = 25;
    setClock(80);
    Form1->Timer1Timer();
    QVERIFY(windows.boxes.shown.isEmpty());
    Wymagane = 20;
    Form1->Timer1Timer();
    QCOMPARE(windows.boxes.shown.size(), 1);
    QCOMPARE(windows.boxes.shown[0].caption, QStringLiteral("Gratulacje"));
}

void RoundTest::higherGoalLosesButKeepsTheSackUntilStart() {
    WindowSet windows;
    QVERIFY(windows.showMain());
    windows.writeGameFile("Chmury.bmp", bitmapOf(cloudGreen));
    parkVehicle();
    Zebrane = 10;
    setClock(30);
    Form1->Timer1Timer();
    QVERIFY(Form1->Image3->isVisible());
    // Half of the new goal is 25, so the 10 stars that had earned the sack now lose the round.
    Wymagane = 50;
    setClock(2);
    Form1->Timer1Timer();
    QCOMPARE(windows.boxes.shown.size(), 1);
    QCOMPARE(windows.boxes.shown[0].caption, QStringLiteral("Kondolencje"));
    QVERIFY(Form1->Image3->isVisible());
    // The background follows the sack as it is at the call: still visible after the loss, it gives
    // the clouds, and once the reset has hidden it, the same call gives the night.
    Form1->UstawTlo();
    QVERIFY(showsClouds());
    Form1->Label1Click();
    QVERIFY(Form1->Image3->isHidden());
    Form1->UstawTlo();
    QVERIFY(!showsClouds());
}

// The horizontal draw is used as it is and the vertical one less 25, so a draw of 379 gives 354
// and one of 0 puts the smiley partly above the board. A side shorter than 200 is not drawn for at
// all: only one bound is asked and that coordinate stays 15.
void RoundTest::smileyWanders_data() {
    QTest::addColumn<QSize>("board");
    QTest::addColumn<QList<int>>("draws");
    QTest::addColumn<QList<int>>("asked");
    QTest::addColumn<QPoint>("place");
    const QSize full(639, 384);
    // The smiley stands at 15,15 until it moves.
    QTest::newRow("lowest") << full << QList<int>{0, 0} << QList<int>{605, 380} << QPoint(0, -25);
    QTest::newRow("highest") << full << QList<int>{604, 379} << QList<int>{605, 380}
                             << QPoint(604, 354);
    QTest::newRow("narrower than 200 keeps the left")
        << QSize(199, 384) << QList<int>{100} << QList<int>{380} << QPoint(15, 75);
    QTest::newRow("lower than 200 keeps the top")
        << QSize(639, 199) << QList<int>{100} << QList<int>{605} << QPoint(100, 15);
    QTest::newRow("200 x 200 moves both ways")
        << QSize(200, 200) << QList<int>{100, 100} << QList<int>{175, 200} << QPoint(100, 75);
}

void RoundTest::smileyWanders() {
    QFETCH(QSize, board);
    QFETCH(QList<int>, draws);
    QFETCH(QList<int>, asked);
    QFETCH(QPoint, place);
    WindowSet windows;
    QVERIFY(windows.showMain());
    Szerokosc = board.width();
    Wysokosc = board.height();
    // Handed out in this order, the horizontal draw first, which is also the order of the bounds
    // in asked.
    windows.random.draws = draws;
    Form1->Timer2Timer();
    QCOMPARE(windows.random.reseeds, 1);
    QCOMPARE(windows.random.asked, asked);
    QCOMPARE(Form1->AnimatedImage1->pos(), place);
    QVERIFY(Form1->AnimatedImage1->isVisible());
}

void RoundTest::startBeginsANewRound() {
    WindowSet windows;
    QVERIFY(windows.showMain());
    windows.writeGameFile("Chmury.bmp", bitmapOf(cloudGreen));
    Form1->Timer1->start();
    Zebrane = 12;
    Form1->Label3->setText("12");
    Form1->Image3->show();
    Form1->Image4->show();
    setClock(40);
    // Moves the vehicle from 15,15 to 25,15 and leaves a red trail, which gives the reset
    // something to wipe at 30,20 and shows that the vehicle is not put back.
    Form1->FormKeyDown(Vk::Right);
    const QPoint star = Form1->AnimatedImageGold->pos();
    const QPoint smiley = Form1->AnimatedImage1->pos();
    letTimePass();
    const int clockTimeLeft = Form1->Timer1->remainingTime();

    Form1->Start1->trigger();
    QCOMPARE(Form1->Label3->text(), QStringLiteral("0"));
    QCOMPARE(Zebrane, 0);
    QCOMPARE(gameClock(), 120);
    QVERIFY(Form1->Image3->isHidden() && Form1->Image4->isHidden());
    // The reset came while the sack still showed: the clouds stay.
    QVERIFY(showsClouds());
    QVERIFY(windows.boardPixel(30, 20) != QColor(255, 0, 0));
    QCOMPARE(QPoint(PozX, PozY), QPoint(25, 15));
    QCOMPARE(Form1->AnimatedImageGold->pos(), star);
    QCOMPARE(Form1->AnimatedImage1->pos(), smiley);
    // Neither timer is started, stopped or restarted.
    QVERIFY(Form1->Timer1->isActive());
    // A restart would lift the remaining time above the value read after the pause.
    QVERIFY(Form1->Timer1->remainingTime() <= clockTimeLeft);
    QVERIFY(!Form1->Timer2->isActive());
}

void RoundTest::withoutCloudsTheNightStaysAndTheTrailIsWipedEveryTick() {
    WindowSet windows;
    QVERIFY(windows.showMain());
    parkVehicle();
    setClock(100);
    // Half the goal, so the sack shows and the clouds are due, but no Chmury.bmp has been written:
    // the picture has to stay that of ImageNoc.
    Zebrane = 10;
    for (int tick = 0; tick < 3; ++tick) {
        Form1->FormKeyDown(Vk::Left);
        // Without seeing the red first, the check after the tick would also pass if no trail had
        // been drawn. PozX is read after the key because the key moves the vehicle.
        QCOMPARE(windows.boardPixel(PozX + 5, PozY + 5), QColor(255, 0, 0));
        Form1->Timer1Timer();
        QVERIFY(Form1->Image3->isVisible());
        QCOMPARE(Form1->Image1->picture(), Form1->ImageNoc->picture());
        QVERIFY(windows.boardPixel(PozX + 5, PozY + 5) != QColor(255, 0, 0));
    }
}

void RoundTest::boxGivesTheFocusBackToTheWindowItTookItFrom_data() {
    QTest::addColumn<int>("window");  // the menu command that opens it; -1: none
    QTest::newRow("options dialog") << 0;
    QTest::newRow("description") << 1;
    QTest::newRow("About box") << 2;
    QTest::newRow("main window") << -1;
}

void RoundTest::boxGivesTheFocusBackToTheWindowItTookItFrom() {
    QFETCH(int, window);
    WindowSet windows;
    QVERIFY(windows.showMain());
    // The numbers in the data rows are indices into this list, so both must keep the same order.
    const QList<std::pair<void (TForm1::*)(), QWidget*>> dialogs = {
        {&TForm1::Wygld1Click, OpcjeForm},
        {&TForm1::Pomoc2Click, OpisForm},
        {&TForm1::Oprogramie1Click, AboutBox}};
    QWidget* active = Form1;
    if (window >= 0) {
        (Form1->*dialogs[window].first)();
        active = dialogs[window].second;
    }
    // Activation arrives through the event loop, so it is awaited: the box must find this window
    // active when it opens, to name it as owner and give the focus back to it.
    QVERIFY(WindowSet::becomesActive(active));
    // A trail on the board, clear of the smiley; the round is lost at the tick.
    windows.stopAnimations();
    Form1->AnimatedImage1->move(400, 300);
    for (int i = 0; i < 3; ++i)
        Form1->FormKeyDown(Vk::Down);
    // Coming to the main window resets the background and wipes the trail. An unchanged board
    // afterwards shows that the focus changes around the box were not taken for the player's.
    const QImage trail = windows.board();
    setClock(2);
    // A window manager may hand the focus to the main window while the box
    // is open, and again as it closes.
    windows.boxes.whileOpen = [](const RecordingBoxes::Shown&) {
        Form1->activateWindow();
        QVERIFY(WindowSet::becomesActive(Form1));
        if (AboutBox->isVisible())
            AboutBox->activateWindow();  // any window but the main one
        else
            OpisForm->showOrRaise();
        QVERIFY(QTest::qWaitFor([] { return QApplication::activeWindow() != Form1; }));
        Form1->activateWindow();  // arrives once the box has closed
    };
    Form1->Timer1Timer();

    QCOMPARE(windows.boxes.shown.size(), 1);
    QCOMPARE(windows.boxes.shown[0].owner, active);
    // The hold on the focus outlasts the box and ends once the focus has settled; an activation
    // before that would still count as the box's.
    QVERIFY(QTest::qWaitFor([&] { return !windows.boxes.focusFollowsBox(); }));
    QVERIFY(WindowSet::becomesActive(active));
    QCOMPARE(windows.board(), trail);
    QCOMPARE(gameClock(), 120);

    // Whatever comes next is the player's: coming to the main window from
    // a dialog resets the background, at once.
    if (active == Form1) {
        // The main window is already active in this row, and activating it again would change
        // nothing, so a dialog is opened and hidden to have one to come from.
        Form1->Wygld1Click();
        QVERIFY(WindowSet::becomesActive(OpcjeForm));
        OpcjeForm->hide();
    }
    Form1->activateWindow();
    QVERIFY(WindowSet::becomesActive(Form1));
    QVERIFY(windows.board() != trail);
}

void RoundTest::playersInputEndsTheBoxsHoldOnTheFocus() {
    WindowSet windows;
    QVERIFY(windows.showMain());
    Form1->Pomoc2Click();
    QVERIFY(WindowSet::becomesActive(OpisForm));
    windows.stopAnimations();
    Form1->AnimatedImage1->move(400, 300);
    Form1->FormKeyDown(Vk::Down);
    const QImage trail = windows.board();
    setClock(2);
    Form1->Timer1Timer();  // the box, closed at once, still holds the focus
    QVERIFY(windows.boxes.focusFollowsBox());

    // No focus change came from the box: the player's key, then a click on
    // the main window, are an activation.
    QTest::keyClick(OpisForm, Qt::Key_Down);
    Form1->activateWindow();
    QVERIFY(WindowSet::becomesActive(Form1));
    QVERIFY(windows.board() != trail);
}

void RoundTest::boxClosedByItsButtonHeldTheFocus() {
    WindowSet windows;
    QVERIFY(windows.showMain());
    QtMessageBoxes boxes;
    // The player clicks OK once the box has the focus; hiding the box takes
    // the focus from it before the box has closed.
    const auto clickOk = connect(qApp, &QGuiApplication::focusWindowChanged, [](QWindow* window) {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box && window == box->windowHandle())
            box->button(QMessageBox::Ok)->click();
    });
    // Should the box never get the focus, it is closed all the same.
    QTimer closeAnyway;
    closeAnyway.setSingleShot(true);
    // show does not return while the box is open, so a timer has to be running before the call;
    // without it the test would hang on a desktop that never gives the box the focus.
    connect(&closeAnyway, &QTimer::timeout, [] {
        if (QWidget* box = QApplication::activeModalWidget())
            box->close();
    });
    closeAnyway.start(5000);
    boxes.show(Form1, QStringLiteral("text"), QStringLiteral("caption"),
               MessageBoxes::Icon::Warning);
    disconnect(clickOk);
    // The box had lost the focus by the time it closed, so the hold must come from its having had
    // the focus at some point while open.
    QVERIFY(boxes.focusFollowsBox());
}

// Widgets need a QApplication, which this macro creates; QTEST_GUILESS_MAIN would make only a
// QCoreApplication.
QTEST_MAIN(RoundTest)
#include "tst_round.moc"
