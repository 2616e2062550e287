#pragma once

#include <QString>

class QWidget;

// Modal message boxes with one OK button, modal to all of the program's
// windows. show() returns when the box has been closed; the event loop (and
// with it the timers) runs meanwhile.
class MessageBoxes {
public:
    enum class Icon { Information, Warning, Stop };

    virtual ~MessageBoxes() = default;
    virtual void show(QWidget* owner, const QString& text, const QString& caption, Icon icon) = 0;
};

class QtMessageBoxes final : public MessageBoxes {
public:
    void show(QWidget* owner, const QString& text, const QString& caption, Icon icon) override;
};
