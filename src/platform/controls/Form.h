#pragma once

#include "platform/desktop/FocusAfterBox.h"

#include <QDialog>
#include <QMargins>
#include <QRect>

class NormalState;

// A secondary window of the program: built once, shown and hidden again and
// again, keeping the state of its controls. Escape does nothing (none of the
// windows has a cancel button). When it hides while active, its owner takes
// the focus back, whatever the window manager would choose.
class TForm : public QDialog {
    Q_OBJECT
public:
    enum class Border { FixedDialog, FixedDialogNoButtons, Sizeable };
    enum class Position { ScreenCenter, Designed };

    TForm(QWidget* owner, const QString& caption, Border border, Position position);

    // Shows the window modeless; a window already showing is only brought to
    // the front and activated, or mapped afresh where only that brings it
    // back (see NormalState).
    void showOrRaise();

    void setVisible(bool visible) override;

protected:
    // The controls of a window the player may never open are made when it is
    // first shown, not at start: a window that overrides this builds them
    // here (its handlers run only while it shows).
    virtual void buildControls() {}
    void setClientSize(int width, int height);
    // For Position::Designed: where the whole window, frame included, stands.
    void setDesignedFrame(const QRect& frame);
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void placeByFrame();
    void centreFrame();

    Border border_;
    NormalState* normalState_;
    bool controlsBuilt_ = false;
    Position position_;
    QRect designedFrame_;
    bool placed_ = false;
    QMargins placedWithMargins_;  // the frame's, when last placed by it
    FocusAfterBox focusBack_;     // to the owner, as the window hides while active
};
