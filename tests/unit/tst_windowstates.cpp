// What the dialogs do with a title bar's maximise, fullscreen and minimise,
// Qt's own on Wayland included: a window of a fixed size keeps it.
#include "Fixture.h"
#include "platform/desktop/MessageBoxes.h"
#include "platform/desktop/NormalState.h"
#include "windows/About.h"
#include "windows/Opcje.h"
#include "windows/Opis.h"
#include "windows/Unit1.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace {
// The dialogs by name: the same windows in every WindowSet.
TForm* dialogNamed(const QString& name) {
    if (name == QLatin1String("Opcje"))
        return OpcjeForm;
    if (name == QLatin1String("Opis"))
        return OpisForm;
    return AboutBox;
}

bool showsNormallyAt(QWidget* window, QSize size) {
    return window->isVisible() && window->windowHandle()->windowState() == Qt::WindowNoState &&
           !window->isMaximized() && !window->isFullScreen() && window->size() == size;
}
}  // namespace

class WindowStatesTest : public QObject {
    Q_OBJECT
private slots:
    void fixedSizeDialogsStayNormal_data();
    void fixedSizeDialogsStayNormal();
    void minimisedDialogComesBackWhenShownAgain_data();
    void minimisedDialogComesBackWhenShownAgain();
    void maximisedMessageBoxStaysUntilAnswered();
    void modalWindowComesBackToTheFront_data();
    void modalWindowComesBackToTheFront();
};

void WindowStatesTest::fixedSizeDialogsStayNormal_data() {
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<Qt::WindowState>("asked");
    for (const char* dialog : {"Opcje", "Opis", "O programie"}) {
        QTest::addRow("%s maximised", dialog) << dialog << Qt::WindowMaximized;
        QTest::addRow("%s full screen", dialog) << dialog << Qt::WindowFullScreen;
    }
}

void WindowStatesTest::fixedSizeDialogsStayNormal() {
    QFETCH(QString, dialog);
    QFETCH(Qt::WindowState, asked);
    WindowSet windows;
    TForm* window = dialogNamed(dialog);
    const QSize size = window->size();
    window->showOrRaise();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // As Qt's title bar does it: straight to the window's handle.
    window->windowHandle()->setWindowStates(asked);
    QTRY_VERIFY(showsNormallyAt(window, size));
    QVERIFY(QTest::qWaitForWindowExposed(window));
}

void WindowStatesTest::minimisedDialogComesBackWhenShownAgain_data() {
    QTest::addColumn<QString>("dialog");
    for (const char* dialog : {"Opcje", "Opis", "O programie"})
        QTest::newRow(dialog) << dialog;
}

void WindowStatesTest::minimisedDialogComesBackWhenShownAgain() {
    QFETCH(QString, dialog);
    WindowSet windows;
    TForm* window = dialogNamed(dialog);
    window->showOrRaise();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    window->windowHandle()->setWindowStates(Qt::WindowMinimized);
    // Wayland tells no program whether its window is still minimised: Qt
    // counts it normal again at once.
    window->windowHandle()->setWindowStates(Qt::WindowNoState);
    QSignalSpy shown(window->windowHandle(), &QWindow::visibleChanged);
    window->showOrRaise();
    QVERIFY(window->isVisible());
    QCOMPARE(shown.count(), 2);  // hidden, and mapped afresh
}

void WindowStatesTest::maximisedMessageBoxStaysUntilAnswered() {
    WindowSet windows;
    QVERIFY(windows.showMain());
    bool asked = false;
    bool answered = false;
    int ticksLeft = 500;  // then the box is closed unanswered, not waited on for ever
    QTimer driver;
    driver.setInterval(10);
    connect(&driver, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->windowHandle() || !box->isVisible())
            return;
        if (!asked) {
            asked = true;
            box->windowHandle()->setWindowStates(Qt::WindowMaximized);
        } else if (box->windowHandle()->windowState() == Qt::WindowNoState) {
            answered = true;
            box->button(QMessageBox::Ok)->click();
        } else if (--ticksLeft == 0) {
            box->button(QMessageBox::Ok)->click();
        }
    });
    driver.start();
    QtMessageBoxes().show(Form1, QStringLiteral("Słabiutko spróbuj jeszcze raz!"),
                          QStringLiteral("Kondolencje"), MessageBoxes::Icon::Warning);
    QVERIFY(asked);
    QVERIFY(answered);
}

void WindowStatesTest::modalWindowComesBackToTheFront_data() {
    QTest::addColumn<NormalState::Raising>("raising");
    QTest::addColumn<bool>("minimised");  // else the window it blocks activated
    QTest::addColumn<int>("remaps");
    const auto wayland = NormalState::Raising::ByRemapOnly;
    QTest::newRow("minimised, Wayland") << wayland << true << 1;
    QTest::newRow("blocked window activated, Wayland") << wayland << false << 1;
    // Elsewhere the window manager brings a window back and keeps a modal
    // one in front.
    const auto x11 = NormalState::Raising::ByTheWindowManager;
    QTest::newRow("minimised, X11") << x11 << true << 0;
    QTest::newRow("blocked window activated, X11") << x11 << false << 0;
}

void WindowStatesTest::modalWindowComesBackToTheFront() {
    QFETCH(NormalState::Raising, raising);
    QFETCH(bool, minimised);
    QFETCH(int, remaps);
    WindowSet windows;
    QVERIFY(windows.showMain());
    QDialog box(Form1);
    box.setFixedSize(200, 100);
    new NormalState(box, raising);
    box.setWindowModality(Qt::ApplicationModal);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QSignalSpy mapped(box.windowHandle(), &QWindow::visibleChanged);
    if (minimised)
        box.windowHandle()->setWindowStates(Qt::WindowMinimized);
    else
        Form1->windowHandle()->requestActivate();
    // The remap is queued behind the change that asks for it.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCOMPARE(mapped.count(), 2 * remaps);  // hidden, and mapped afresh
    QVERIFY(box.isVisible());
    if (remaps > 0)
        QCOMPARE(box.windowHandle()->windowState(), Qt::WindowNoState);
}

QTEST_MAIN(WindowStatesTest)
#include "tst_windowstates.moc"
