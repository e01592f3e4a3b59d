/*
 * A lamp widget that paints one of two bitmaps built from a shared resource image. CreateLEDs
 * loads the bitmap for the style and border setting, then flood-fills its body with the on and the
 * off colour, and, when borderless, fills its surround with the border colour. Each setter that
 * changes the look calls it again. FDrawnState picks which bitmap paintEvent draws. Blinking is a
 * QTimer owned by the lamp that flips FDrawnState; the timer exists only while the value is on and
 * Blink is set.
 */
#include "ALed.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <mutex>
#include <vector>

// The bitmaps live in this static library; the resource must be registered before the first lamp.
static void RegisterLedResources() { Q_INIT_RESOURCE(leds); }

namespace {

const QColor kBodyColor(0x00, 0xFF, 0x00);
const QColor kGroundColor(0xC0, 0xC0, 0xC0);

struct TStyleBitmaps {
    QSize size;
    const char* framed;
    const char* borderless;
};

TStyleBitmaps StyleBitmaps(TLEDStyle style)
{
    switch (style) {
    case TLEDStyle::LEDSmall: return {{16, 16}, "BSM", "NSM"};
    case TLEDStyle::LEDLarge: return {{22, 22}, "BLG", "NLG"};
    case TLEDStyle::LEDSqSmall: return {{16, 16}, "BSQSM", "NSQSM"};
    case TLEDStyle::LEDSqLarge: return {{22, 22}, "BSQLG", "NSQLG"};
    case TLEDStyle::LEDVertical: return {{16, 22}, "BVT", "NVT"};
    case TLEDStyle::LEDHorizontal: return {{22, 16}, "BHZ", "NHZ"};
    }
    // A value outside the enumeration falls back to the LEDSmall bitmaps.
    return {{16, 16}, "BSM", "NSM"};
}

QImage LoadBitmap(const char* name)
{
    static std::once_flag registered;
    std::call_once(registered, RegisterLedResources);
    // Converting to RGB32 gives FloodFillSurface the 32-bit pixels it needs, and makes pixel()
    // return opaque values that compare equal to QColor::rgb().
    return QImage(QStringLiteral(":/leds/") + QLatin1String(name)).convertToFormat(QImage::Format_RGB32);
}

}  // namespace

void FloodFillSurface(QImage& image, QPoint seed, QColor surface, QColor fill)
{
    if (!image.rect().contains(seed)) return;
    const QRgb from = surface.rgb();
    const QRgb to = fill.rgb();
    // With equal colours the fill would keep refilling pixels it had already done and never empty
    // its stack. Each pixel is recoloured as it is pushed, so none is pushed twice.
    if (from == to || image.pixel(seed) != from) return;
    std::vector<QPoint> pending{seed};
    image.setPixel(seed, to);
    while (!pending.empty()) {
        const QPoint p = pending.back();
        pending.pop_back();
        for (const QPoint next : {p + QPoint(1, 0), p - QPoint(1, 0), p + QPoint(0, 1), p - QPoint(0, 1)}) {
            if (!image.rect().contains(next) || image.pixel(next) != from) continue;
            image.setPixel(next, to);
            pending.push_back(next);
        }
    }
}

ThhALed::ThhALed(QWidget* parent) : QWidget(parent), FBorderColor(palette().color(QPalette::Window))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    CreateLEDs();
}

ThhALed::~ThhALed() { StopTimer(); }

void ThhALed::CreateLEDs()
{
    const TStyleBitmaps bitmaps = StyleBitmaps(FLEDStyle);
    FSize = bitmaps.size;
    resize(FSize);
    updateGeometry();
    FOnBitmap = LoadBitmap(FBordered ? bitmaps.framed : bitmaps.borderless);
    FOffBitmap = FOnBitmap;
    const QPoint centre(FOnBitmap.width() / 2, FOnBitmap.height() / 2);
    // Both bitmaps start from one load. A centre pixel not of the body colour leaves them
    // uncoloured.
    FloodFillSurface(FOnBitmap, centre, kBodyColor, FTrueColor);
    FloodFillSurface(FOffBitmap, centre, kBodyColor, FFalseColor);
    if (!FBordered) {
        FloodFillSurface(FOnBitmap, QPoint(0, 0), kGroundColor, FBorderColor);
        FloodFillSurface(FOffBitmap, QPoint(0, 0), kGroundColor, FBorderColor);
    }
}

void ThhALed::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(rect(), FDrawnState == 0 ? FOnBitmap : FOffBitmap);
}

void ThhALed::ShowOn()
{
    FDrawnState = 0;
    repaint();
}

void ThhALed::ShowOff()
{
    FDrawnState = 1;
    repaint();
}

void ThhALed::SetValue(bool value)
{
    if (value == FValue) return;
    FValue = value;
    if (value) {
        ShowOn();
        if (FBlink) StartTimer();
    } else {
        StopTimer();
        ShowOff();
    }
}

void ThhALed::SetBlink(bool blink)
{
    if (blink == FBlink) return;
    // The steady state is drawn first, so that stopping a blink never leaves the off bitmap
    // showing while the value is on.
    if (FValue)
        ShowOn();
    else
        ShowOff();
    FBlink = blink;
    if (FBlink && FValue)
        StartTimer();
    else
        StopTimer();
}

void ThhALed::SetColor(QColor& field, const QColor& color)
{
    if (color == field) return;
    const bool blink = FBlink;
    // The blink is stopped and restarted around the rebuild, so it resumes from the on bitmap.
    if (blink) SetBlink(false);
    field = color;
    CreateLEDs();
    SetBlink(blink);
    update();
}

void ThhALed::SetTrueColor(const QColor& color) { SetColor(FTrueColor, color); }
void ThhALed::SetFalseColor(const QColor& color) { SetColor(FFalseColor, color); }
void ThhALed::SetBorderColor(const QColor& color) { SetColor(FBorderColor, color); }

void ThhALed::SetBordered(bool bordered)
{
    if (bordered == FBordered) return;
    FBordered = bordered;
    CreateLEDs();
    update();
}

void ThhALed::SetLEDStyle(TLEDStyle style)
{
    if (style == FLEDStyle) return;
    FLEDStyle = style;
    CreateLEDs();
    update();
}

void ThhALed::SetInterval(int interval)
{
    FInterval = interval;
    // Without a timer the interval is only kept; StartTimer applies it later.
    if (FTimer == nullptr) return;
    // Like the timer of the class library, an interval of 0 never fires (a QTimer of 0 would fire on
    // every pass of the event loop).
    if (FInterval > 0)
        FTimer->start(FInterval);
    else
        FTimer->stop();
}

void ThhALed::StartTimer()
{
    if (FTimer != nullptr) return;
    // Starting from the on bitmap means the first tick shows the off bitmap.
    FDrawnState = 0;
    FTimer = new QTimer(this);
    connect(FTimer, &QTimer::timeout, this, &ThhALed::TimerTick);
    SetInterval(FInterval);
}

void ThhALed::StopTimer()
{
    delete FTimer;
    FTimer = nullptr;
}

void ThhALed::TimerTick()
{
    // Flips between 0 and 1 on each tick, then tells listeners.
    FDrawnState = 1 - FDrawnState;
    repaint();
    emit OnTimer(this);
}

void ThhALed::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    emit OnMouseEnter(this);
}

void ThhALed::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    emit OnMouseLeave(this);
}

void ThhALed::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    // A click needs the left button to be released inside the lamp.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit OnClick(this);
}

bool ThhALed::event(QEvent* event)
{
    // Swallowing the tooltip event keeps the hint from showing when ShowHint is off.
    if (event->type() == QEvent::ToolTip && !FShowHint) return true;
    return QWidget::event(event);
}
