#pragma once

#include <QDialog>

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
    // the front and activated.
    void showOrRaise();

protected:
    void setClientSize(int width, int height);
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void centreFrame();

    Border border_;
    Position position_;
    bool placed_ = false;
    bool placedWithFrame_ = false;
};
