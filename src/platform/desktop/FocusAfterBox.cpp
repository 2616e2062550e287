#include "FocusAfterBox.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace {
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

void FocusAfterBox::closedOver(QWidget* owner) {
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
