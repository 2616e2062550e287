#include "Form.h"

#include "platform/desktop/NormalState.h"
#include "platform/desktop/WorkArea.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QWindow>

namespace {
Qt::WindowFlags flagsFor(TForm::Border border) {
    const Qt::WindowFlags dialog = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    switch (border) {
        case TForm::Border::FixedDialog:
            return dialog | Qt::WindowCloseButtonHint;
        case TForm::Border::FixedDialogNoButtons:
            return dialog;
        case TForm::Border::Sizeable:
            break;
    }
    return Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
           Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;
}
}  // namespace

TForm::TForm(QWidget* owner, const QString& caption, Border border, Position position)
    : QDialog(owner, flagsFor(border)),
      border_(border),
      normalState_(new NormalState(*this)),
      position_(position) {
    setWindowTitle(caption);
    setSizeGripEnabled(false);
}

void TForm::setClientSize(int width, int height) {
    if (border_ == Border::Sizeable)
        resize(width, height);
    else
        setFixedSize(width, height);
}

void TForm::setVisible(bool visible) {
    if (visible && !controlsBuilt_) {
        controlsBuilt_ = true;
        buildControls();
    }
    QDialog::setVisible(visible);
}

void TForm::showOrRaise() {
    if (normalState_->remapToShow())
        normalState_->remap();
    show();
    raise();
    activateWindow();
}

void TForm::showEvent(QShowEvent* event) {
    if (!placed_ && position_ == Position::ScreenCenter)
        centreFrame();
    placed_ = true;
    QDialog::showEvent(event);
    // A window manager that frames the window where it stands (kwin) tells
    // the frame's size by a property, with no move: the first expose comes
    // after it.
    windowHandle()->installEventFilter(this);
}

bool TForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == windowHandle() && event->type() == QEvent::Expose)
        placeByFrame();
    return QDialog::eventFilter(watched, event);
}

void TForm::setDesignedFrame(const QRect& frame) {
    designedFrame_ = frame;
    move(frame.topLeft());
}

bool TForm::event(QEvent* event) {
    const bool result = QDialog::event(event);
    switch (event->type()) {
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::WindowActivate:
            placeByFrame();
            break;
        default:
            break;
    }
    return result;
}

void TForm::placeByFrame() {
    // The window is placed by the whole of it, frame included; the frame is
    // known only once the window manager has framed the window, and until
    // then the frame is the window itself.
    if (!isVisible() || !windowHandle())
        return;
    const QMargins margins = frameMarginsOf(windowHandle());
    if (margins.isNull() || margins == placedWithMargins_)
        return;
    placedWithMargins_ = margins;
    if (position_ == Position::ScreenCenter)
        centreFrame();
    else if (designedFrame_.isValid())
        fitFrame(*this, designedFrame_);
}

void TForm::centreFrame() {
    if (!screen())
        return;
    // From the margins known now: the widget's own frame geometry may not
    // have caught up with them yet.
    QRect frame = geometry().marginsAdded(frameMarginsOf(windowHandle()));
    frame.moveCenter(screen()->geometry().center());
    fitFrame(*this, frame);
}

void TForm::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    // Hiding the active window leaves the program without one.
    QWidget* owner = parentWidget();
    const QWidget* active = QApplication::activeWindow();
    if (owner && owner->isVisible() && (active == nullptr || !active->isVisible())) {
        owner->activateWindow();
        focusBack_.closedOver(owner);
    }
}

void TForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
