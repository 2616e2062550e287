#include "RadioGroup.h"

#include <QButtonGroup>
#include <QEvent>
#include <QFontMetrics>
#include <QRadioButton>

namespace {
// An item answers a click anywhere on its row, not only on its caption.
class GroupButton : public QRadioButton {
public:
    using QRadioButton::QRadioButton;

protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};
}  // namespace

TRadioGroup::TRadioGroup(const QString& caption, const QStringList& items, QWidget* parent)
    : QGroupBox(caption, parent), group_(new QButtonGroup(this)) {
    for (const QString& text : items) {
        auto* button = new GroupButton(text, this);
        group_->addButton(button, count());
        buttons_ << button;
    }
    // A click on an item, and an arrow key that moves to the next one, both
    // arrive as a click of the item.
    connect(group_, &QButtonGroup::idClicked, this, &TRadioGroup::clicked);
    arrangeButtons();
}

int TRadioGroup::itemIndex() const {
    return group_->checkedId();
}

void TRadioGroup::setItemIndex(int index) {
    if (QRadioButton* button = item(index)) {
        button->setChecked(true);
        return;
    }
    // No item chosen: an exclusive group keeps one checked unless told not to.
    group_->setExclusive(false);
    for (QRadioButton* button : buttons_)
        button->setChecked(false);
    group_->setExclusive(true);
}

void TRadioGroup::resizeEvent(QResizeEvent* event) {
    QGroupBox::resizeEvent(event);
    arrangeButtons();
}

void TRadioGroup::changeEvent(QEvent* event) {
    QGroupBox::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        arrangeButtons();
}

void TRadioGroup::arrangeButtons() {
    // One column: the room below a caption line's height is cut into equal
    // rows, the remainder split above and below them.
    if (buttons_.isEmpty())
        return;
    const int textHeight = QFontMetrics(font()).height();
    const int room = height() - textHeight - 5;
    const int rowHeight = room / count();
    const int topMargin = textHeight + 1 + (room % count()) / 2;
    for (int i = 0; i < count(); ++i)
        buttons_[i]->setGeometry(8, topMargin + i * rowHeight, width() - 10, rowHeight);
}
