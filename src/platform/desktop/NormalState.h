#pragma once

#include <QObject>

class QDialog;
class QWidget;
class QWindow;

// Keeps a top-level window in its normal state whatever its title bar or the
// compositor asks. On Wayland the title bar may be Qt's own, which offers
// maximise and minimise on every window, and a compositor that maximises a
// window that cannot grow ends the program's connection: the request is
// withdrawn by mapping the window afresh at its size. A minimised window is
// remembered, since Wayland gives a program no way to bring one back but
// mapping it afresh. For the same reason a modal window there is mapped afresh
// when minimised, or when the focus leaves it for a window it blocks.
class NormalState : public QObject {
    Q_OBJECT
public:
    // Where only a fresh map raises a window: on Wayland.
    enum class Raising { ByTheWindowManager, ByRemapOnly };
    static Raising platformRaising();

    explicit NormalState(QWidget& window, Raising raising = platformRaising());

    // Whether showing the window again takes mapping it afresh: when it was
    // minimised since it was last shown or active, and always on Wayland,
    // where a compositor may minimise a window without telling the program
    // and no program may raise its own window.
    bool remapToShow() const;
    // Hides the window and shows it again in its normal state.
    void remap();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchStates();
    void stateChanged(Qt::WindowState state);
    void focusMoved(QWindow* focused);
    bool holdsTheProgram() const;
    void queueRemap();
    bool hasFixedSize() const;

    QWidget& window_;
    bool raisesByRemapOnly_;
    bool watching_ = false;
    bool minimised_ = false;
    bool remapQueued_ = false;
    bool remappedSinceActive_ = false;
};

// Runs a modal dialog until it is closed: mapping it afresh ends its exec().
void execUntilClosed(QDialog& dialog);
