// The mirrored face ("Spiegeln"): the flip against Qt's own, the paint box's picture against
// the plain one flipped, and presses on a mirrored face reported where they hit the face.
#include "ui/face_mirror.h"
#include "ui/face_paint_box.h"
#include "ui/instrument_face.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

namespace rovan {
namespace {

struct Mode {
    FaceMirror mirror;
    bool horizontal; // as QImage::mirrored() takes it
    bool vertical;
    const char* name;
};
const std::vector<Mode> kMirrored = {
    {FaceMirror::LeftRight, true, false, "left-right"},
    {FaceMirror::TopBottom, false, true, "top-bottom"},
};

// A face with something different in every quarter: fixed letters, needle to the lower
// right, the speed-limit bar and sign, clock hands.
const QImage& drawnFace() {
    static InstrumentFace face;
    static bool drawn = false;
    if (!drawn) {
        NavState nav;
        nav.speedKmh = 117;
        nav.courseDeg = 120;
        nav.altitudeM = 431.5;
        nav.positionKey = "475025-110917";
        FaceInputs inputs;
        inputs.compassRotating = false;
        inputs.tempoOn = true;
        inputs.tempoLimit = 100;
        inputs.clock = ClockTime{14, 37, 0};
        face.RedrawInstrument(nav, inputs);
        face.RedrawInstrument(nav, inputs);
        drawn = true;
    }
    return face.image();
}

TEST(FaceMirror, StoredValuesAndOthers) {
    EXPECT_EQ(faceMirror(0), FaceMirror::None);
    EXPECT_EQ(faceMirror(1), FaceMirror::LeftRight);
    EXPECT_EQ(faceMirror(2), FaceMirror::TopBottom);
    for (const int other : {-1, 3, 12})
        EXPECT_EQ(faceMirror(other), FaceMirror::None) << other;
}

TEST(FaceMirror, FlipsAsQtDoesAndKeepsItsMemory) {
    const QImage& face = drawnFace();
    ASSERT_NE(face, face.mirrored(true, false)) << "the test face is not symmetric";
    ASSERT_NE(face, face.mirrored(false, true));
    for (const Mode& m : kMirrored) {
        SCOPED_TRACE(m.name);
        QImage target;
        mirrorImage(face, m.mirror, target);
        EXPECT_EQ(target, face.mirrored(m.horizontal, m.vertical));
        EXPECT_EQ(target.format(), face.format());
        const uchar* memory = target.constBits();
        mirrorImage(face, m.mirror, target);
        EXPECT_EQ(target.constBits(), memory) << "the second flip reuses the first's memory";
        EXPECT_EQ(target, face.mirrored(m.horizontal, m.vertical));
    }
    QImage copy;
    mirrorImage(face, FaceMirror::None, copy);
    EXPECT_EQ(copy, face);
    // An odd size and another format: still Qt's flip.
    const QImage odd = face.copy(3, 5, 101, 77).convertToFormat(QImage::Format_RGB888);
    QImage flipped;
    mirrorImage(odd, FaceMirror::LeftRight, flipped);
    EXPECT_EQ(flipped, odd.mirrored(true, false));
}

TEST(FaceMirror, PointsMapBackThroughTheMirror) {
    const QSize size(180, 180);
    struct Case {
        FaceMirror mirror;
        QPoint shown;
        QPoint face;
    };
    const std::vector<Case> cases = {
        {FaceMirror::None, {20, 30}, {20, 30}},        {FaceMirror::LeftRight, {20, 30}, {159, 30}},
        {FaceMirror::LeftRight, {0, 179}, {179, 179}}, {FaceMirror::TopBottom, {20, 30}, {20, 149}},
        {FaceMirror::TopBottom, {179, 0}, {179, 179}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(unmirroredPoint(c.shown, c.mirror, size), c.face)
            << int(c.mirror) << " " << c.shown.x() << "," << c.shown.y();
        EXPECT_EQ(unmirroredPoint(c.face, c.mirror, size), c.shown) << "its own inverse";
    }
}

class MirroredPaintBox : public ::testing::Test {
protected:
    void SetUp() override {
        box.resize(InstrumentFace::kSize, InstrumentFace::kSize);
        box.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
        box.showImage(&drawnFace());
    }
    QImage shown() { return box.grab().toImage(); }

    FacePaintBox box;
};

// What is on the screen, grabbed: the mirrored face equals the plain one flipped, pixel for
// pixel, at once when the mirror is chosen and after the next redraw.
TEST_F(MirroredPaintBox, ShowsThePlainFaceFlipped) {
    const QImage plain = shown();
    for (const Mode& m : kMirrored) {
        SCOPED_TRACE(m.name);
        box.setMirror(m.mirror);
        EXPECT_EQ(shown(), plain.mirrored(m.horizontal, m.vertical)) << "at once";
        box.showImage(&drawnFace());
        EXPECT_EQ(shown(), plain.mirrored(m.horizontal, m.vertical)) << "after a redraw";
    }
    box.setMirror(FaceMirror::None);
    EXPECT_EQ(shown(), plain);
}

// A redraw into the same image is shown flipped once it is handed over again.
TEST_F(MirroredPaintBox, ARedrawIsFlippedWhenItIsShown) {
    QImage image = drawnFace();
    box.showImage(&image);
    box.setMirror(FaceMirror::TopBottom);
    image.fill(Qt::red);
    image.setPixel(3, 0, qRgb(0, 0, 255));
    box.showImage(&image);
    const QImage grabbed = shown();
    EXPECT_EQ(grabbed.pixel(3, 179), qRgb(0, 0, 255));
    EXPECT_EQ(grabbed.pixel(3, 0), qRgb(255, 0, 0));
}

// Presses keep their buttons and double clicks, and say where they hit the face itself.
TEST_F(MirroredPaintBox, PressesAreMappedBackThroughTheMirror) {
    QSignalSpy presses(&box, &FacePaintBox::pressed);
    const QPoint at(20, 30);
    struct Case {
        FaceMirror mirror;
        QPoint face;
    };
    for (const Case& c : {Case{FaceMirror::None, {20, 30}}, Case{FaceMirror::LeftRight, {159, 30}},
                          Case{FaceMirror::TopBottom, {20, 149}}}) {
        SCOPED_TRACE(int(c.mirror));
        box.setMirror(c.mirror);
        presses.clear();
        QTest::mouseClick(&box, Qt::RightButton, {}, at);
        QTest::mouseDClick(&box, Qt::LeftButton, {}, at);
        ASSERT_GE(presses.size(), 2);
        // (Qt's test clicks may leave the left button counted as held after a double click.)
        EXPECT_TRUE(presses.first().at(0).value<Qt::MouseButtons>().testFlag(Qt::RightButton));
        EXPECT_FALSE(presses.first().at(1).toBool());
        EXPECT_TRUE(presses.last().at(0).value<Qt::MouseButtons>().testFlag(Qt::LeftButton));
        EXPECT_TRUE(presses.last().at(1).toBool()) << "the second press of a double click";
        for (const QList<QVariant>& press : presses)
            EXPECT_EQ(press.at(2).toPoint(), c.face);
    }
}

} // namespace
} // namespace rovan
