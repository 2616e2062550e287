#include "Opis.h"

#include "platform/controls/LayoutHelpers.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>

TOpisForm* OpisForm = nullptr;

namespace {
// The rules, line by line; the spaces at the ends of the lines are part of
// the text as written.
const QStringList opisGry = {
    QStringLiteral("Opis gry:"),
    QString(),
    QStringLiteral("     Gra polega na zbieraniu w ograniczonym czasie "),
    QStringLiteral("mrugających gwiazdek.  Gracz posługując się strzałkami "),
    QStringLiteral("klawiatury,  przemieszcza swój pojazd po \"niebie\" i  zbiera "),
    QStringLiteral("je do worka .  Gdy oba worki zostaną napełnione, usłyszy "),
    QStringLiteral("oklaski i otrzyma gratulacje.   Wymagana ilość gwiazdek "),
    QStringLiteral("zależna jest od wybranego stopnia trudności, wyboru "),
    QStringLiteral("dokonuje się w menu Opcje.  Czas pozostający do końca "),
    QStringLiteral("gry, przedstawiony jest graficznie.  Aby go przedłużyć, "),
    QStringLiteral("wystarczy najechać swoim  \"pojazdem\"  na śmiejącą się "),
    QStringLiteral("\"buźkę\".  "),
    QStringLiteral("     W menu \"Opcje\" można określić prędkość gry, stopień "),
    QStringLiteral("trudności i wygląd.  "),
    QStringLiteral("    \"Start\" rozpoczyna grę od nowa."),
};

// The text only to be read: it takes no focus, scrolls and selects nothing,
// and is drawn in the normal colours although disabled.
QPlainTextEdit* makeReadOnlyText(QWidget* parent) {
    auto* memo = new QPlainTextEdit(parent);
    memo->setReadOnly(true);
    memo->setEnabled(false);
    memo->setFocusPolicy(Qt::NoFocus);
    memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette colours = memo->palette();
    for (const QPalette::ColorRole role : {QPalette::Text, QPalette::Base})
        colours.setColor(QPalette::Disabled, role, colours.color(QPalette::Active, role));
    memo->setPalette(colours);
    return memo;
}
}  // namespace

TOpisForm::TOpisForm(QWidget* owner)
    : TForm(owner, QStringLiteral("Opis"), Border::FixedDialog, Position::ScreenCenter) {
    setClientSize(464, 387);
}

void TOpisForm::buildControls() {
    setFont(fontOfPixelHeight(11));

    Bevel1 = makeBevel(this, QRect(8, 8, 449, 337), QFrame::Sunken);
    Memo1 = makeReadOnlyText(this);
    Memo1->setGeometry(16, 16, 433, 321);
    // Each line of the text is a line of the memo: a slightly narrower face
    // keeps the longest ones from wrapping.
    QFont textFont = fontOfPixelHeight(16);
    textFont.setStretch(QFont::SemiCondensed);
    Memo1->setFont(textFont);
    Memo1->document()->setDocumentMargin(2);
    Memo1->setPlainText(opisGry.join(QLatin1Char('\n')));

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setGeometry(167, 356, 122, 25);
    OKBtn->setDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, &TOpisForm::OKBtnClick);
}

void TOpisForm::showEvent(QShowEvent* event) {
    TForm::showEvent(event);
    OKBtn->setFocus();
}

void TOpisForm::OKBtnClick() {
    hide();
}
