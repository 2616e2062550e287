/*
 * Builds the advert window in code and answers its three buttons. The constructor sets font and
 * sizes, then buildPanel() places the picture and the buttons on one panel. The JPEG is decoded in
 * event() on showing, so the layout relies on fixed picture sizes. One button closes the window;
 * the others pass a URL to the Desktop, which is held by reference and must outlive the window.
 */
#include "Rekl.h"

#include "Author.h"
#include "platform/controls/BitBtn.h"
#include "platform/controls/Image.h"
#include "platform/controls/LayoutHelpers.h"
#include "platform/controls/Panel.h"
#include "platform/desktop/Desktop.h"
#include "platform/files/JpegDecode.h"

#include <QEvent>
#include <QFile>
#include <QUrl>

// The constructor does not set this; TForm1::programFormOf() skips it while it is null.
TFormReklama* FormReklama = nullptr;

namespace {
// The window as designed, frame included, and its client inside the usual frame.
const QRect designedFrame(192, 107, 506, 322);
// Leaves 506 - 498 = 8 pixels of width and 322 - 288 = 34 of height for the frame.
constexpr QSize designedClient(498, 288);

QImage advertPicture() {
    QFile file(QStringLiteral(":/pictures/reklama.jpg"));
    // A null image keeps the test in event() true, so the next showing tries again.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return decodeJpeg(file.readAll());
}

QPushButton* makeLinkButton(const QString& caption, QWidget* parent, const QRect& place,
                            const QString& hint) {
    auto* button = new QPushButton(caption, parent);
    styleAsLink(button, QPalette::ButtonText, hint);
    button->setGeometry(place);
    return button;
}
}  // namespace

TFormReklama::TFormReklama(QWidget* owner, Desktop& desktop)
    : TForm(owner, QStringLiteral("Reklama"), Border::Sizeable, Position::Designed),
      desktop_(desktop) {
    setFont(fontOfPixelHeight(11));
    setClientSize(designedClient.width(), designedClient.height());
    setDesignedFrame(designedFrame);
    buildPanel();
}

void TFormReklama::buildPanel() {
    Panel1 = new TPanel(this, TPanel::Bevel::Lowered, TPanel::Bevel::None, 4);
    Panel1->move(8, 8);
    // Counted on both sides below: an inset of 5 would make the panel 482 by 277.
    const int inset = Panel1->frameWidth();
    Image1 = new TImage(Panel1, TImage::Fit::AutoSize);
    // The picture itself is decoded at the first showing (see event()).
    Image1->setGeometry(inset, inset, 472, 267);
    // The panel wraps the picture.
    Panel1->resize(Image1->width() + 2 * inset, Image1->height() + 2 * inset);

    // The buttons lie on the picture.
    BitBtn1 = TBitBtn::ok(Panel1);
    BitBtn1->setGeometry(24, 16, 75, 25);
    BitBtn1->setDefault(true);
    BitBtn1->setCursor(Qt::PointingHandCursor);
    connect(BitBtn1, &QPushButton::clicked, this, &TFormReklama::BitBtn1Click);
    // Created after Image1 under the same parent, so Qt stacks it above the picture.
    Button1 = makeLinkButton(QStringLiteral("e-mail"), Panel1, QRect(408, 239, 57, 20),
                             QStringLiteral("napisz do mnie"));
    connect(Button1, &QPushButton::clicked, this, &TFormReklama::Button1Click);
    Button2 = makeLinkButton(Author::secondHost, Panel1, QRect(248, 239, 147, 20),
                             QStringLiteral("Odwiedź moją stronę w internecie"));
    connect(Button2, &QPushButton::clicked, this, &TFormReklama::Button2Click);
}

bool TFormReklama::event(QEvent* event) {
    // Most games never show the advert: its picture costs nothing until then.
    if (event->type() == QEvent::Show && Image1->picture().isNull())
        Image1->setPicture(advertPicture());
    // Passed on only after the picture is set, so the base class handles the showing with it in
    // place.
    return TForm::event(event);
}

void TFormReklama::BitBtn1Click() {
    close();
}

void TFormReklama::Button1Click() {
    desktop_.open(QUrl(QStringLiteral("mailto:") + Author::mail));
}

void TFormReklama::Button2Click() {
    // The same constant is the button's caption, so the scheme is added only here.
    desktop_.open(QUrl(QStringLiteral("http://") + Author::secondHost));
}
