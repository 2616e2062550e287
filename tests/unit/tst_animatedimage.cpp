// The animated pictures: a strip's frames in turn, drawn transparent, held
// while hidden; and on the board, the star's and the smiley's.
#include "Fixture.h"
#include "platform/controls/AnimatedImage.h"
#include "windows/Unit1.h"

#include <QTest>

namespace {
const QColor white(255, 255, 255);
const QColor blue(0, 0, 255);
const QColor red(255, 0, 0);
const QColor frameColours[3] = {QColor(200, 0, 0), QColor(0, 200, 0), QColor(200, 200, 0)};

// Three 4 x 4 frames of one colour each, but for a white bottom-left pixel
// and a white top-right one in every frame.
QImage stripOfThree() {
    QImage strip(12, 4, QImage::Format_RGB32);
    for (int frame = 0; frame < 3; ++frame)
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                const bool key = (x == 0 && y == 3) || (x == 3 && y == 0);
                strip.setPixelColor(frame * 4 + x, y, key ? white : frameColours[frame]);
            }
    return strip;
}

// A picture of the strip above a blue ground, as on a board.
class Stage {
public:
    explicit Stage(int interval) {
        ground.setAutoFillBackground(true);
        QPalette palette;
        palette.setColor(QPalette::Window, blue);
        ground.setPalette(palette);
        ground.resize(40, 40);
        picture.setGeometry(10, 10, 8, 8);  // each frame drawn twice its size
        picture.setStrip(stripOfThree(), 3);
        picture.setInterval(interval);
        QObject::connect(&picture, &TAnimatedImage::areaRepainted, [this] {
            if (frames.isEmpty() || frames.last() != picture.glyphNum())
                frames << picture.glyphNum();
        });
    }

    bool show() {
        ground.show();
        return QTest::qWaitForWindowExposed(&ground);
    }

    // What shows at x, y of the picture.
    QColor pixel(int x, int y) { return ground.grab().toImage().pixelColor(10 + x, 10 + y); }

    QWidget ground;
    TAnimatedImage picture{&ground};
    QList<int> frames;  // each frame shown, in turn
};

QPoint middleOf(const QWidget* picture) {
    return picture->geometry().center();
}
}  // namespace

class AnimatedImageTest : public QObject {
    Q_OBJECT
private slots:
    void starAndSmileyAreSetUp();
    void framesFollowInTurnAndWrap();
    void whiteIsLeftTransparentAndFramesAreStretched();
    void hiddenPictureHoldsItsFrame();
    void trailIsWipedWhereTheStarChangesItsFrame();
    void trailIsWipedWhereTheSmileyMoves();
};

void AnimatedImageTest::starAndSmileyAreSetUp() {
    WindowSet windows;
    QCOMPARE(Form1->AnimatedImage1->frameCount(), 2);
    QCOMPARE(Form1->AnimatedImage1->interval(), 600);
    QCOMPARE(Form1->AnimatedImage1->glyphNum(), 1);  // starts on its second frame
    QVERIFY(Form1->AnimatedImage1->active());
    QCOMPARE(Form1->AnimatedImageGold->frameCount(), 3);
    QCOMPARE(Form1->AnimatedImageGold->interval(), 300);
    QCOMPARE(Form1->AnimatedImageGold->glyphNum(), 0);
    QVERIFY(Form1->AnimatedImageGold->active());
}

void AnimatedImageTest::framesFollowInTurnAndWrap() {
    Stage stage(10);
    QVERIFY(stage.show());
    QCOMPARE(stage.pixel(4, 4), frameColours[0]);
    stage.frames.clear();
    stage.picture.setActive(true);
    QTRY_VERIFY(stage.frames.size() >= 7);
    stage.picture.setActive(false);
    QCOMPARE(stage.frames.mid(0, 7), (QList<int>{1, 2, 0, 1, 2, 0, 1}));
    // The frame shown is the one counted.
    QCOMPARE(stage.pixel(4, 4), frameColours[stage.picture.glyphNum()]);
}

void AnimatedImageTest::whiteIsLeftTransparentAndFramesAreStretched() {
    Stage stage(10);
    stage.picture.setGlyphNum(2);
    QVERIFY(stage.show());
    // Frame pixel 0,3 is white: picture pixels 0..1, 6..7 show the ground.
    QCOMPARE(stage.pixel(0, 7), blue);
    QCOMPARE(stage.pixel(1, 6), blue);
    QCOMPARE(stage.pixel(7, 0), blue);
    QCOMPARE(stage.pixel(2, 6), frameColours[2]);
    QCOMPARE(stage.pixel(7, 7), frameColours[2]);
}

void AnimatedImageTest::hiddenPictureHoldsItsFrame() {
    Stage stage(10);
    QVERIFY(stage.show());
    stage.picture.setGlyphNum(1);
    stage.picture.setActive(true);
    stage.picture.hide();           // before its first interval is over
    stage.picture.setActive(true);  // made active again while hidden, too
    stage.frames.clear();
    QTest::qWait(100);  // ten intervals
    QCOMPARE(stage.picture.glyphNum(), 1);
    QVERIFY(stage.frames.isEmpty());

    stage.picture.show();
    QTRY_VERIFY(stage.frames.size() >= 2);
    QCOMPARE(stage.frames.mid(0, 2), (QList<int>{1, 2}));
}

void AnimatedImageTest::trailIsWipedWhereTheStarChangesItsFrame() {
    WindowSet windows;
    QVERIFY(windows.showMain());
    const QPoint star = middleOf(Form1->AnimatedImageGold);
    Form1->RysujPojazd(star.x() - 5, star.y() - 5, 5);
    Form1->RysujPojazd(100, 300, 5);  // away from the star
    QCOMPARE(windows.boardPixel(star.x(), star.y()), red);
    const int frame = Form1->AnimatedImageGold->glyphNum();
    QTRY_VERIFY(Form1->AnimatedImageGold->glyphNum() != frame);  // its own timer
    QVERIFY(windows.boardPixel(star.x(), star.y()) != red);
    QCOMPARE(windows.boardPixel(105, 305), red);
}

void AnimatedImageTest::trailIsWipedWhereTheSmileyMoves() {
    WindowSet windows;
    QVERIFY(windows.showMain());
    Form1->AnimatedImage1->setActive(false);  // no change of frame meanwhile
    const QPoint from = middleOf(Form1->AnimatedImage1);
    const QPoint to(400, 200);
    Form1->RysujPojazd(from.x() - 5, from.y() - 5, 5);
    Form1->RysujPojazd(to.x() - 5, to.y() - 5, 5);
    Form1->RysujPojazd(100, 300, 5);
    Form1->AnimatedImage1->move(to - QPoint(8, 8));
    QVERIFY(windows.boardPixel(from.x(), from.y()) != red);
    QVERIFY(windows.boardPixel(to.x(), to.y()) != red);
    QCOMPARE(windows.boardPixel(105, 305), red);
}

QTEST_MAIN(AnimatedImageTest)
#include "tst_animatedimage.moc"
