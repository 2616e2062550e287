// The floor of the toolkit: an application that shows one empty top-level
// widget and does nothing else. The start-up and memory figures of the game
// are measured against it. Two options give the floor of a window more like
// the game's, for reference:
//   --text  a label in the window, so the fonts are loaded as for any text;
//   --fill  the window fills the screen's work area, as the game's does;
//   --menu  a menu bar along its top, with three menus, as the game's has.
// With --report-paint it prints, once the window has first been painted,
// "first_paint=WALL/CPU" (ms since main(); the process's CPU time so far, as
// startup_steps prints it for the game) and ends.
#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QWidget>

#include "StartupSteps.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const QStringList options = application.arguments();
    QWidget window;
    // "Empty", "Empty text", "Empty text fill" ...: one title per variant.
    QString title = QStringLiteral("Empty");
    if (options.contains(QStringLiteral("--text"))) {
        auto* label = new QLabel(QStringLiteral("Pusto"), &window);
        label->adjustSize();
        title += QStringLiteral(" text");
    }
    if (options.contains(QStringLiteral("--fill"))) {
        window.setGeometry(window.screen()->availableGeometry());
        title += QStringLiteral(" fill");
    }
    if (options.contains(QStringLiteral("--menu"))) {
        auto* menuBar = new QMenuBar(&window);
        for (const char* menu : {"&Gra", "&Opcje", "&Pomoc"})
            menuBar->addMenu(QString::fromLatin1(menu))->addAction(QStringLiteral("Start"));
        menuBar->setGeometry(0, 0, window.width(), menuBar->sizeHint().height());
        if (auto* label = window.findChild<QLabel*>())
            label->move(0, menuBar->height());
        title += QStringLiteral(" menu");
    }
    window.setWindowTitle(title);
    FirstPaint firstPaint(&QCoreApplication::quit);
    if (options.contains(QStringLiteral("--report-paint")))
        window.installEventFilter(&firstPaint);
    window.show();
    return application.exec();
}
