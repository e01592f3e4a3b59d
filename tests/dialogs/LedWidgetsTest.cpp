// The lamp and the check box of the dialogs: lamps of every style painted into images with the on,
// off and ground colours where they belong, the blink timer, and the check box's button styles.
#include <QSignalSpy>
#include <QTest>

#include "dialogs/ALed.h"
#include "dialogs/addbtn95.h"

Q_DECLARE_METATYPE(TLEDStyle)

namespace {

const QRgb kWhite = qRgb(0xFF, 0xFF, 0xFF);
const QRgb kGrey = qRgb(0x80, 0x80, 0x80);
const QRgb kSilver = qRgb(0xC0, 0xC0, 0xC0);
const QRgb kLime = qRgb(0x00, 0xFF, 0x00);
const QRgb kBlack = qRgb(0x00, 0x00, 0x00);

QImage Paint(ThhALed& led)
{
    QImage image(led.size(), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    led.render(&image);
    return image;
}

int Count(const QImage& image, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == colour;
    return n;
}

QPoint Centre(const QImage& image) { return {image.width() / 2, image.height() / 2}; }

}  // namespace

class LedWidgetsTest : public QObject {
    Q_OBJECT
private slots:
    void paintsEachStyle_data()
    {
        QTest::addColumn<TLEDStyle>("style");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("bordered");
        const struct {
            const char* name;
            TLEDStyle style;
            QSize size;
        } styles[] = {
            {"LEDSmall", TLEDStyle::LEDSmall, {16, 16}},         {"LEDLarge", TLEDStyle::LEDLarge, {22, 22}},
            {"LEDSqSmall", TLEDStyle::LEDSqSmall, {16, 16}},     {"LEDSqLarge", TLEDStyle::LEDSqLarge, {22, 22}},
            {"LEDVertical", TLEDStyle::LEDVertical, {16, 22}},   {"LEDHorizontal", TLEDStyle::LEDHorizontal, {22, 16}},
        };
        for (const auto& s : styles)
            for (const bool bordered : {true, false})
                QTest::addRow("%s/%s", s.name, bordered ? "framed" : "borderless") << s.style << s.size << bordered;
    }

    // On colour over the whole body from the centre, off colour likewise, the outline kept; a framed
    // lamp keeps its white and grey frame and silver ground, a borderless one has the border colour
    // wherever the ground was.
    void paintsEachStyle()
    {
        QFETCH(TLEDStyle, style);
        QFETCH(QSize, size);
        QFETCH(bool, bordered);
        const QRgb on = qRgb(0xFF, 0x00, 0x00), off = qRgb(0x00, 0x00, 0xFF), border = qRgb(0x12, 0x34, 0x56);
        ThhALed led;
        led.SetLEDStyle(style);
        led.SetBordered(bordered);
        led.SetTrueColor(on);
        led.SetFalseColor(off);
        led.SetBorderColor(border);
        QCOMPARE(led.size(), size);
        QCOMPARE(led.sizeHint(), size);

        const QImage offImage = Paint(led);
        led.SetValue(true);
        const QImage onImage = Paint(led);
        QCOMPARE(onImage.pixel(Centre(onImage)), on);
        QCOMPARE(offImage.pixel(Centre(offImage)), off);
        for (const QImage& image : {onImage, offImage}) {
            QCOMPARE(Count(image, kLime), 0);   // the body is one area, all of it recoloured
            QVERIFY(Count(image, kBlack) > 0);  // the outline stays
            const int w = image.width(), h = image.height();
            if (bordered) {
                QCOMPARE(image.pixel(0, 0), kWhite);
                QCOMPARE(image.pixel(w / 2, 0), kWhite);
                QCOMPARE(image.pixel(0, h / 2), kWhite);
                QCOMPARE(image.pixel(w - 1, h - 1), kGrey);
                QCOMPARE(image.pixel(w / 2, h - 1), kGrey);
                QCOMPARE(image.pixel(w - 1, h / 2), kGrey);
                QCOMPARE(image.pixel(1, 1), kSilver);
                QCOMPARE(Count(image, border), 0);
            } else {
                for (const QPoint corner : {QPoint(0, 0), QPoint(w - 1, 0), QPoint(0, h - 1), QPoint(w - 1, h - 1)})
                    QCOMPARE(image.pixel(corner), border);
                QCOMPARE(Count(image, kSilver), 0);
            }
        }
        // The body takes most of the middle: the same pixels change between on and off.
        int body = 0;
        for (int y = 0; y < onImage.height(); ++y)
            for (int x = 0; x < onImage.width(); ++x)
                if (onImage.pixel(x, y) == on) {
                    QCOMPARE(offImage.pixel(x, y), off);
                    ++body;
                }
        QVERIFY(body >= size.width() * size.height() / 5);
    }

    void defaultsAreThoseOfAGreenFramedSmallLamp()
    {
        ThhALed led;
        QCOMPARE(led.TrueColor(), QColor(0x00, 0xFF, 0x00));
        QCOMPARE(led.FalseColor(), QColor(0xC0, 0xC0, 0xC0));
        QCOMPARE(led.BorderColor(), led.palette().color(QPalette::Window));
        QVERIFY(led.Blink());
        QVERIFY(led.Bordered());
        QVERIFY(!led.Value());
        QCOMPARE(led.Interval(), 1000);
        QCOMPARE(led.LEDStyle(), TLEDStyle::LEDSmall);
        QCOMPARE(led.size(), QSize(16, 16));
        QCOMPARE(led.DrawnState(), 1);
    }

    // With the default border colour a borderless lamp sits on the window's ground without silver corners.
    void borderlessLampTakesTheWindowGround()
    {
        ThhALed led;
        led.SetBordered(false);
        led.SetValue(true);
        const QImage image = Paint(led);
        const QRgb ground = led.palette().color(QPalette::Window).rgb();
        QVERIFY(ground != kSilver);
        QCOMPARE(image.pixel(0, 0), ground);
        QCOMPARE(image.pixel(15, 15), ground);
        QCOMPARE(Count(image, kSilver), 0);
    }

    // The lamp of the test-control dialog: small, red, borderless, interval 0: steady, never toggling,
    // while a lamp that does blink toggles many times meanwhile.
    void intervalZeroNeverBlinks()
    {
        ThhALed steady;
        steady.SetBordered(false);
        steady.SetTrueColor(Qt::red);
        steady.SetInterval(0);
        steady.SetValue(true);
        QVERIFY(steady.Blink());
        QSignalSpy steadyTicks(&steady, &ThhALed::OnTimer);

        ThhALed blinking;
        blinking.SetInterval(1);
        QSignalSpy ticks(&blinking, &ThhALed::OnTimer);
        blinking.SetValue(true);
        QTRY_VERIFY(ticks.count() >= 6);
        QCOMPARE(ticks.first().first().value<ThhALed*>(), &blinking);
        QCOMPARE(steadyTicks.count(), 0);
        QCOMPARE(steady.DrawnState(), 0);
        const QImage image = Paint(steady);
        QCOMPARE(image.pixel(Centre(image)), qRgb(0xFF, 0x00, 0x00));

        // A running timer takes a new interval: the steady lamp starts to blink.
        steady.SetInterval(1);
        QTRY_VERIFY(steadyTicks.count() >= 2);
    }

    void blinkingToggleBetweenTheBitmaps()
    {
        ThhALed led;
        led.SetInterval(1);
        QSignalSpy ticks(&led, &ThhALed::OnTimer);
        led.SetValue(true);
        QCOMPARE(led.DrawnState(), 0);
        QTRY_VERIFY(ticks.count() >= 1);
        // Each tick flips the drawn state: after an odd number of ticks the off bitmap shows.
        QObject::connect(&led, &ThhALed::OnTimer, &led, [&](ThhALed* sender) {
            QCOMPARE(sender->DrawnState(), (ticks.count() % 2 == 1) ? 1 : 0);
        });
        QTRY_VERIFY(ticks.count() >= 5);
        if (QTest::currentTestFailed()) return;
        led.SetValue(false);
        QCOMPARE(led.DrawnState(), 1);
        led.SetBlink(false);
        led.SetValue(true);
        QCOMPARE(led.DrawnState(), 0);
    }

    // A new on colour keeps a blinking lamp blinking, now in that colour; a lamp that is off looks the
    // same until it is switched on.
    void newColourOfABlinkingOrAnOffLamp()
    {
        ThhALed blinking;
        blinking.SetInterval(1);
        QSignalSpy ticks(&blinking, &ThhALed::OnTimer);
        blinking.SetValue(true);
        QTRY_VERIFY(ticks.count() >= 2);
        blinking.SetTrueColor(Qt::red);
        QVERIFY(blinking.Blink());
        const int before = ticks.count();
        QTRY_VERIFY(ticks.count() >= before + 3);
        QTRY_COMPARE(blinking.DrawnState(), 0);
        const QImage blinkingImage = Paint(blinking);
        QCOMPARE(blinkingImage.pixel(Centre(blinkingImage)), qRgb(0xFF, 0x00, 0x00));

        ThhALed offLamp;
        const QImage before1 = Paint(offLamp);
        offLamp.SetTrueColor(Qt::red);
        QCOMPARE(Paint(offLamp), before1);
        offLamp.SetValue(true);
        const QImage onImage = Paint(offLamp);
        QCOMPARE(onImage.pixel(Centre(onImage)), qRgb(0xFF, 0x00, 0x00));
    }

    void floodFillKeepsToTheAreaItStartsIn()
    {
        // Two silver areas apart by a black column: only the seeded one changes; a seed of another
        // colour changes nothing.
        QImage image(5, 3, QImage::Format_RGB32);
        image.fill(kSilver);
        for (int y = 0; y < 3; ++y) image.setPixel(2, y, kBlack);
        image.setPixel(1, 1, kBlack);
        FloodFillSurface(image, QPoint(0, 0), QColor(kSilver), Qt::red);
        const QRgb red = qRgb(0xFF, 0, 0);
        QCOMPARE(image.pixel(0, 2), red);
        QCOMPARE(image.pixel(1, 2), red);
        QCOMPARE(image.pixel(1, 1), kBlack);
        QCOMPARE(image.pixel(3, 0), kSilver);
        FloodFillSurface(image, QPoint(2, 0), QColor(kSilver), Qt::blue);
        QCOMPARE(image.pixel(2, 0), kBlack);
        FloodFillSurface(image, QPoint(9, 9), QColor(kSilver), Qt::blue);
        QCOMPARE(Count(image, qRgb(0, 0, 0xFF)), 0);
    }

    void checkBoxStyleBits_data()
    {
        QTest::addColumn<int>("alignment");
        QTest::addColumn<int>("alignmentBtn");
        QTest::addColumn<bool>("pushLike");
        QTest::addColumn<int>("vertical");
        QTest::addColumn<bool>("wordWrap");
        QTest::addColumn<unsigned>("bits");
        using A = TAlignment;
        using V = TVAlignment;
        auto row = [](const char* name, A a, A btn, bool push, V v, bool wrap, unsigned bits) {
            QTest::newRow(name) << int(a) << int(btn) << push << int(v) << wrap << bits;
        };
        row("defaults", A::taLeftJustify, A::taLeftJustify, false, V::vaTop, false, bsTop | bsLeft);
        row("box right", A::taLeftJustify, A::taRightJustify, false, V::vaTop, false, bsTop | bsLeftText | bsLeft);
        row("text right", A::taRightJustify, A::taLeftJustify, false, V::vaTop, false, bsTop | bsRight);
        row("text centred", A::taCenter, A::taLeftJustify, false, V::vaTop, false, bsTop | bsCenter);
        row("bottom", A::taLeftJustify, A::taLeftJustify, false, V::vaBottom, false, bsBottom | bsLeft);
        row("middle", A::taLeftJustify, A::taLeftJustify, false, V::vaCenter, false, bsVCenter | bsLeft);
        row("push-like", A::taLeftJustify, A::taLeftJustify, true, V::vaTop, false, bsTop | bsLeft | bsPushLike);
        row("word wrap", A::taLeftJustify, A::taLeftJustify, false, V::vaTop, true, bsTop | bsLeft | bsMultiLine);
        // Only left and right choose the box's side.
        row("box centred is left", A::taLeftJustify, A::taCenter, false, V::vaTop, false, bsTop | bsLeft);
    }

    void checkBoxStyleBits()
    {
        QFETCH(int, alignment);
        QFETCH(int, alignmentBtn);
        QFETCH(bool, pushLike);
        QFETCH(int, vertical);
        QFETCH(bool, wordWrap);
        QFETCH(unsigned, bits);
        TCheckBox95 box(QStringLiteral("断口分合"));
        box.SetAlignment(TAlignment(alignment));
        box.SetAlignmentBtn(TAlignment(alignmentBtn));
        box.SetLikePushButton(pushLike);
        box.SetVerticalAlignment(TVAlignment(vertical));
        box.SetWordWrap(wordWrap);
        QCOMPARE(box.ButtonStyle(), bits);
    }

    // Defaults: box on the left at the top, the text to its right on the same line.
    void checkBoxPlacesBoxAndText()
    {
        TCheckBox95 box(QStringLiteral("传感器信号"));
        QCOMPARE(box.Alignment(), TAlignment::taLeftJustify);
        QCOMPARE(box.AlignmentBtn(), TAlignment::taLeftJustify);
        QVERIFY(!box.LikePushButton());
        QCOMPARE(box.VerticalAlignment(), TVAlignment::vaTop);
        QVERIFY(!box.WordWrap());
        box.resize(200, 60);
        QCOMPARE(box.IndicatorRect().left(), 0);
        QVERIFY(box.IndicatorRect().top() < 10);
        QVERIFY(box.TextRect().left() >= box.IndicatorRect().right());

        box.SetAlignmentBtn(TAlignment::taRightJustify);
        QCOMPARE(box.IndicatorRect().right(), box.width() - 1);
        QVERIFY(box.TextRect().right() < box.IndicatorRect().left());

        box.SetVerticalAlignment(TVAlignment::vaBottom);
        QVERIFY(box.IndicatorRect().bottom() > 50);

        // The whole control is the button: a click on the text ticks it.
        box.SetAlignmentBtn(TAlignment::taLeftJustify);
        box.SetVerticalAlignment(TVAlignment::vaTop);
        QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(box.width() - 5, 5));
        QVERIFY(box.isChecked());
    }
};

QTEST_MAIN(LedWidgetsTest)
#include "LedWidgetsTest.moc"
