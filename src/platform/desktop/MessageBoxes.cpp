#include "MessageBoxes.h"

#include "NormalState.h"

#include <QMessageBox>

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
}  // namespace

void QtMessageBoxes::show(QWidget* owner, const QString& text, const QString& caption, Icon icon) {
    QMessageBox box(qtIcon(icon), caption, text, QMessageBox::Ok, owner);
    box.setWindowModality(Qt::ApplicationModal);
    new NormalState(box);
    // A box still showing when exec() returns was remapped, not answered.
    do
        box.exec();
    while (box.isVisible());
}
