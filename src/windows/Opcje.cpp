#include "Opcje.h"

#include "Unit1.h"
#include "platform/controls/BitBtn.h"
#include "platform/controls/Image.h"
#include "platform/controls/LayoutHelpers.h"
#include "platform/controls/RadioGroup.h"
#include "platform/controls/Shape.h"

#include <QCheckBox>
#include <QLabel>
#include <QProxyStyle>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>

TOpcjeForm* OpcjeForm = nullptr;

namespace {
// Stars needed to win at each difficulty; another item leaves the goal as it is.
int goalOf(int difficulty, int current) {
    constexpr int goals[] = {20, 50, 100};
    return difficulty >= 0 && difficulty < 3 ? goals[difficulty] : current;
}

// Tabs as tight as the classic ones, so that the three captions fit side by
// side in the page control's width.
class TightTabs : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        if (metric == PM_TabBarTabHSpace)
            return 12;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

}  // namespace

TOpcjeForm::TOpcjeForm(QWidget* owner)
    : TForm(owner, QStringLiteral("Opcje"), Border::FixedDialog, Position::ScreenCenter) {
    setClientSize(406, 173);
    // The main window reads the vehicle's shape from the start; the rest of
    // the dialog is made when it is first shown, and this box moves onto
    // its page then.
    CheckBox1 = new QCheckBox(QStringLiteral("Twój pojazd  prostokątny"), this);
}

void TOpcjeForm::buildControls() {
    setFont(fontOfPixelHeight(11));
    Bevel1 = makeBevel(this, QRect(296, 32, 97, 41), QFrame::Sunken);
    PageControl1 = new QTabWidget(this);
    PageControl1->setGeometry(8, 8, 273, 153);
    PageControl1->setFont(fontOfPixelHeight(13));
    auto* tabStyle = new TightTabs;
    tabStyle->setParent(PageControl1);
    PageControl1->tabBar()->setStyle(tabStyle);
    buildDifficultyPage();
    buildLookPage();
    buildSpeedPage();
    PageControl1->setCurrentWidget(TabSheet1);

    BitBtn1 = TBitBtn::ok(this);
    BitBtn1->setGeometry(304, 40, 83, 25);
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &TOpcjeForm::BitBtn1Click);
}

void TOpcjeForm::buildDifficultyPage() {
    TabSheet1 = new QWidget;
    PageControl1->addTab(TabSheet1, QStringLiteral("Poziom trudności"));
    RadioGroup1 = new TRadioGroup(
        QString(), {QStringLiteral("Łatwy"), QStringLiteral("Średni"), QStringLiteral("Trudny")},
        TabSheet1);
    RadioGroup1->setFont(fontOfPixelHeight(16));
    RadioGroup1->setGeometry(10, 4, 89, 105);
    RadioGroup1->setItemIndex(0);
    RadioGroup1->setToolTip(QStringLiteral("Zaznacz stopień trudności"));
    connect(RadioGroup1, &TRadioGroup::clicked, this, &TOpcjeForm::RadioGroup1Click);

    // "2 x" [sack] "= 20": two sacks make the goal.
    Label2 = makeLabel(QStringLiteral("2 x"), TabSheet1, {120, 72}, 23);
    Image1 = new TImage(TabSheet1, TImage::Fit::AutoSize);
    Image1->setGeometry(160, 56, 32, 43);
    Image1->setPicture(QImage(QStringLiteral(":/pictures/worek.png")));
    Label1 = makeLabel(QStringLiteral("= 20"), TabSheet1, {200, 72}, 23);
}

void TOpcjeForm::buildLookPage() {
    TabSheet2 = new QWidget;
    PageControl1->addTab(TabSheet2, QStringLiteral("Wygląd"));
    CheckBox1->setParent(TabSheet2);
    CheckBox1->setFont(fontOfPixelHeight(13));
    // Wide enough for its whole caption in whatever font the system gives.
    CheckBox1->setGeometry(17, 25, std::max(177, CheckBox1->sizeHint().width()), 17);
    CheckBox1->setToolTip(QStringLiteral("Zmień kształt swojego pojazdu"));
    connect(CheckBox1, &QCheckBox::toggled, this, &TOpcjeForm::CheckBox1Click);

    Shape2 = new TShape(TabSheet2, TShape::Kind::Circle, Qt::red);
    Shape2->setGeometry(128, 70, 10, 10);
}

void TOpcjeForm::buildSpeedPage() {
    TabSheet3 = new QWidget;
    PageControl1->addTab(TabSheet3, QStringLiteral("Prędkość"));
    RadioGroup3 =
        new TRadioGroup(QStringLiteral("Twój pojazd"),
                        {QStringLiteral("Normalna prędkość"), QStringLiteral("Turbo")}, TabSheet3);
    RadioGroup3->setFont(fontOfPixelHeight(16));
    RadioGroup3->setGeometry(16, 16, 185, 81);
    RadioGroup3->setItemIndex(0);
    RadioGroup3->setToolTip(QStringLiteral("Zaznacz prędkość swojego pojazdu"));
    connect(RadioGroup3, &TRadioGroup::clicked, this, &TOpcjeForm::RadioGroup3Click);

    // Two circles a step apart: the preview of the speed.
    Shape3 = new TShape(TabSheet3, TShape::Kind::Circle, Qt::red);
    Shape3->setGeometry(208, 48, 15, 15);
    Shape4 = new TShape(TabSheet3, TShape::Kind::Circle, Qt::red);
    Shape4->setGeometry(224, 48, 15, 15);
}

void TOpcjeForm::RadioGroup1Click() {
    Wymagane = goalOf(RadioGroup1->itemIndex(), Wymagane);
    Label1->setText(QStringLiteral("= ") + QString::number(Wymagane));
    Label1->adjustSize();
}

void TOpcjeForm::CheckBox1Click() {
    Shape2->setKind(CheckBox1->isChecked() ? TShape::Kind::Square : TShape::Kind::Circle);
}

void TOpcjeForm::RadioGroup3Click() {
    if (RadioGroup3->itemIndex() == 0) {
        Krok = 10;
        Shape4->move(224, 48);
        Shape3->move(Shape3->x(), 48);
    } else {
        Krok = 15;
        Shape4->move(240, 72);
        Shape3->move(Shape3->x(), 72);
    }
}

void TOpcjeForm::BitBtn1Click() {
    Wymagane = goalOf(RadioGroup1->itemIndex(), Wymagane);
    hide();
}
