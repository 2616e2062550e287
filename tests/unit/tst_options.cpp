// The options dialog: difficulty, the vehicle's shape and its speed, each
// acting at once; opening from the menus, hiding and coming back.
#include "Fixture.h"
#include "platform/controls/BitBtn.h"
#include "platform/controls/Image.h"
#include "platform/controls/Label.h"
#include "platform/controls/RadioGroup.h"
#include "platform/controls/Shape.h"
#include "windows/Opcje.h"
#include "windows/Unit1.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <functional>

namespace {
// Checks the options dialog by clicking and typing in its controls, then reading three things: the
// dialog's own labels and preview shapes, the globals Wymagane and Krok, and what the next key
// press draws on the main window's board. Choices take effect through the controls' handlers
// without waiting for OK, so the tests look at the result while the dialog is still open. The
// dialog is one lasting object that is hidden and shown again, reached through OpcjeForm. Its
// pages are made at the first show, so a test opens it before touching a control.
const QColor grey(128, 128, 128);
const QColor red(255, 0, 0);

// Moves the vehicle below the smiley's starting place, whose frame changes
// would wipe the drawing beneath it.
void driveClearOfTheSmiley() {
    // Three steps of 10 lead from 15,15 to 15,45. The pixel places in the tests that call this
    // count on Krok still being 10.
    for (int i = 0; i < 3; ++i)
        Form1->FormKeyDown(Vk::Down);
}

// Searches all top-level windows instead of asking OpcjeForm, so that a second dialog the global
// pointer does not know of would be counted as well.
int visibleOptionDialogs() {
    int count = 0;
    for (QWidget* window : QApplication::topLevelWidgets())
        count += qobject_cast<TOpcjeForm*>(window) && window->isVisible();
    return count;
}

void clickItem(TRadioGroup* group, int index) {
    // A mouse click on the button itself, so the group's handler runs as it does for a user;
    // setting the index from code might take another path.
    QTest::mouseClick(group->item(index), Qt::LeftButton);
}
}  // namespace

class OptionsTest : public QObject {
    Q_OBJECT
private slots:
    void layoutAndDefaults();
    void difficultyActsAtOnce_data();
    void difficultyActsAtOnce();
    void arrowKeysChooseLikeClicks();
    void shapeBoxMakesTheNextKeyPressDrawASquare();
    void turboStepsFifteenAndMovesThePreview();
    void choicesSurviveHidingAndReopening();
    void menuCommandsOpenTheirPage_data();
    void menuCommandsOpenTheirPage();
    void leavingHidesAndComingBackWipesTheTrail_data();
    void leavingHidesAndComingBackWipesTheTrail();
};

void OptionsTest::layoutAndDefaults() {
    WindowSet windows;
    // Has to come first: the page control and the controls on it are there only once the dialog
    // has been shown.
    OpcjeForm->showOrRaise();
    QCOMPARE(OpcjeForm->size(), QSize(406, 173));
    QCOMPARE(OpcjeForm->PageControl1->geometry(), QRect(8, 8, 273, 153));
    QCOMPARE(OpcjeForm->PageControl1->currentWidget(), OpcjeForm->TabSheet1);
    const QStringList pages = {"Poziom trudności", "Wygląd", "Prędkość"};
    for (int i = 0; i < pages.size(); ++i)
        QCOMPARE(OpcjeForm->PageControl1->tabText(i), pages[i]);
    QCOMPARE(OpcjeForm->RadioGroup1->itemIndex(), 0);
    QCOMPARE(OpcjeForm->Label2->text(), QStringLiteral("2 x"));
    QCOMPARE(OpcjeForm->Label1->text(), QStringLiteral("= 20"));
    QCOMPARE(OpcjeForm->Image1->geometry(), QRect(160, 56, 32, 43));
    QVERIFY(!OpcjeForm->CheckBox1->isChecked());
    QCOMPARE(OpcjeForm->CheckBox1->text(), QStringLiteral("Twój pojazd  prostokątny"));
    QCOMPARE(OpcjeForm->Shape2->kind(), TShape::Kind::Circle);
    QCOMPARE(OpcjeForm->RadioGroup3->title(), QStringLiteral("Twój pojazd"));
    QCOMPARE(OpcjeForm->RadioGroup3->item(0)->text(), QStringLiteral("Normalna prędkość"));
    QCOMPARE(OpcjeForm->RadioGroup3->item(1)->text(), QStringLiteral("Turbo"));
    QCOMPARE(OpcjeForm->RadioGroup3->itemIndex(), 0);
    // The two preview shapes are 15 wide and start 16 apart, the picture for normal speed. Turbo
    // moves them further apart.
    QCOMPARE(OpcjeForm->Shape3->geometry(), QRect(208, 48, 15, 15));
    QCOMPARE(OpcjeForm->Shape4->geometry(), QRect(224, 48, 15, 15));
    QCOMPARE(OpcjeForm->BitBtn1->geometry(), QRect(304, 40, 83, 25));
    QVERIFY(OpcjeForm->BitBtn1->isDefault());
    // Every caption fits: the tabs need no scrolling, the check box shows its text.
    QVERIFY(OpcjeForm->PageControl1->tabBar()->sizeHint().width() <=
            OpcjeForm->PageControl1->width());
    QVERIFY(OpcjeForm->CheckBox1->width() >= OpcjeForm->CheckBox1->sizeHint().width());
    // A control on a page that is not in front counts as not visible, so the check box's page is
    // brought forward before asking.
    OpcjeForm->PageControl1->setCurrentWidget(OpcjeForm->TabSheet2);
    QVERIFY(OpcjeForm->CheckBox1->isVisible());
}

// The starting item differs from the tested one in each row, so the second click is a real change.
// Easy is the default and would otherwise be clicked while already chosen.
void OptionsTest::difficultyActsAtOnce_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("goal");
    QTest::newRow("Łatwy") << 2 << 0 << "= 20" << 20;
    QTest::newRow("Średni") << 0 << 1 << "= 50" << 50;
    QTest::newRow("Trudny") << 0 << 2 << "= 100" << 100;
}

void OptionsTest::difficultyActsAtOnce() {
    QFETCH(int, from);
    QFETCH(int, item);
    QFETCH(QString, label);
    QFETCH(int, goal);
    WindowSet windows;
    Form1->Poziom1Click();
    clickItem(OpcjeForm->RadioGroup1, from);
    clickItem(OpcjeForm->RadioGroup1, item);
    // Before OK, with the dialog still open.
    QVERIFY(OpcjeForm->isVisible());
    QCOMPARE(OpcjeForm->RadioGroup1->itemIndex(), item);
    QCOMPARE(OpcjeForm->Label1->text(), label);
    QCOMPARE(Wymagane, goal);

    // OK applies the same goal again and hides the dialog.
    QTest::mouseClick(OpcjeForm->BitBtn1, Qt::LeftButton);
    // The goal and label are compared again afterwards because OK runs the difficulty handler once
    // more, which must give the same result.
    QVERIFY(!OpcjeForm->isVisible());
    QCOMPARE(Wymagane, goal);
    QCOMPARE(OpcjeForm->Label1->text(), label);
}

void OptionsTest::arrowKeysChooseLikeClicks() {
    WindowSet windows;
    Form1->Prdko1Click();
    QVERIFY(WindowSet::becomesActive(OpcjeForm));
    // The dialog was made active first, since a widget gets the keyboard focus only in an active
    // window.
    OpcjeForm->RadioGroup3->item(0)->setFocus();
    QTest::keyClick(OpcjeForm->RadioGroup3->item(0), Qt::Key_Down);
    QCOMPARE(OpcjeForm->RadioGroup3->itemIndex(), 1);
    QCOMPARE(Krok, 15);

    Form1->Poziom1Click();
    OpcjeForm->RadioGroup1->item(0)->setFocus();
    // Each Down moves the choice and the focus to the next button, so the second key goes to item
    // 1. The goal climbs from 20 by way of 50 to 100.
    QTest::keyClick(OpcjeForm->RadioGroup1->item(0), Qt::Key_Down);
    QTest::keyClick(OpcjeForm->RadioGroup1->item(1), Qt::Key_Down);
    QCOMPARE(Wymagane, 100);
    QCOMPARE(OpcjeForm->Label1->text(), QStringLiteral("= 100"));

    // Enter anywhere in the dialog presses OK.
    QTest::keyClick(OpcjeForm->RadioGroup1->item(2), Qt::Key_Return);
    QVERIFY(!OpcjeForm->isVisible());
}

void OptionsTest::shapeBoxMakesTheNextKeyPressDrawASquare() {
    WindowSet windows;
    QVERIFY(windows.showMain());
    driveClearOfTheSmiley();  // 15,45
    // Now at 25,45, so the pixel 25,45 read below is the top left corner of the vehicle's square,
    // which a circle does not reach.
    Form1->FormKeyDown(Vk::Right);
    // Round: the corner of the vehicle is left to the background.
    QVERIFY(windows.boardPixel(25, 45) != grey);

    Form1->Wygld1Click();
    QTest::mouseClick(OpcjeForm->CheckBox1, Qt::LeftButton);
    QVERIFY(OpcjeForm->CheckBox1->isChecked());
    QCOMPARE(OpcjeForm->Shape2->kind(), TShape::Kind::Square);

    // Moves on to 35,45, covering 35 to 44 across and 45 to 54 down. All four corners carry the
    // grey outline now, which only a square does. The new shape shows with this key press, not
    // when the box is ticked.
    Form1->FormKeyDown(Vk::Right);  // the dialog stays open
    QVERIFY(OpcjeForm->isVisible());
    const QImage board = windows.board();
    for (const QPoint corner : {QPoint(35, 45), QPoint(44, 45), QPoint(35, 54), QPoint(44, 54)})
        QCOMPARE(board.pixelColor(corner), grey);
    QCOMPARE(board.pixelColor(40, 50), red);

    QTest::mouseClick(OpcjeForm->CheckBox1, Qt::LeftButton);
    QCOMPARE(OpcjeForm->Shape2->kind(), TShape::Kind::Circle);
    // The new square starts at 45, one pixel past the last one's edge at 44, so the grey corners
    // drawn before cannot disturb this check.
    Form1->FormKeyDown(Vk::Right);
    QVERIFY(windows.boardPixel(45, 45) != grey);
}

void OptionsTest::turboStepsFifteenAndMovesThePreview() {
    WindowSet windows;
    Form1->Prdko1Click();
    clickItem(OpcjeForm->RadioGroup3, 1);
    QCOMPARE(Krok, 15);
    QCOMPARE(OpcjeForm->Shape3->pos(), QPoint(208, 72));
    QCOMPARE(OpcjeForm->Shape4->pos(), QPoint(240, 72));
    // One turbo step from the start: 15 + 15 = 30. Back at normal speed the next step adds 10 to
    // that and gives 40, so the place is not pulled back to the old raster of tens.
    Form1->FormKeyDown(Vk::Right);
    QCOMPARE(PozX, 30);

    clickItem(OpcjeForm->RadioGroup3, 0);
    QCOMPARE(Krok, 10);
    QCOMPARE(OpcjeForm->Shape3->pos(), QPoint(208, 48));
    QCOMPARE(OpcjeForm->Shape4->pos(), QPoint(224, 48));
    Form1->FormKeyDown(Vk::Right);
    QCOMPARE(PozX, 40);
}

void OptionsTest::choicesSurviveHidingAndReopening() {
    WindowSet windows;
    Form1->Poziom1Click();
    clickItem(OpcjeForm->RadioGroup1, 2);
    // QTest hands the click to the widget itself, so the box can be ticked although the difficulty
    // page is the one in front.
    QTest::mouseClick(OpcjeForm->CheckBox1, Qt::LeftButton);
    clickItem(OpcjeForm->RadioGroup3, 1);
    const QPoint place = OpcjeForm->pos();

    // Both ways of leaving must only hide the dialog. They run one after the other on the same
    // object, so the second round also shows that the first reopening reset nothing.
    const std::function<void()> ways[] = {[] { OpcjeForm->BitBtn1->click(); },
                                          [] { OpcjeForm->close(); }};
    for (const auto& leave : ways) {
        leave();
        QVERIFY(!OpcjeForm->isVisible());
        Form1->Poziom1Click();
        QVERIFY(OpcjeForm->isVisible());
        QCOMPARE(OpcjeForm->pos(), place);
        QCOMPARE(OpcjeForm->RadioGroup1->itemIndex(), 2);
        QCOMPARE(OpcjeForm->Label1->text(), QStringLiteral("= 100"));
        QVERIFY(OpcjeForm->CheckBox1->isChecked());
        QCOMPARE(OpcjeForm->Shape2->kind(), TShape::Kind::Square);
        QCOMPARE(OpcjeForm->RadioGroup3->itemIndex(), 1);
        QCOMPARE(OpcjeForm->Shape4->pos(), QPoint(240, 72));
        QCOMPARE(Wymagane, 100);
        QCOMPARE(Krok, 15);
    }
}

// The page number is the position of the tab: 0 difficulty, 1 look, 2 speed. Handlers and menu
// actions are both tried, so an action connected to the wrong handler is noticed.
void OptionsTest::menuCommandsOpenTheirPage_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("page");
    // Commands 0 to 2 are the handlers, 3 to 5 the menu entries' actions.
    QTest::newRow("Poziom1Click") << 0 << 0;
    QTest::newRow("Wygld1Click") << 1 << 1;
    QTest::newRow("Prdko1Click") << 2 << 2;
    QTest::newRow("&Poziom") << 3 << 0;
    QTest::newRow("&Wygląd") << 4 << 1;
    QTest::newRow("P&rędkość") << 5 << 2;
}

void OptionsTest::menuCommandsOpenTheirPage() {
    QFETCH(int, command);
    QFETCH(int, page);
    WindowSet windows;
    QVERIFY(windows.showMain());
    const std::function<void()> commands[] = {
        [] { Form1->Poziom1Click(); },    [] { Form1->Wygld1Click(); },
        [] { Form1->Prdko1Click(); },     [] { Form1->Poziom1->trigger(); },
        [] { Form1->Wygld1->trigger(); }, [] { Form1->Prdko1->trigger(); }};

    commands[command]();
    QVERIFY(WindowSet::becomesActive(OpcjeForm));
    // The pages are made when the dialog is first shown.
    const QWidget* pages[] = {OpcjeForm->TabSheet1, OpcjeForm->TabSheet2, OpcjeForm->TabSheet3};
    QCOMPARE(OpcjeForm->PageControl1->currentWidget(), pages[page]);
    QCOMPARE(visibleOptionDialogs(), 1);

    // Another command, with the dialog open, only changes the page.
    const int other = (page + 1) % 3;
    commands[other]();
    QCOMPARE(OpcjeForm->PageControl1->currentWidget(), pages[other]);
    QCOMPARE(visibleOptionDialogs(), 1);
    commands[command]();
    QCOMPARE(OpcjeForm->PageControl1->currentWidget(), pages[page]);
    QCOMPARE(visibleOptionDialogs(), 1);
    QVERIFY(WindowSet::becomesActive(OpcjeForm));
}

void OptionsTest::leavingHidesAndComingBackWipesTheTrail_data() {
    QTest::addColumn<bool>("byOk");
    QTest::addColumn<int>("goalAfter");
    // OK applies the chosen difficulty again; the close button runs nothing.
    QTest::newRow("OK") << true << 20;
    QTest::newRow("close button") << false << 77;
}

void OptionsTest::leavingHidesAndComingBackWipesTheTrail() {
    QFETCH(bool, byOk);
    QFETCH(int, goalAfter);
    WindowSet windows;
    QVERIFY(windows.showMain());
    // Holds the untouched background, which the wiped places are compared with at the end.
    const QImage before = windows.board();
    driveClearOfTheSmiley();
    Form1->FormKeyDown(Vk::Right);  // silver at 15,45, red at 25,45
    QCOMPARE(windows.boardPixel(30, 50), red);

    Form1->Poziom1Click();
    QVERIFY(WindowSet::becomesActive(OpcjeForm));
    // No difficulty gives 77, so the value can remain only if no handler has set the goal since.
    Wymagane = 77;  // tells whether OK's handler ran
    if (byOk)
        QTest::mouseClick(OpcjeForm->BitBtn1, Qt::LeftButton);
    else
        OpcjeForm->close();
    QVERIFY(!OpcjeForm->isVisible());
    QCOMPARE(Wymagane, goalAfter);

    Form1->activateWindow();
    QVERIFY(WindowSet::becomesActive(Form1));
    // Retried, since the repaint may follow the activation a little later. 30,50 is the centre of
    // the vehicle at 25,45, and 20,50 below is the centre of the silver trail at 15,45; both must
    // show the background again.
    QTRY_COMPARE(windows.boardPixel(30, 50), before.pixelColor(30, 50));
    QCOMPARE(windows.boardPixel(20, 50), before.pixelColor(20, 50));
}

// Supplies main() with a QApplication, which widgets need. The moc file is included after it
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(OptionsTest)
#include "tst_options.moc"
