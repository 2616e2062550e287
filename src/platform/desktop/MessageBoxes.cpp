#include "MessageBoxes.h"

#include "NormalState.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QWindow>

namespace {
QMessageBox::Icon qtIcon(MessageBoxes::Icon icon) {
    switch (icon) {
        case MessageBoxes::Icon::Information:
            return QMessageBox::Information;
        case MessageBoxes::Icon::Warning:
            return QMessageBox::Warning;
        case MessageBoxes::Icon::Stop:
            break;
    }
    return QMessageBox::Critical;
}

// A box that knows whether it held the focus as it began to close, before
// hiding itself took the focus away. Its button closes it without done().
class ClosingBox final : public QMessageBox {
public:
    ClosingBox(Icon icon, const QString& caption, const QString& text, QWidget* owner)
        : QMessageBox(icon, caption, text, QMessageBox::Ok, owner) {
        connect(this, &QMessageBox::buttonClicked, this, &ClosingBox::noteFocus);
    }
    bool heldFocus = false;

protected:
    void done(int result) override {
        noteFocus();
        QMessageBox::done(result);
    }

private:
    void noteFocus() { heldFocus = QGuiApplication::focusWindow() == windowHandle(); }
};
}  // namespace

void QtMessageBoxes::show(QWidget* owner, const QString& text, const QString& caption, Icon icon) {
    ClosingBox box(qtIcon(icon), caption, text, owner);
    box.setWindowModality(Qt::ApplicationModal);
    new NormalState(box);
    // Emitted once the box is hidden, before the loop runs again.
    QObject::connect(&box, &QDialog::finished, &box, [this, &box, owner] {
        if (box.heldFocus)
            closingWithFocus(owner);
    });
    execUntilClosed(box);
}
