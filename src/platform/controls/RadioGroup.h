#pragma once

#include <QGroupBox>
#include <QList>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

// A framed group of radio buttons, one of which is the chosen item. The
// buttons share the space below the caption evenly, one above the other.
class TRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    TRadioGroup(const QString& caption, const QStringList& items, QWidget* parent);

    int itemIndex() const;
    void setItemIndex(int index);
    QRadioButton* item(int index) const { return buttons_.value(index); }
    int count() const { return static_cast<int>(buttons_.size()); }

signals:
    // An item was chosen by the user: clicked, or reached with the arrow keys.
    void clicked();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void arrangeButtons();

    QButtonGroup* group_;
    QList<QRadioButton*> buttons_;
};
