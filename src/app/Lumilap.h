#pragma once

#include <QApplication>

#include <functional>

class MessageBoxes;
struct Services;

// The application object: the program's name, desktop entry and icon. An
// error that escapes an event handler is shown in a box and the message loop
// goes on.
class TApplication : public QApplication {
    Q_OBJECT
public:
    TApplication(int& argc, char** argv, MessageBoxes& boxes);

    bool notify(QObject* receiver, QEvent* event) override;

    void showException(const QString& message);

private:
    MessageBoxes& boxes_;
};

// The text of the error box: the message, with a full stop added unless it
// ends in one or in a character that sorts before it.
QString errorBoxText(const QString& message);

// Creates the five windows once, in their fixed order; Form1 becomes the
// main window. All of them stay hidden until shown. `created`, if given, is
// told each window's name as soon as it exists (the start-up benchmark
// times the steps with it).
void CreateForms(const Services& services,
                 const std::function<void(const char* name)>& created = {});
void DestroyForms();
