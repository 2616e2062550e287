// The main window: creation, the vehicle, the background and activation.
#include "Fixture.h"
#include "app/Lumilap.h"
#include "platform/controls/AccessKeys.h"
#include "platform/controls/AnimatedImage.h"
#include "platform/controls/Image.h"
#include "platform/controls/PaintBox.h"
#include "platform/controls/ProgressBar.h"
#include "windows/About.h"
#include "windows/Opcje.h"
#include "windows/Opis.h"
#include "windows/Rekl.h"
#include "windows/Unit1.h"

#include <QDataStream>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

namespace {
// Checks the game's main window by putting it through key presses, menus, focus changes and
// background files, then comparing global state and single board pixels with exact values. A test
// that needs windows creates them at its start, through WindowSet or CreateForms, and reaches them
// through global pointers such as Form1. Creation also sets the shared globals PozX, PozY and
// Krok, so a test that wants other values writes them afterwards. Keys come in either as Qt events
// sent to Form1 or as direct calls of FormKeyDown with a key code. Slots with a _data partner run
// once for each row it supplies.
const QColor red(255, 0, 0);
const QColor silver(192, 192, 192);
const QColor grey(128, 128, 128);

// A 32-bit bitmap of one colour whose fourth byte is an alpha channel (a
// version 4 header with an alpha mask), as some painting programs write.
QByteArray bitmapWithAlpha(const QColor& colour, int alpha, int width = 64, int height = 48) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // QDataStream writes big-endian unless told otherwise, while the fields of a BMP file are
    // little-endian.
    out.setByteOrder(QDataStream::LittleEndian);
    // 14 bytes of file header and 108 of version 4 header put the first pixel at offset 122. The
    // info header below must add up to that: 40 bytes of basic fields, 16 of masks, 4 for the
    // colour space and 48 of zeros.
    constexpr quint32 headers = 14 + 108;
    // Four bytes a pixel need no row padding. The default 64 x 48 gives 12288 bytes, so the file
    // size written below is 12410.
    const quint32 pixelBytes = quint32(width * height * 4);
    // Raw, because streaming a C string with << would put a length in front of it.
    out.writeRawData("BM", 2);
    out << quint32(headers + pixelBytes) << quint32(0) << headers;
    // Compression 3 means bit fields: a reader takes the channel layout from the four masks that
    // follow. The last mask is what declares the fourth byte to be alpha.
    out << quint32(108) << qint32(width) << qint32(height) << quint16(1) << quint16(32)
        << quint32(3) << pixelBytes << quint32(2835) << quint32(2835) << quint32(0) << quint32(0);
    out << quint32(0x00FF0000) << quint32(0x0000FF00) << quint32(0x000000FF) << quint32(0xFF000000);
    out << quint32(0x73524742);  // sRGB
    for (int i = 0; i < 12; ++i)
        out << quint32(0);  // end points and gamma
    // Blue goes first because the masks describe a little-endian 32-bit value: red under
    // 0x00FF0000 is the third byte in the file.
    for (int i = 0; i < width * height; ++i)
        out << quint8(colour.blue()) << quint8(colour.green()) << quint8(colour.red())
            << quint8(alpha);
    return bytes;
}

// The bitmap with a side declared as -2^31 pixels.
QByteArray withLowestSide(QByteArray bitmap, int sideAt) {
    // The four bytes read as little-endian 0x80000000, a value whose negation does not fit in 32
    // signed bits. The explicit length 4 is needed because the literal starts with zero bytes,
    // which would otherwise end it at once. The bitmap is a copy, so the caller's bytes stay as
    // they were.
    return bitmap.replace(sideAt, 4, QByteArray("\x00\x00\x00\x80", 4));
}

// Centre of the 10 x 10 vehicle standing at x, y.
QPoint centreOf(int x, int y) {
    // The vehicle covers x to x + 9, so for 15,15 this gives 20,20, well inside the fill and away
    // from the grey outline.
    return {x + 5, y + 5};
}
}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void createsTheWindowSetWithOnlyTheMainWindowShown();
    void createsTheWindowsInTheirFixedOrder();
    void soundIsPreparedAfterTheFirstPaint();
    void creationSetsTheGameState();
    void vehicleKeepsToItsBounds_data();
    void vehicleKeepsToItsBounds();
    void arrowLeavesSilverTrailBehindRedVehicle();
    void otherKeysPaintInPlaceButTabDoesNothing();
    void onlyComingBackFromOurOwnWindowWipesTheTrail_data();
    void onlyComingBackFromOurOwnWindowWipesTheTrail();
    void backgroundIsNightSkyOrClouds_data();
    void backgroundIsNightSkyOrClouds();
    void menusGiveEveryEntryAnAccessKey_data();
    void menusGiveEveryEntryAnAccessKey();
    void rightClickOpensTheContextMenu();
    void windowFillsTheWorkArea();
};

void MainWindowTest::createsTheWindowSetWithOnlyTheMainWindowShown() {
    WindowSet windows;
    QVERIFY(windows.showMain());
    QCOMPARE(Form1->windowTitle(), QStringLiteral("Lumilap"));
    // The global pointers are copied into the list here, so the list has to be built after the
    // WindowSet has created the windows.
    const QList<QWidget*> secondary = {AboutBox, OpcjeForm, OpisForm, FormReklama};
    for (QWidget* window : secondary) {
        QVERIFY(window);
        QVERIFY(!window->isVisible());
    }
    QCOMPARE(AboutBox->windowTitle(), QStringLiteral("O programie"));
    QCOMPARE(OpcjeForm->windowTitle(), QStringLiteral("Opcje"));
    QCOMPARE(OpisForm->windowTitle(), QStringLiteral("Opis"));
    QCOMPARE(FormReklama->windowTitle(), QStringLiteral("Reklama"));
    QCOMPARE(OpcjeForm->size(), QSize(406, 173));
    QCOMPARE(OpisForm->size(), QSize(464, 387));
    QCOMPARE(AboutBox->size(), QSize(327, 274));

    // Showing a window twice leaves one window, brought to the front.
    const int before = QApplication::topLevelWidgets().size();
    // The count taken above includes hidden top-level widgets, so the help window is already in
    // it. A second instance made by either call would raise the number.
    Form1->Pomoc2Click();
    Form1->Pomoc2Click();
    QVERIFY(OpisForm->isVisible());
    QCOMPARE(QApplication::topLevelWidgets().size(), before);
}

// The sound output may get ready for the first cue (load its library) once
// the window is on the screen, not while the first frame is still to come.
void MainWindowTest::soundIsPreparedAfterTheFirstPaint() {
    WindowSet windows;
    // Shown directly and not through showMain(), so that the moment between show() and the first
    // paint can be observed.
    Form1->show();
    // No events have been processed by the test since show(), so preparing the sound as part of
    // creating or showing the window would be caught here.
    QCOMPARE(windows.sound.prepared, 0);
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    // Retried, since the preparation may come some turns of the event loop after the window is
    // exposed. The exact 1 also rules out a second preparation by then.
    QTRY_COMPARE(windows.sound.prepared, 1);
}

void MainWindowTest::createsTheWindowsInTheirFixedOrder() {
    // The windows are created by hand here to pass in the callback. These four objects are handed
    // to CreateForms by way of Services and are declared before the scope guard, so they are
    // destroyed after the windows.
    FakeSound sound;
    FixedRandom random;
    RecordingBoxes boxes;
    RecordingDesktop desktop;
    // At each report: the windows that exist by then.
    QStringList existing;
    // Called once per created window with its name. The list of pairs is built anew on each call
    // because it copies the global pointers, which change from null to a window between calls. A
    // report such as "OpcjeForm: Form1 AboutBox OpcjeForm" thus proves both the order and that no
    // later window exists yet.
    const auto created = [&](const char* name) {
        const QList<std::pair<const char*, QWidget*>> windows = {{"Form1", Form1},
                                                                 {"AboutBox", AboutBox},
                                                                 {"OpcjeForm", OpcjeForm},
                                                                 {"OpisForm", OpisForm},
                                                                 {"FormReklama", FormReklama}};
        QStringList now;
        for (const auto& [windowName, window] : windows)
            if (window)
                now << QString::fromLatin1(windowName);
        existing << QString::fromLatin1(name) + ": " + now.join(' ');
    };
    CreateForms(Services{random, boxes, sound, desktop}, created);
    // A failing QCOMPARE returns from the function at once. The guard still destroys the windows
    // then, so the next test does not start with leftovers.
    const auto destroyForms = qScopeGuard(&DestroyForms);
    QCOMPARE(existing, (QStringList{"Form1: Form1", "AboutBox: Form1 AboutBox",
                                    "OpcjeForm: Form1 AboutBox OpcjeForm",
                                    "OpisForm: Form1 AboutBox OpcjeForm OpisForm",
                                    "FormReklama: Form1 AboutBox OpcjeForm OpisForm FormReklama"}));
    QCOMPARE(QApplication::activeWindow(), nullptr);
    for (QWidget* window : QList<QWidget*>{Form1, AboutBox, OpcjeForm, OpisForm, FormReklama})
        QVERIFY(!window->isVisible());
}

void MainWindowTest::creationSetsTheGameState() {
    WindowSet windows;
    QCOMPARE(Wymagane, 20);
    QCOMPARE(Krok, 10);
    QCOMPARE(PozX, 15);
    QCOMPARE(PozY, 15);
    QCOMPARE(Promien, quint16(5));
    QCOMPARE(Szerokosc, 639);
    QCOMPARE(Wysokosc, 384);
    QCOMPARE(Zebrane, 0);
    // The animated image starts at the same place as the vehicle, 15,15.
    QCOMPARE(Form1->AnimatedImage1->pos(), QPoint(15, 15));
    QCOMPARE(Form1->AnimatedImageGold->geometry(), QRect(330, 125, 17, 17));
    QCOMPARE(Form1->ProgressBar1->position(), 0);
    QCOMPARE(Form1->Label3->text(), QStringLiteral("0"));
    // isHidden() and not !isVisible(): the main window has not been shown yet, so every child
    // would count as not visible, even those that will appear with it.
    QVERIFY(Form1->Image3->isHidden());
    QVERIFY(Form1->Image4->isHidden());
    QVERIFY(Form1->Timer1->interval() == 600 && Form1->Timer2->interval() == 6000);
    // The board still stands 639 x 384 for the rules once the window has
    // grown to the work area.
    QVERIFY(windows.showMain());
    QCOMPARE(Szerokosc, 639);
}

// The final places follow from the start and the step: 62 moves right give 15 + 62 x 10 = 635, and
// 41 turbo moves give 15 + 41 x 15 = 630. More presses than moves are asked for, so that the extra
// ones show the vehicle standing still at the bound.
void MainWindowTest::vehicleKeepsToItsBounds_data() {
    QTest::addColumn<int>("step");
    QTest::addColumn<QList<quint16>>("keys");
    QTest::addColumn<int>("presses");
    QTest::addColumn<int>("moves");  // the presses that move, all of them first
    QTest::addColumn<QPoint>("place");

    // From the start place 15,15 on the 639 x 384 board.
    QTest::newRow("left goes 5, -5, then stays")
        << 10 << QList<quint16>{Vk::Left} << 4 << 2 << QPoint(-5, 15);
    QTest::newRow("up goes 5, -5, then stays")
        << 10 << QList<quint16>{Vk::Up} << 4 << 2 << QPoint(15, -5);
    QTest::newRow("right stops at 635")
        << 10 << QList<quint16>{Vk::Right} << 70 << 62 << QPoint(635, 15);
    QTest::newRow("down stops at 375")
        << 10 << QList<quint16>{Vk::Down} << 40 << 36 << QPoint(15, 375);
    // The left bound depends on where a step starts: from 5 a step of 10 still goes to -5, but
    // from 0 a turbo step is refused.
    QTest::newRow("turbo left goes 0, then stays")
        << 15 << QList<quint16>{Vk::Left} << 3 << 1 << QPoint(0, 15);
    QTest::newRow("turbo up goes 0, then stays")
        << 15 << QList<quint16>{Vk::Up} << 3 << 1 << QPoint(15, 0);
    QTest::newRow("turbo right stops at 630")
        << 15 << QList<quint16>{Vk::Right} << 45 << 41 << QPoint(630, 15);
    QTest::newRow("turbo down stops at 375")
        << 15 << QList<quint16>{Vk::Down} << 27 << 24 << QPoint(15, 375);
    QTest::newRow("other keys do not move")
        << 10 << QList<quint16>{'A', 13, 32} << 4 << 0 << QPoint(15, 15);
}

void MainWindowTest::vehicleKeepsToItsBounds() {
    QFETCH(int, step);
    QFETCH(QList<quint16>, keys);
    QFETCH(int, presses);
    QFETCH(int, moves);
    QFETCH(QPoint, place);
    WindowSet windows;
    Form1->AnimatedImageGold->move(-100, -100);  // keep the star out of the way
    // Set after the WindowSet, whose creation puts Krok back to 10.
    Krok = step;
    // The start place is entry 0, so path[i] is the place after key press i and path[i] - path[i -
    // 1] is what that press did.
    QList<QPoint> path = {QPoint(PozX, PozY)};
    for (int i = 0; i < presses; ++i)
        for (quint16 key : keys) {
            Form1->FormKeyDown(key);
            path << QPoint(PozX, PozY);
        }
    // Each move is one step; once the bound is met, nothing moves any more.
    for (int i = 1; i < path.size(); ++i) {
        // One key moves along one axis, so the Manhattan length is the step itself. It says
        // nothing of the direction, which the comparison with the final place settles.
        const QPoint moved = path[i] - path[i - 1];
        const bool shouldMove = i <= moves;
        QCOMPARE(moved.manhattanLength(), shouldMove ? step : 0);
    }
    QCOMPARE(path.last(), place);
}

void MainWindowTest::arrowLeavesSilverTrailBehindRedVehicle() {
    WindowSet windows;
    QVERIFY(windows.showMain());
    // Taken before any key press, as the reference for the corners that the round vehicle must
    // leave alone.
    const QImage before = windows.board();
    QTest::keyClick(Form1, Qt::Key_Down);  // 15,15 -> 15,25
    QCOMPARE(QPoint(PozX, PozY), QPoint(15, 25));
    const QImage board = windows.board();
    // The old place 15,15 is probed at 20,20 and the new one at 20,30. The two squares only touch,
    // rows 15 to 24 and 25 to 34, so neither probe can hit the other's drawing.
    QCOMPARE(board.pixelColor(centreOf(15, 15)), silver);
    QCOMPARE(board.pixelColor(centreOf(15, 25)), red);
    // Grey outline at the vehicle's edges, nothing beyond them.
    QCOMPARE(board.pixelColor(15 + 4, 25), grey);
    QCOMPARE(board.pixelColor(15 + 4, 25 + 9), grey);
    QVERIFY(board.pixelColor(15 + 4, 25 + 10) != red);
    // The round vehicle leaves the corners of its square to what lay there.
    for (const QPoint corner : {QPoint(15, 25), QPoint(24, 25), QPoint(15, 34), QPoint(24, 34)})
        QCOMPARE(board.pixelColor(corner), before.pixelColor(corner));

    // Auto-repeat moves as often as the key repeats.
    for (int i = 0; i < 3; ++i)
        QTest::sendKeyEvent(QTest::KeyAction::Press, Form1, Qt::Key_Right, QString(),
                            Qt::NoModifier);
    // Three presses with no release between them: 15 + 3 x 10. If a move waited for the release,
    // the vehicle would not get this far.
    QCOMPARE(PozX, 45);
}

void MainWindowTest::otherKeysPaintInPlaceButTabDoesNothing() {
    WindowSet windows;
    QVERIFY(windows.showMain());
    QTest::keyClick(Form1, Qt::Key_Tab);
    // 20,20 is the centre of the vehicle's starting place. It is not red yet, because the vehicle
    // is first drawn by a key press that counts, and Tab is not one.
    QCOMPARE(windows.boardPixel(20, 20) == red, false);

    QTest::keyClick(Form1, Qt::Key_A);
    QCOMPARE(QPoint(PozX, PozY), QPoint(15, 15));
    QCOMPARE(windows.boardPixel(20, 20), red);

    // The star test runs for any key: a star beside the vehicle is taken.
    Form1->AnimatedImageGold->move(20, 20);
    QTest::keyClick(Form1, Qt::Key_Shift);
    QCOMPARE(Form1->Label3->text(), QStringLiteral("1"));
}

void MainWindowTest::onlyComingBackFromOurOwnWindowWipesTheTrail_data() {
    QTest::addColumn<bool>("optionsShownBefore");
    QTest::newRow("fresh game") << false;
    QTest::newRow("after the options were shown once") << true;
}

void MainWindowTest::onlyComingBackFromOurOwnWindowWipesTheTrail() {
    QFETCH(bool, optionsShownBefore);
    WindowSet windows;
    QVERIFY(windows.showMain());
    // This row enters the checks with one trip to the options and back already done, so that
    // nothing remembered from it may make the later return from a foreign window wipe the trail.
    if (optionsShownBefore) {
        Form1->Wygld1Click();
        QVERIFY(WindowSet::becomesActive(OpcjeForm));
        OpcjeForm->hide();
        QVERIFY(WindowSet::becomesActive(Form1));
    }
    // Three steps of 10 lead from 15,15 to 45,15, whose centre is 50,20. Its colour must be read
    // before driving there, to compare with after the wipe.
    const QColor sky = windows.boardPixel(50, 20);
    for (int i = 0; i < 3; ++i)
        Form1->FormKeyDown(Vk::Right);
    QCOMPARE(windows.boardPixel(50, 20), red);

    // The focus going to a window that is none of the program's five, and
    // back, is no activation: the trail stays.
    {
        // Lives in its own block so that it is destroyed only after Form1 has the focus back;
        // closing it earlier could itself move the focus.
        QWidget elsewhere;
        elsewhere.setWindowTitle(QStringLiteral("another program"));
        elsewhere.setGeometry(700, 500, 100, 80);  // clear of the trail
        elsewhere.show();
        elsewhere.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
        QVERIFY(QApplication::activeWindow() != Form1);
        Form1->activateWindow();
        QVERIFY(WindowSet::becomesActive(Form1));
    }
    QCOMPARE(windows.boardPixel(50, 20), red);

    // Coming back from the options dialog is one.
    Form1->Wygld1Click();
    QVERIFY(WindowSet::becomesActive(OpcjeForm));
    QCOMPARE(windows.boardPixel(50, 20), red);
    OpcjeForm->hide();  // its owner takes the focus back
    QVERIFY(WindowSet::becomesActive(Form1));
    QCOMPARE(windows.boardPixel(50, 20), sky);
}

void MainWindowTest::backgroundIsNightSkyOrClouds_data() {
    QTest::addColumn<bool>("sackShown");
    QTest::addColumn<QByteArray>("cloudFile");  // null: no file at all
    QTest::addColumn<bool>("clouds");

    // The valid file is also the raw material of the damaged ones, so each of those differs from a
    // working background in one respect only.
    const QByteArray valid = bitmapOf(QColor(10, 200, 30));
    QTest::newRow("no sack: night even with clouds") << false << valid << false;
    // A null array stands for no file, while QByteArray("") in the next row is empty but not null
    // and so does get written.
    QTest::newRow("sack, no file") << true << QByteArray() << false;
    QTest::newRow("sack, empty file") << true << QByteArray("") << false;
    QTest::newRow("sack, truncated file") << true << valid.left(valid.size() / 3) << false;
    QTest::newRow("sack, not a bitmap") << true << QByteArray("GIF89a garbage", 14) << false;
    QTest::newRow("sack, clouds") << true << valid << true;
    // Offset 18 is the width, after the 14-byte file header and the 4-byte header size; the height
    // follows at 22.
    QTest::newRow("sack, width -2^31") << true << withLowestSide(valid, 18) << false;
    QTest::newRow("sack, height -2^31") << true << withLowestSide(valid, 22) << false;
    // With alpha 60 a blended drawing would mix in whatever lies beneath. The expected colour is
    // the plain 10, 200, 30.
    QTest::newRow("sack, clouds with an alpha channel, drawn opaque")
        << true << bitmapWithAlpha(QColor(10, 200, 30), 60) << true;
}

void MainWindowTest::backgroundIsNightSkyOrClouds() {
    QFETCH(bool, sackShown);
    QFETCH(QByteArray, cloudFile);
    QFETCH(bool, clouds);
    WindowSet windows;
    QVERIFY(windows.showMain());
    if (!cloudFile.isNull())
        windows.writeGameFile(QStringLiteral("Chmury.bmp"), cloudFile);
    Form1->Image3->setVisible(sackShown);
    // Draws the vehicle at 25,15, centre 30,20, so that there is something for UstawTlo to remove.
    Form1->FormKeyDown(Vk::Right);

    Form1->UstawTlo();
    const QImage shown = Form1->Image1->picture();
    if (clouds)
        QCOMPARE(shown.pixelColor(0, 0), QColor(10, 200, 30));
    else
        QCOMPARE(shown, Form1->ImageNoc->picture());
    // Either way the vehicle is gone, and no box was shown.
    QVERIFY(windows.boardPixel(30, 20) != red);
    QVERIFY(windows.boxes.shown.isEmpty());
}

// An entry takes its first letter that is still free. In the main menu Pomoc finds P used by Plik
// and O by Opcje, so it gets the m; Prędkość loses P to Poziom and gets the r.
void MainWindowTest::menusGiveEveryEntryAnAccessKey_data() {
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("main menu") << QStringList{"Plik", "&Opcje", "Pomoc"}
                               << QStringList{"&Plik", "&Opcje", "Po&moc"};
    QTest::newRow("options") << QStringList{"&Poziom", "&Wygląd", "Prędkość"}
                             << QStringList{"&Poziom", "&Wygląd", "P&rędkość"};
    QTest::newRow("help") << QStringList{"Pomoc", "O programie"}
                          << QStringList{"&Pomoc", "&O programie"};
    QTest::newRow("context menu") << QStringList{"Start", "Stopeń trudności", "Pomoc", "Zakończ"}
                                  << QStringList{"&Start", "S&topeń trudności", "&Pomoc",
                                                 "&Zakończ"};
}

void MainWindowTest::menusGiveEveryEntryAnAccessKey() {
    QFETCH(QStringList, captions);
    QFETCH(QStringList, expected);
    QCOMPARE(withAccessKeys(captions), expected);
}

void MainWindowTest::rightClickOpensTheContextMenu() {
    WindowSet windows;
    QVERIFY(windows.showMain());
    // Carries the point both in PaintBox1's own coordinates and on the screen, since a menu is
    // placed in screen coordinates.
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(200, 200),
                            Form1->PaintBox1->mapToGlobal(QPoint(200, 200)));
    QApplication::sendEvent(Form1->PaintBox1, &click);
    // Reached only because the menu opens without blocking; one that ran its own loop would hold
    // up sendEvent until closed.
    QVERIFY(Form1->PopupMenu1->isVisible());
    Form1->PopupMenu1->close();
    QStringList entries;
    for (QAction* action : Form1->PopupMenu1->actions())
        entries << action->text();
    // The empty texts are the separators, which are actions too.
    QCOMPARE(entries, (QStringList{"&Start", "", "S&topeń trudności", "&Pomoc", "", "&Zakończ"}));
}

void MainWindowTest::windowFillsTheWorkArea() {
    WindowSet windows;
    QVERIFY(windows.showMain());
    QVERIFY(!Form1->isMaximized());
    // Retried because the window system may settle the frame and the size some time after the
    // window is shown.
    QTRY_COMPARE(Form1->frameGeometry().size(), Form1->screen()->availableGeometry().size());
    // The background is stretched over the whole board.
    QCOMPARE(Form1->Image1->size(), Form1->PaintBox1->size());
    // The picture must have outgrown the 639 of the created board, except on a screen too narrow
    // to allow it.
    QVERIFY(Form1->Image1->width() > 639 || Form1->screen()->availableGeometry().width() <= 640);
}

QTEST_MAIN(MainWindowTest)
#include "tst_mainwindow.moc"
