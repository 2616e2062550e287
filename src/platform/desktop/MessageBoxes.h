#pragma once

#include "FocusAfterBox.h"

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
    // From a box's closing until the focus change it brings: no focus
    // change meanwhile is the player's.
    bool focusFollowsBox() const { return focus_.pending(); }

protected:
    // Called as a box over owner closes holding the focus, before the event
    // loop runs again and delivers the window manager's answer.
    void closingWithFocus(QWidget* owner) { focus_.closedOver(owner); }

private:
    FocusAfterBox focus_;
};

class QtMessageBoxes final : public MessageBoxes {
public:
    void show(QWidget* owner, const QString& text, const QString& caption, Icon icon) override;
};
