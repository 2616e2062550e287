#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;
class QWindow;

// After a box that held the focus closes, the window manager hands the focus
// to a window of its choosing: xfwm4, for one, to the top-most window shown
// in the taskbar, the main window, since the program's other windows are kept
// off the taskbar. That one focus change is the box's doing, not the
// player's, and the focus goes back to the window the box stood over. The
// rule ends at that change or at the player's next key or click.
class FocusAfterBox final : public QObject {
public:
    // The box over owner has closed while it held the focus.
    void boxClosed(QWidget* owner);
    bool pending() const { return !owner_.isNull(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void focusChanged(QWindow* window);
    void end();

    QPointer<QWidget> owner_;
    QMetaObject::Connection watch_;
};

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
    void closingWithFocus(QWidget* owner) { focus_.boxClosed(owner); }

private:
    FocusAfterBox focus_;
};

class QtMessageBoxes final : public MessageBoxes {
public:
    void show(QWidget* owner, const QString& text, const QString& caption, Icon icon) override;
};
