// The main window's layout: the board, the bottom panel and the menus at
// their designed places, and the timers of the rules.
#include "Unit1.h"

#include "platform/Services.h"
#include "platform/controls/AccessKeys.h"
#include "platform/controls/AnimatedImage.h"
#include "platform/controls/Image.h"
#include "platform/controls/Label.h"
#include "platform/controls/LayoutHelpers.h"
#include "platform/controls/PaintBox.h"
#include "platform/controls/ProgressBar.h"
#include "platform/desktop/WorkArea.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

namespace {
// The board as designed; the rules keep to it however large the window grows.
constexpr QSize designedBoard(639, 384);
constexpr int panelHeight = 59;

QImage picture(const char* name) {
    return QImage(QStringLiteral(":/pictures/") + QLatin1String(name));
}
}  // namespace

TForm1::TForm1(const Services& services)
    : QMainWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowCloseButtonHint),
      MediaPlayer1(services.sound),
      random_(services.random),
      boxes_(services.boxes) {
    setWindowTitle(QStringLiteral("Lumilap"));
    setFont(fontOfPixelHeight(11));
    setFocusPolicy(Qt::StrongFocus);

    auto* client = new QWidget(this);
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    board_ = new QWidget(client);
    board_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    Panel1 = new QFrame(client);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setFixedHeight(panelHeight);
    layout->addWidget(board_);
    layout->addWidget(Panel1);
    setCentralWidget(client);

    buildBoard(board_);
    buildPanel();
    buildMenus();

    // Precise timers keep their interval on average; coarse ones may run up
    // to 5 % late and drift, which lengthens every round.
    Timer1 = new QTimer(this);
    Timer1->setTimerType(Qt::PreciseTimer);
    Timer1->setInterval(600);
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    Timer2 = new QTimer(this);
    Timer2->setTimerType(Qt::PreciseTimer);
    Timer2->setInterval(6000);
    connect(Timer2, &QTimer::timeout, this, &TForm1::Timer2Timer);
    Timer1->start();
    Timer2->start();

    // Created at its designed size: some window managers maximise a window
    // that is mapped as large as the work area (xfwm4 does so even when the
    // frame it announced beforehand, _NET_REQUEST_FRAME_EXTENTS, was taken
    // off). It is fitted once shown, at its first expose.
    resize(designedBoard.width(),
           menuBar()->sizeHint().height() + designedBoard.height() + panelHeight);
    // Where the compositor keeps the work area to itself, only it can fit the
    // window to what its panels leave free.
    if (!desktopHasWorkArea())
        setWindowState(Qt::WindowMaximized);
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &TForm1::focusWindowChanged);
    FormCreate();
}

void TForm1::buildBoard(QWidget* board) {
    const QRect whole(QPoint(0, 0), designedBoard);
    ImageNoc = new TImage(board);
    ImageNoc->setGeometry(whole);
    ImageNoc->hide();
    // Stored with a colour table, which decodes quickly; stretched over the
    // board from 32-bit pixels, which Qt scales without converting first.
    ImageNoc->setPicture(picture("nocne_niebo.png").convertToFormat(QImage::Format_RGB32));

    Image1 = new TImage(board);
    Image1->setGeometry(whole);

    AnimatedImage1 = new TAnimatedImage(board);
    AnimatedImage1->setGeometry(459, 52, 17, 17);
    AnimatedImage1->setStrip(picture("buzka.png"), 2);
    AnimatedImage1->setInterval(600);
    AnimatedImage1->setGlyphNum(1);
    AnimatedImage1->setActive(true);

    AnimatedImageGold = new TAnimatedImage(board);
    AnimatedImageGold->setGeometry(330, 125, 17, 17);
    AnimatedImageGold->setStrip(picture("gwiazda.png"), 3);
    AnimatedImageGold->setInterval(300);
    AnimatedImageGold->setActive(true);

    PaintBox1 = new TPaintBox(board);
    PaintBox1->setGeometry(whole);
    PaintBox1->setToolTip(QStringLiteral("Poruszaj się strzałkami klawiatury"));

    // A repaint of the board beneath takes the vehicle and its trail with it.
    connect(Image1, &TImage::pictureSet, PaintBox1, &TPaintBox::wipeAll);
    for (TAnimatedImage* animated : {AnimatedImage1, AnimatedImageGold})
        connect(animated, &TAnimatedImage::areaRepainted, PaintBox1, &TPaintBox::wipe);
    board->installEventFilter(this);
    for (QWidget* control : board->findChildren<QWidget*>())
        control->setFocusPolicy(Qt::NoFocus);
}

void TForm1::buildPanel() {
    Label2 = makeLabel(QStringLiteral("Zebranych gwiazdek: "), Panel1, {384, 24}, 13);
    Label3 = makeLabel(QStringLiteral("0"), Panel1, {520, 16}, 19);
    Label3->setFixedWidth(32);
    Bevel1 = makeBevel(Panel1, QRect(8, 16, 65, 34), QFrame::Raised);
    Label1 = new TLabel(QStringLiteral("START"), Panel1);
    Label1->setFont(fontOfPixelHeight(16));
    Label1->setGeometry(16, 24, 54, 20);
    Label1->setToolTip(QStringLiteral("Zaczynamy od nowa"));
    connect(Label1, &TLabel::clicked, this, &TForm1::Label1Click);
    Label4 = makeLabel(QStringLiteral("Pozostało czasu:"), Panel1, {80, 32}, 11);

    const QImage sack = picture("worek.png");
    Image3 = new TImage(Panel1, TImage::Fit::AutoSize);
    Image3->move(552, 8);
    Image3->setPicture(sack);
    Image3->hide();
    Image4 = new TImage(Panel1, TImage::Fit::AutoSize);
    Image4->move(592, 8);
    Image4->setPicture(sack);
    Image4->hide();

    ProgressBar1 = new TProgressBar(Panel1);
    ProgressBar1->setGeometry(80, 16, 297, 9);
    ProgressBar1->setRange(0, 120);
    ProgressBar1->setPosition(0);
    for (QWidget* control : Panel1->findChildren<QWidget*>())
        control->setFocusPolicy(Qt::NoFocus);
}

void TForm1::buildMenus() {
    QMenuBar* MainMenu1 = menuBar();
    MainMenu1->setFocusPolicy(Qt::NoFocus);
    const QStringList titles =
        withAccessKeys({QStringLiteral("Plik"), QStringLiteral("&Opcje"), QStringLiteral("Pomoc")});

    Plik1 = MainMenu1->addMenu(titles[0]);
    Start1 = Plik1->addAction(QStringLiteral("&Start"), this, &TForm1::Label1Click);
    Plik1->addSeparator();
    Zakocz1 = Plik1->addAction(QStringLiteral("&Zakończ"), this, &TForm1::Zakocz1Click);

    const QStringList options = withAccessKeys(
        {QStringLiteral("&Poziom"), QStringLiteral("&Wygląd"), QStringLiteral("Prędkość")});
    Opcje1 = MainMenu1->addMenu(titles[1]);
    Poziom1 = Opcje1->addAction(options[0], this, &TForm1::Poziom1Click);
    Wygld1 = Opcje1->addAction(options[1], this, &TForm1::Wygld1Click);
    Prdko1 = Opcje1->addAction(options[2], this, &TForm1::Prdko1Click);

    const QStringList help =
        withAccessKeys({QStringLiteral("Pomoc"), QStringLiteral("O programie")});
    Pomoc1 = MainMenu1->addMenu(titles[2]);
    Pomoc2 = Pomoc1->addAction(help[0], this, &TForm1::Pomoc2Click);
    Oprogramie1 = Pomoc1->addAction(help[1], this, &TForm1::Oprogramie1Click);

    const QStringList popup =
        withAccessKeys({QStringLiteral("Start"), QStringLiteral("Stopeń trudności"),
                        QStringLiteral("Pomoc"), QStringLiteral("Zakończ")});
    PopupMenu1 = new QMenu(this);
    PopupMenu1->addAction(popup[0], this, &TForm1::Label1Click);
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(popup[1], this, &TForm1::Poziom1Click);
    PopupMenu1->addAction(popup[2], this, &TForm1::Pomoc2Click);
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(popup[3], this, &TForm1::Zakocz1Click);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == board_ && event->type() == QEvent::Resize) {
        Image1->setGeometry(board_->rect());
        PaintBox1->setGeometry(board_->rect());
    }
    if (watched == windowHandle() && event->type() == QEvent::Expose && fillWhenExposed_ &&
        windowHandle()->isExposed()) {
        fillWhenExposed_ = false;
        QMetaObject::invokeMethod(this, &TForm1::fillWorkArea, Qt::QueuedConnection);
        // After the first paint, which the expose brings.
        if (!soundPrepared_) {
            soundPrepared_ = true;
            QMetaObject::invokeMethod(
                this, [this] { MediaPlayer1.prepare(); }, Qt::QueuedConnection);
        }
    }
    return QMainWindow::eventFilter(watched, event);
}
