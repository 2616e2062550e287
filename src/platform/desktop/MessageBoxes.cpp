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

bool isPlayersInput(const QEvent& event) {
    switch (event.type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::NonClientAreaMouseButtonPress:
            return event.spontaneous();
        default:
            return false;
    }
}
}  // namespace

void FocusAfterBox::boxClosed(QWidget* owner) {
    end();
    // Under a box still open, the focus is that box's.
    if (!owner || !owner->isVisible() || QApplication::activeModalWidget())
        return;
    owner_ = owner;
    qApp->installEventFilter(this);
    // Connected after the windows' own watchers, so that they see the change
    // while the rule still holds.
    watch_ =
        connect(qApp, &QGuiApplication::focusWindowChanged, this, &FocusAfterBox::focusChanged);
}

void FocusAfterBox::focusChanged(QWindow* window) {
    if (!window)
        return;  // the focus leaving the box; where it goes comes next
    const QPointer<QWidget> owner = owner_;
    end();
    if (owner && owner->isVisible() && owner->windowHandle() != window)
        owner->activateWindow();
}

bool FocusAfterBox::eventFilter(QObject*, QEvent* event) {
    if (isPlayersInput(*event))
        end();
    return false;
}

void FocusAfterBox::end() {
    owner_.clear();
    disconnect(watch_);
    qApp->removeEventFilter(this);
}

namespace {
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
