#include "About.h"

#include "Author.h"
#include "Rekl.h"
#include "platform/controls/BitBtn.h"
#include "platform/controls/Image.h"
#include "platform/controls/Label.h"
#include "platform/controls/LayoutHelpers.h"
#include "platform/controls/Panel.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/NormalState.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QUrl>

TAboutBox* AboutBox = nullptr;

namespace {
constexpr int leftPlace = 56;
constexpr int rightPlace = 184;

TLabel* makeLink(const QString& text, QWidget* parent, QPoint place, const QString& hint) {
    auto* link = new TLabel(text, parent);
    styleAsLink(link, QPalette::WindowText, hint);
    link->move(place);
    link->adjustSize();
    return link;
}
}  // namespace

TAboutBox::TAboutBox(QWidget* owner, Desktop& desktop)
    : TForm(owner, QStringLiteral("O programie"), Border::FixedDialogNoButtons,
            Position::ScreenCenter),
      desktop_(desktop) {
    setClientSize(327, 274);
}

void TAboutBox::buildControls() {
    setFont(fontOfPixelHeight(11));
    buildPanel();
    buildButtons();
}

void TAboutBox::buildPanel() {
    Panel1 = new TPanel(this, TPanel::Bevel::Lowered, TPanel::Bevel::Raised);
    Panel1->setGeometry(8, 8, 305, 218);

    ProgramIcon = new TImage(Panel1);
    ProgramIcon->setGeometry(8, 8, 153, 97);
    // Drawn from its SVG at build time, at this very size.
    ProgramIcon->setPicture(QImage(QStringLiteral(":/pictures/program.png"))
                                .convertToFormat(QImage::Format_ARGB32_Premultiplied));

    ProductName = makeLabel(QStringLiteral("Riv araruduvi"), Panel1, {168, 16});
    Label1 = makeLabel(QStringLiteral("Lumilap"), Panel1, {168, 32});
    Version = makeLabel(QStringLiteral("Version 1.1.2"), Panel1, {168, 48});
    Copyright = makeLabel(Author::noticeHeading, Panel1, {60, 123});
    Label3 = makeLabel(Author::notice, Panel1, {118, 124});

    Comments = new QLabel(Author::name, Panel1);
    Comments->setFont(fontOfPixelHeight(19));
    Comments->setWordWrap(true);
    Comments->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Comments->setGeometry(60, 139, 155, 24);

    Label4 = makeLabel(QStringLiteral("e-mail:"), Panel1, {60, 164});
    Label5 = makeLink(Author::mail, Panel1, {98, 165}, QStringLiteral("Napisz do mnie"));
    connect(Label5, &TLabel::clicked, this, &TAboutBox::Label5Click);
    Label6 = makeLink(
        Author::firstHost, Panel1, {60, 184},
        QStringLiteral("Odwiedź moją stronę w Internecie i pobierz inne programy freeware"));
    connect(Label6, &TLabel::clicked, this, &TAboutBox::Label6Click);
}

void TAboutBox::buildButtons() {
    // Created in the tab order: "Reklama", then OK. Neither is ever the box's
    // default (a dialog would otherwise make one so when shown): Enter
    // clicks whichever has the focus, see keyPressEvent.
    BitBtn1 =
        new TBitBtn(QStringLiteral("Reklama"), QStringLiteral(":/pictures/reklama_glif.png"), this);
    BitBtn1->setGeometry(leftPlace, 235, 83, 25);
    connect(BitBtn1, &QPushButton::clicked, this, &TAboutBox::BitBtn1Click);
    BitBtn2 = TBitBtn::ok(this);
    BitBtn2->setGeometry(rightPlace, 234, 83, 25);
    connect(BitBtn2, &QPushButton::clicked, this, &TAboutBox::BitBtn2Click);
    for (TBitBtn* button : {BitBtn1, BitBtn2})
        button->setAutoDefault(false);
}

void TAboutBox::showEvent(QShowEvent* event) {
    TForm::showEvent(event);
    BitBtn1->setFocus();
}

void TAboutBox::closeEvent(QCloseEvent* event) {
    // The box asks for no title-bar buttons, but a window manager may still
    // offer a way to close it (a close button, Alt+F4, a task bar's menu), and
    // Qt's Wayland plugin passes a compositor's close on as a close of the
    // window's own: its one way out stays "Reklama".
    if (!closingItself_) {
        event->ignore();
        return;
    }
    TForm::closeEvent(event);
}

void TAboutBox::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (auto* button = qobject_cast<QPushButton*>(focusWidget()); enter && button) {
        button->click();
        return;
    }
    TForm::keyPressEvent(event);
}

void TAboutBox::BitBtn1Click() {
    execUntilClosed(*FormReklama);
    closingItself_ = true;
    close();
    closingItself_ = false;
}

void TAboutBox::BitBtn2Click() {
    const bool okOnTheRight = BitBtn2->x() == rightPlace;
    BitBtn2->move(okOnTheRight ? leftPlace : rightPlace, BitBtn2->y());
    BitBtn1->move(okOnTheRight ? rightPlace : leftPlace, BitBtn1->y());
}

void TAboutBox::Label5Click() {
    desktop_.open(QUrl(QStringLiteral("mailto:") + Author::mail));
}

void TAboutBox::Label6Click() {
    desktop_.open(QUrl(QStringLiteral("http://") + Author::firstHost + Author::freewarePage));
}
