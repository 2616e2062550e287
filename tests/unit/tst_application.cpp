// The application object: errors escaping handlers, and ending the program.
#include "Fixture.h"
#include "app/Lumilap.h"
#include "windows/About.h"
#include "windows/Opcje.h"
#include "windows/Opis.h"
#include "windows/Rekl.h"
#include "windows/Unit1.h"

#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <stdexcept>

namespace {
// Handed to the application in main, so errors that escape handlers are recorded here. At
// namespace scope it outlives the application, and the tests share it.
RecordingBoxes applicationBoxes;

// A control whose handler fails.
class Failing : public QObject {
public:
    // Throws in the middle of event delivery, so the exception leaves through the application's
    // dispatch. Events of other types take the usual path.
    bool event(QEvent* event) override {
        if (event->type() == QEvent::User)
            throw std::runtime_error(message);
        return QObject::event(event);
    }
    std::string message;
};
}  // namespace

class ApplicationTest : public QObject {
    Q_OBJECT
private slots:
    void errorBoxAddsAFullStop_data();
    void errorBoxAddsAFullStop();
    void anErrorInAHandlerIsShownAndTheLoopGoesOn();
    void theProgramEnds_data();
    void theProgramEnds();
    void qtOptionsOnTheCommandLineAreIgnored();
};

// The rows fit one rule on the last character's code: above the full stop (U+002E) a stop is
// added, otherwise the text stays. The digit 1 is U+0031 and gets one; the exclamation mark,
// U+0021, and the closing bracket, U+0029, do not. Empty text stays empty.
void ApplicationTest::errorBoxAddsAFullStop_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("a letter") << "Błąd zapisu"
                              << "Błąd zapisu.";
    QTest::newRow("a full stop") << "Koniec."
                                 << "Koniec.";
    QTest::newRow("sorts before the stop") << "Uwaga!"
                                           << "Uwaga!";
    QTest::newRow("a bracket") << "(x)"
                               << "(x)";
    QTest::newRow("a digit") << "kod 1"
                             << "kod 1.";
    QTest::newRow("a diacritic") << "źle"
                                 << "źle.";
    QTest::newRow("empty") << ""
                           << "";
}

void ApplicationTest::errorBoxAddsAFullStop() {
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(errorBoxText(message), shown);
}

void ApplicationTest::anErrorInAHandlerIsShownAndTheLoopGoesOn() {
    // The list is shared by the whole program, and the check for exactly one box below needs it
    // empty.
    applicationBoxes.shown.clear();
    Failing failing;
    failing.message = "Niepoprawna wartość";
    // Posted rather than sent, so the event loop delivers it and the throw does not pass through
    // this test function.
    QCoreApplication::postEvent(&failing, new QEvent(QEvent::User));
    bool laterEventRan = false;
    QTimer::singleShot(0, [&] { laterEventRan = true; });
    // The timer's turn coming shows that the loop survived the exception.
    QTRY_VERIFY(laterEventRan);
    QCOMPARE(applicationBoxes.shown.size(), 1);
    QCOMPARE(applicationBoxes.shown[0].text, QStringLiteral("Niepoprawna wartość."));
    QCOMPARE(applicationBoxes.shown[0].caption, QStringLiteral("Lumilap"));
    QCOMPARE(applicationBoxes.shown[0].icon, MessageBoxes::Icon::Stop);
}

// Each row gives the action that ends the program, an action that first opens a second window, and
// the number of windows then visible: 1 for the main window alone, 2 with another beside it.
void ApplicationTest::theProgramEnds_data() {
    QTest::addColumn<std::function<void()>>("end");
    QTest::addColumn<std::function<void()>>("alsoOpen");
    QTest::addColumn<int>("shown");  // windows showing when the program is told to end
    const std::function<void()> nothingElse = [] {};
    // The lambdas are wrapped explicitly because a row's value must have exactly its column's
    // type, and a bare lambda has a type of its own.
    QTest::newRow("Zakończ") << std::function<void()>([] { Form1->Zakocz1->trigger(); })
                             << nothingElse << 1;
    QTest::newRow("closing the main window, the options open")
        << std::function<void()>([] { Form1->close(); })
        << std::function<void()>([] { Form1->Poziom1Click(); }) << 2;
    QTest::newRow("closing the main window, the description open")
        << std::function<void()>([] { Form1->close(); })
        << std::function<void()>([] { Form1->Pomoc2Click(); }) << 2;
    QTest::newRow("closing the main window, the About box open")
        << std::function<void()>([] { Form1->close(); })
        << std::function<void()>([] { Form1->Oprogramie1Click(); }) << 2;
}

void ApplicationTest::theProgramEnds() {
    QFETCH(std::function<void()>, end);
    QFETCH(std::function<void()>, alsoOpen);
    QFETCH(int, shown);
    WindowSet windows;
    QVERIFY(windows.showMain());
    alsoOpen();
    const QList<QWidget*> all = {Form1, AboutBox, OpcjeForm, OpisForm, FormReklama};
    // Proves that the second window really opened; otherwise the row would pass without testing
    // what its name says.
    QCOMPARE(std::count_if(all.cbegin(), all.cend(), [](QWidget* w) { return w->isVisible(); }),
             shown);
    // Queued so that it runs inside exec() below: a quit requested before the loop starts would
    // have no effect.
    QTimer::singleShot(0, Form1, end);
    QTimer watchdog;  // ends a loop that was not ended, with a failure
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    watchdog.start(5000);
    // A normal end returns 0, while the watchdog's exit after five seconds returns 1.
    QCOMPARE(QCoreApplication::exec(), 0);
}

void ApplicationTest::qtOptionsOnTheCommandLineAreIgnored() {
    // main() below starts the application as "tst_application -reverse
    // -stylesheet FILE": neither mirrors nor restyles the windows.
    QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
    QCOMPARE(qApp->styleSheet(), QString());
    // Four arguments went in and only the program's name is left, so the options and the style
    // sheet's path were removed from the list.
    QCOMPARE(QCoreApplication::arguments().size(), 1);
}

int main(int argc, char** argv) {
    // Qt's own options, as anyone may put them after the launcher's name.
    char reverse[] = "-reverse";
    char stylesheet[] = "-stylesheet";
    char file[] = "/tmp/lumilap-restyled.qss";
    // The closing null is not counted, as in a real argv. The array and its count are declared
    // before the application because Qt needs both to stay valid throughout its lifetime.
    char* options[] = {argv[0], reverse, stylesheet, file, nullptr};
    int optionCount = 4;
    TApplication application(optionCount, options, applicationBoxes);
    ApplicationTest test;
    // The test runner gets the real command line, so its own options still work.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_application.moc"
