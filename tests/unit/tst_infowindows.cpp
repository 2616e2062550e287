// The description window, the About box and the advert window.
#include "Fixture.h"
#include "platform/controls/BitBtn.h"
#include "platform/controls/Image.h"
#include "platform/controls/Label.h"
#include "platform/controls/Panel.h"
#include "windows/About.h"
#include "windows/Opis.h"
#include "windows/Rekl.h"
#include "windows/Unit1.h"

#include <QtTest/qtestspontaneevent.h>
#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>

namespace {
// Watches for the modal advert window while a test runs: counts its showings
// and closes it the given way, so that a test never hangs in its loop.
class AdvertWatch {
public:
    // Clicks the advert's own button unless told otherwise. Declare a watch after the WindowSet:
    // it is then destroyed first, and its timer stops while the WindowSet still exists.
    explicit AdvertWatch(std::function<void()> close = [] { FormReklama->BitBtn1->click(); })
        : close_(std::move(close)) {
        // The advert runs its own event loop inside the click that opens it, so the test's next
        // statement has to wait. Timers still fire in that loop, which is how the poll gets in to
        // close the window.
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] { check(); });
        timer_.start();
    }

    // Goes up at each poll that finds the advert visible. It equals the number of showings as long
    // as close_ hides the window at once; otherwise one showing would count again every 20 ms.
    int shown = 0;
    bool wasModal = false;

private:
    void check() {
        if (!FormReklama->isVisible())
            return;
        ++shown;
        // Read before close_() runs, since a closed advert is no longer the active modal widget.
        wasModal = QApplication::activeModalWidget() == FormReklama;
        close_();
    }

    std::function<void()> close_;
    QTimer timer_;
};

// The main window takes the focus again, as it does when its menu is used.
bool backToMain() {
    Form1->activateWindow();
    return WindowSet::becomesActive(Form1);
}

// The key goes to whatever widget has the focus, so a test can tell which button Enter reaches.
// Some widget must have the focus: the callers check it or set it first.
void pressEnter() {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

// The About box makes its controls when it is first shown.
TAboutBox* shownAboutBox() {
    AboutBox->show();
    return AboutBox;
}

// Leaves the box active over the main window. False means that one of the two windows did not come
// up, and the caller's QVERIFY stops the test there.
bool openAboutBox(WindowSet& windows) {
    if (!windows.showMain())
        return false;
    Form1->Oprogramie1Click();
    return WindowSet::becomesActive(AboutBox);
}
}  // namespace

class InfoWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void descriptionShowsTheRulesWordForWord();
    void descriptionTextTakesNoFocusAndOkHides();
    void aboutBoxLayout();
    void okSwapsTheButtonsAndTheyStaySwapped();
    void enterClicksTheFocusedButton();
    void closingTheAdvertClosesBoth_data();
    void closingTheAdvertClosesBoth();
    void linksOpenTheirAddresses_data();
    void linksOpenTheirAddresses();
    void advertStandsWhereDesigned();
    void aboutBoxRefusesTheWindowManagersClose();
};

void InfoWindowsTest::descriptionShowsTheRulesWordForWord() {
    WindowSet windows;
    QVERIFY(windows.showMain());
    Form1->Pomoc2Click();
    QVERIFY(WindowSet::becomesActive(OpisForm));
    const QString expected = QStringLiteral(
        "Opis gry:\n"
        "\n"
        "     Gra polega na zbieraniu w ograniczonym czasie \n"
        "mrugających gwiazdek.  Gracz posługując się strzałkami \n"
        "klawiatury,  przemieszcza swój pojazd po \"niebie\" i  zbiera \n"
        "je do worka .  Gdy oba worki zostaną napełnione, usłyszy \n"
        "oklaski i otrzyma gratulacje.   Wymagana ilość gwiazdek \n"
        "zależna jest od wybranego stopnia trudności, wyboru \n"
        "dokonuje się w menu Opcje.  Czas pozostający do końca \n"
        "gry, przedstawiony jest graficznie.  Aby go przedłużyć, \n"
        "wystarczy najechać swoim  \"pojazdem\"  na śmiejącą się \n"
        "\"buźkę\".  \n"
        "     W menu \"Opcje\" można określić prędkość gry, stopień \n"
        "trudności i wygląd.  \n"
        "    \"Start\" rozpoczyna grę od nowa.");
    QCOMPARE(OpisForm->Memo1->toPlainText().toUtf8(), expected.toUtf8());
    // The text has 14 line breaks, hence 15 blocks: each line is a paragraph of its own and not
    // the product of wrapping.
    QCOMPARE(OpisForm->Memo1->document()->blockCount(), 15);
    QCOMPARE(OpisForm->Memo1->geometry(), QRect(16, 16, 433, 321));
    // pixelSize() gives -1 for a font sized in points, so this also proves that the size was set
    // in pixels.
    QCOMPARE(OpisForm->Memo1->font().pixelSize(), 16);
}

void InfoWindowsTest::descriptionTextTakesNoFocusAndOkHides() {
    WindowSet windows;
    QVERIFY(windows.showMain());
    Form1->Pomoc2Click();
    QVERIFY(WindowSet::becomesActive(OpisForm));
    QCOMPARE(QApplication::focusWidget(), OpisForm->OKBtn);

    // Neither a click, nor Tab, nor a direct request puts the focus into the text.
    QTest::mouseClick(OpisForm->Memo1->viewport(), Qt::LeftButton);
    QTest::keyClick(OpisForm->OKBtn, Qt::Key_Tab);
    // setFocus() works whatever the focus policy, so it is a harder test than the click and Tab; a
    // disabled widget refuses it too.
    OpisForm->Memo1->setFocus();
    QCOMPARE(QApplication::focusWidget(), OpisForm->OKBtn);
    QVERIFY(OpisForm->Memo1->isReadOnly());
    QVERIFY(OpisForm->Memo1->textCursor().selectedText().isEmpty());

    // Though disabled, the text is drawn dark, as the normal text is.
    const QImage text = OpisForm->Memo1->grab().toImage();
    // Starts at white and keeps the lowest grey value found. Text drawn in a mid grey of 128, say,
    // would end at 128 and fail the limit of 60.
    int darkest = 255;
    for (int y = 0; y < text.height(); ++y)
        for (int x = 0; x < text.width(); ++x)
            darkest = std::min(darkest, qGray(text.pixel(x, y)));
    QVERIFY2(darkest < 60, qPrintable(QString::number(darkest)));

    // Enter presses OK, which hides the window; "Pomoc" brings it back.
    pressEnter();
    QVERIFY(!OpisForm->isVisible());
    QVERIFY(backToMain());
    Form1->Pomoc2Click();
    QVERIFY(WindowSet::becomesActive(OpisForm));
    QCOMPARE(QApplication::focusWidget(), OpisForm->OKBtn);
    OpisForm->close();
    QVERIFY(!OpisForm->isVisible());
}

void InfoWindowsTest::aboutBoxLayout() {
    WindowSet windows;
    QVERIFY(openAboutBox(windows));
    QCOMPARE(AboutBox->size(), QSize(327, 274));
    const Qt::WindowFlags flags = AboutBox->windowFlags();
    QVERIFY(!(flags & (Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint)));
    QCOMPARE(AboutBox->Panel1->geometry(), QRect(8, 8, 305, 218));
    QCOMPARE(AboutBox->ProgramIcon->geometry(), QRect(8, 8, 153, 97));
    QCOMPARE(AboutBox->ProgramIcon->picture().size(), QSize(153, 97));
    QCOMPARE(AboutBox->ProductName->text(), QStringLiteral("Riv araruduvi"));
    QCOMPARE(AboutBox->Label1->text(), QStringLiteral("Lumilap"));
    QCOMPARE(AboutBox->Version->text(), QStringLiteral("Version 1.1.2"));
    QCOMPARE(AboutBox->Label4->text(), QStringLiteral("e-mail:"));
    QCOMPARE(AboutBox->Comments->geometry(), QRect(60, 139, 155, 24));
    QCOMPARE(AboutBox->Label5->pos(), QPoint(98, 165));
    QCOMPARE(AboutBox->Label6->pos(), QPoint(60, 184));
    QCOMPARE(AboutBox->Label5->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(AboutBox->Label5->palette().color(QPalette::WindowText), QColor(Qt::blue));
    QVERIFY(AboutBox->Label6->font().underline());
    QCOMPARE(AboutBox->BitBtn1->text(), QStringLiteral("Reklama"));
    QCOMPARE(AboutBox->BitBtn2->text(), QStringLiteral("OK"));
    QVERIFY(!AboutBox->BitBtn1->icon().isNull() && !AboutBox->BitBtn2->icon().isNull());
}

void InfoWindowsTest::okSwapsTheButtonsAndTheyStaySwapped() {
    WindowSet windows;
    AdvertWatch watch;
    QVERIFY(openAboutBox(windows));
    // The tops differ by one pixel. A swap exchanges the left edges alone, so each button keeps
    // its top: BitBtn1 goes from 56,235 to 184,235 and BitBtn2 from 184,234 to 56,234.
    QCOMPARE(AboutBox->BitBtn1->geometry(), QRect(56, 235, 83, 25));
    QCOMPARE(AboutBox->BitBtn2->geometry(), QRect(184, 234, 83, 25));

    QTest::mouseClick(AboutBox->BitBtn2, Qt::LeftButton);
    QVERIFY(AboutBox->isVisible());
    QCOMPARE(AboutBox->BitBtn2->pos(), QPoint(56, 234));
    QCOMPARE(AboutBox->BitBtn1->pos(), QPoint(184, 235));

    // The places last until the next click, across showings.
    AboutBox->hide();
    QVERIFY(backToMain());
    Form1->Oprogramie1Click();
    QVERIFY(WindowSet::becomesActive(AboutBox));
    QCOMPARE(AboutBox->BitBtn2->pos(), QPoint(56, 234));
    QCOMPARE(AboutBox->BitBtn1->pos(), QPoint(184, 235));
    QTest::mouseClick(AboutBox->BitBtn2, Qt::LeftButton);
    QCOMPARE(AboutBox->BitBtn2->pos(), QPoint(184, 234));
    QCOMPARE(AboutBox->BitBtn1->pos(), QPoint(56, 235));
    QCOMPARE(watch.shown, 0);
}

void InfoWindowsTest::enterClicksTheFocusedButton() {
    WindowSet windows;
    AdvertWatch watch;
    QVERIFY(openAboutBox(windows));
    QCOMPARE(QApplication::focusWidget(), AboutBox->BitBtn1);
    // With a default button, Enter could press that one; without, it clicks the button that has
    // the focus.
    QVERIFY(!AboutBox->BitBtn1->isDefault() && !AboutBox->BitBtn2->isDefault());

    // Tab goes from "Reklama" to OK; Enter on OK swaps, however often.
    QTest::keyClick(AboutBox->BitBtn1, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), AboutBox->BitBtn2);
    pressEnter();
    QCOMPARE(AboutBox->BitBtn2->x(), 56);
    pressEnter();
    QCOMPARE(AboutBox->BitBtn2->x(), 184);
    // The button stands at 184 here. The click moves it to 56 and Enter moves it back to 184,
    // which shows that the click left the focus on OK.
    QTest::mouseClick(AboutBox->BitBtn2, Qt::LeftButton);
    pressEnter();
    QCOMPARE(AboutBox->BitBtn2->x(), 184);
    QCOMPARE(watch.shown, 0);
    QVERIFY(AboutBox->isVisible());

    // Each showing starts on "Reklama": Enter shows the advert, and closing
    // it closes the box.
    AboutBox->hide();
    QVERIFY(backToMain());
    Form1->Oprogramie1Click();
    QVERIFY(WindowSet::becomesActive(AboutBox));
    QCOMPARE(QApplication::focusWidget(), AboutBox->BitBtn1);
    // Returns once the watch has closed the advert, so the checks below see the state after both
    // windows are gone.
    pressEnter();
    QCOMPARE(watch.shown, 1);
    QVERIFY(watch.wasModal);
    QVERIFY(!FormReklama->isVisible());
    QVERIFY(!AboutBox->isVisible());
    QCOMPARE(AboutBox->BitBtn2->x(), 184);
}

void InfoWindowsTest::closingTheAdvertClosesBoth_data() {
    QTest::addColumn<bool>("byOk");
    QTest::newRow("OK") << true;
    QTest::newRow("close button") << false;
}

void InfoWindowsTest::closingTheAdvertClosesBoth() {
    QFETCH(bool, byOk);
    WindowSet windows;
    AdvertWatch watch(byOk ? std::function<void()>([] { FormReklama->BitBtn1->click(); })
                           : std::function<void()>([] { FormReklama->close(); }));
    QVERIFY(openAboutBox(windows));
    const QImage before = windows.board();
    for (int i = 0; i < 3; ++i)
        Form1->FormKeyDown(Vk::Down);  // a trail clear of the smiley, ending at 15,45
    // Without this check the comparison at the end would also pass if the moves had drawn nothing
    // at 20,50.
    QVERIFY(windows.boardPixel(20, 50) != before.pixelColor(20, 50));

    QTest::mouseClick(AboutBox->BitBtn1, Qt::LeftButton);
    QCOMPARE(watch.shown, 1);
    QVERIFY(watch.wasModal);
    QVERIFY(!FormReklama->isVisible());
    QVERIFY(!AboutBox->isVisible());
    // The main window takes the focus back, which wipes the trail.
    QVERIFY(WindowSet::becomesActive(Form1));
    // Retries, because the wipe may come a little after the window turns active.
    QTRY_COMPARE(windows.boardPixel(20, 50), before.pixelColor(20, 50));
}

void InfoWindowsTest::linksOpenTheirAddresses_data() {
    using Link = std::function<QWidget*()>;
    // The column holds a function, not a widget: the rows are made before the test builds its
    // WindowSet, so a pointer taken here could not belong to it.
    QTest::addColumn<Link>("link");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("address");
    QTest::newRow("About box, mail")
        << Link([] { return shownAboutBox()->Label5; }) << "autor@example.org"
        << "mailto:autor@example.org";
    QTest::newRow("About box, site")
        << Link([] { return shownAboutBox()->Label6; }) << "www.example.org"
        << "http://www.example.org/gratis.html";
    QTest::newRow("advert, mail") << Link([] { return FormReklama->Button1; }) << "e-mail"
                                  << "mailto:autor@example.org";
    QTest::newRow("advert, site") << Link([] { return FormReklama->Button2; }) << "www.example.com"
                                  << "http://www.example.com";
}

void InfoWindowsTest::linksOpenTheirAddresses() {
    QFETCH(std::function<QWidget*()>, link);
    QFETCH(QString, caption);
    QFETCH(QString, address);
    WindowSet windows;
    // Must follow the WindowSet: the function looks up the form as it is now and, for the About
    // box, shows it.
    QWidget* control = link();
    QWidget* window = control->window();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // Read as a property by name, since the row may give a label or a button and QWidget has no
    // text().
    QCOMPARE(control->property("text").toString(), caption);
    QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
    // One request for one click.
    QCOMPARE(windows.desktop.opened, QList<QUrl>{QUrl(address)});
}

void InfoWindowsTest::advertStandsWhereDesigned() {
    WindowSet windows;
    // These places are set before the advert is shown, unlike the About box, which makes its
    // controls at its first showing.
    QCOMPARE(FormReklama->Image1->geometry(), QRect(5, 5, 472, 267));
    QCOMPARE(FormReklama->Panel1->geometry(), QRect(8, 8, 482, 277));
    QCOMPARE(FormReklama->BitBtn1->geometry(), QRect(24, 16, 75, 25));
    QVERIFY(FormReklama->BitBtn1->isDefault());
    QCOMPARE(FormReklama->Button1->geometry(), QRect(408, 239, 57, 20));
    QCOMPARE(FormReklama->Button2->geometry(), QRect(248, 239, 147, 20));

    FormReklama->show();
    QVERIFY(QTest::qWaitForWindowExposed(FormReklama));
    QCOMPARE(FormReklama->Image1->picture().size(), QSize(472, 267));
    // windowHandle() is null until the native window is made, so this must come after show(). The
    // outer size is 506 x 322: margins of 4 left, right and below and 30 above, for example, leave
    // 498 x 288, the same client size as is expected without a frame.
    const QMargins frame = FormReklama->windowHandle()->frameMargins();
    QCOMPARE(FormReklama->frameGeometry().topLeft(), QPoint(192, 107));
    // Outer size as designed once a frame is known; the designed client otherwise.
    QTRY_COMPARE(FormReklama->size(),
                 frame.isNull() ? QSize(498, 288) : QSize(506, 322).shrunkBy(frame));
}

void InfoWindowsTest::aboutBoxRefusesTheWindowManagersClose() {
    WindowSet windows;
    QVERIFY(openAboutBox(windows));
    // A close button, Alt+F4 or a task bar's "Close" reach the box as a close
    // request from outside.
    QCloseEvent request;
    // Marks the event as coming from the window system, which is what sets a user's close apart
    // from the program's own close().
    QSpontaneKeyEvent::setSpontaneous(&request);
    // event() is protected in QWidget but public in QObject; being virtual, it still runs the
    // box's own handling.
    static_cast<QObject*>(AboutBox)->event(&request);  // sendEvent() would clear the flag
    // A close event starts out accepted, so this shows that the box refused it.
    QVERIFY(!request.isAccepted());
    QVERIFY(AboutBox->isVisible());
    // A compositor's close on Wayland reaches the box as a close of its window.
    QVERIFY(!AboutBox->windowHandle()->close());
    QVERIFY(AboutBox->isVisible());
    // Its own closing, after the advert, goes through.
    AdvertWatch watch;
    // click() returns after the watch has closed the advert; by then the box has closed itself,
    // though it refused both requests above.
    AboutBox->BitBtn1->click();
    QVERIFY(!AboutBox->isVisible());
}

QTEST_MAIN(InfoWindowsTest)
#include "tst_infowindows.moc"
