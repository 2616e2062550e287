#pragma once

#include <QObject>
#include <QPointer>

class QWidget;
class QWindow;

// After a box or a dialog that held the focus closes, the window manager
// hands the focus to a window of its choosing: xfwm4 4.18, for one, to the
// top-most window shown in the taskbar, the main window, since the program's
// other windows are kept off the taskbar; xfwm4 4.20 to the program's
// top-most other window, a description left open, say. That one focus change
// is the closing's doing, not the player's, and the focus goes back to the
// window the box stood over, or to the dialog's owner. The rule ends at that
// change or at the player's next key or click.
class FocusAfterBox final : public QObject {
public:
    // The box or dialog over owner has closed while it held the focus.
    void closedOver(QWidget* owner);
    bool pending() const { return !owner_.isNull(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void focusChanged(QWindow* window);
    void end();

    QPointer<QWidget> owner_;
    QMetaObject::Connection watch_;
};
