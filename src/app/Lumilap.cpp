#include "Lumilap.h"

#include "platform/Services.h"
#include "platform/desktop/MessageBoxes.h"
#include "platform/desktop/WindowSystem.h"
#include "windows/About.h"
#include "windows/Opcje.h"
#include "windows/Opis.h"
#include "windows/Rekl.h"
#include "windows/Unit1.h"

#include <QFont>
#include <QIcon>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <utility>

namespace {
// Qt gives up with an abort (and a core dump) when it finds no window system
// to show the windows on: no X server at DISPLAY, no compositor at
// WAYLAND_DISPLAY. While it starts, its messages are held back: when it gives
// up the player reads one line in the program's language and the program
// ends with a failure status; otherwise they are passed on as they came.
constexpr char noSessionLine[] =
    "Lumilap: nie znaleziono sesji graficznej (zmienne DISPLAY i WAYLAND_DISPLAY "
    "nie wskazują działającego serwera X ani Waylanda).\n";
constexpr int noSessionStatus = 1;

struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};
QtMessageHandler passOn = nullptr;
QList<HeldMessage> held;

void holdWhileStarting(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        std::fputs(noSessionLine, stderr);
        std::_Exit(noSessionStatus);
    }
    held.append({type, QByteArray(context.category), text});
}

void passOnHeldMessages() {
    qInstallMessageHandler(passOn);
    for (const HeldMessage& message : std::exchange(held, {})) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
        qt_message_output(message.type, context, message.text);
    }
}

// What Qt is given before it starts: the window system where the session
// offers two, and no command line. The program reads none, and Qt would act
// on its own options (-stylesheet FILE, -reverse, -platform ...).
int& beforeQtStarts(int& argc) {
    preferX11WhereBothRun();
    passOn = qInstallMessageHandler(holdWhileStarting);
    argc = std::min(argc, 1);
    return argc;
}
}  // namespace

TApplication::TApplication(int& argc, char** argv, MessageBoxes& boxes)
    : QApplication(beforeQtStarts(argc), argv), boxes_(boxes) {
    passOnHeldMessages();
    forgetPlatformChoice();
    setApplicationName(QStringLiteral("Lumilap"));
    // Lets the desktop match the windows to the menu entry and its icon.
    setDesktopFileName(QStringLiteral("org.example.Lumilap"));
    // The shuttle as drawn for a title bar, a task bar and a window switcher.
    // Qt decodes every size at once and hands them all to each window, so the
    // larger ones (the installed icon theme has them, and the desktops that
    // show big icons take them from there, by the menu entry) stay out:
    // 128 and 256 pixels alone cost five times the decoding of these four.
    QIcon shuttle;
    for (int size : {16, 32, 48, 64})
        shuttle.addFile(QStringLiteral(":/pictures/prom-%1.png").arg(size), QSize(size, size));
    setWindowIcon(shuttle);
    // The windows were laid out for "MS Sans Serif" at 8 points (11 pixels);
    // Liberation Sans has metrics close enough to keep every text in place.
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                                QStringLiteral("DejaVu Sans")});
    QFont windowsFont(QStringLiteral("MS Sans Serif"));
    windowsFont.setPixelSize(11);
    setFont(windowsFont);
    // Form1 ends the program itself, also while other windows are open.
    setQuitOnLastWindowClosed(false);
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        showException(QString::fromUtf8(error.what()));
    } catch (...) {
        showException(QStringLiteral("Nieznany błąd"));
    }
    return false;
}

void TApplication::showException(const QString& message) {
    boxes_.show(activeWindow(), errorBoxText(message), QStringLiteral("Lumilap"),
                MessageBoxes::Icon::Stop);
}

QString errorBoxText(const QString& message) {
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

void CreateForms(const Services& services, const std::function<void(const char*)>& created) {
    const auto report = [&created](const char* name) {
        if (created)
            created(name);
    };
    Form1 = new TForm1(services);
    report("Form1");
    AboutBox = new TAboutBox(Form1, services.desktop);
    report("AboutBox");
    OpcjeForm = new TOpcjeForm(Form1);
    report("OpcjeForm");
    OpisForm = new TOpisForm(Form1);
    report("OpisForm");
    FormReklama = new TFormReklama(Form1, services.desktop);
    report("FormReklama");
}

void DestroyForms() {
    // The secondary windows are owned by Form1 and go with it.
    delete Form1;
    Form1 = nullptr;
    AboutBox = nullptr;
    OpcjeForm = nullptr;
    OpisForm = nullptr;
    FormReklama = nullptr;
}
