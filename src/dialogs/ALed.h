#pragma once
// A lamp drawn from the bitmaps of resources/leds: the on or the off colour, optionally blinking.
// The test-control dialog shows the state of each break with one.

#include <QColor>
#include <QImage>
#include <QWidget>

class QTimer;

enum class TLEDStyle { LEDSmall, LEDLarge, LEDSqSmall, LEDSqLarge, LEDVertical, LEDHorizontal };

class ThhALed : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QColor TrueColor READ TrueColor WRITE SetTrueColor)
    Q_PROPERTY(QColor FalseColor READ FalseColor WRITE SetFalseColor)
    Q_PROPERTY(QColor BorderColor READ BorderColor WRITE SetBorderColor)
    Q_PROPERTY(bool Blink READ Blink WRITE SetBlink)
    Q_PROPERTY(bool Bordered READ Bordered WRITE SetBordered)
    Q_PROPERTY(bool Value READ Value WRITE SetValue)
    Q_PROPERTY(int Interval READ Interval WRITE SetInterval)
    Q_PROPERTY(bool ShowHint READ ShowHint WRITE SetShowHint)

public:
    explicit ThhALed(QWidget* parent = nullptr);
    ~ThhALed() override;

    QColor TrueColor() const { return FTrueColor; }
    QColor FalseColor() const { return FFalseColor; }
    QColor BorderColor() const { return FBorderColor; }
    bool Blink() const { return FBlink; }
    bool Bordered() const { return FBordered; }
    bool Value() const { return FValue; }
    int Interval() const { return FInterval; }
    TLEDStyle LEDStyle() const { return FLEDStyle; }
    bool ShowHint() const { return FShowHint; }

    void SetTrueColor(const QColor& color);
    void SetFalseColor(const QColor& color);
    void SetBorderColor(const QColor& color);
    void SetBlink(bool blink);
    void SetBordered(bool bordered);
    void SetValue(bool value);
    void SetInterval(int interval);
    void SetLEDStyle(TLEDStyle style);
    void SetShowHint(bool show) { FShowHint = show; }

    QSize sizeHint() const override { return FSize; }

    // Which bitmap shows: 0 the on bitmap, 1 the off bitmap.
    int DrawnState() const { return FDrawnState; }

signals:
    void OnTimer(ThhALed* sender);  // after each blink toggle
    void OnMouseEnter(ThhALed* sender);
    void OnMouseLeave(ThhALed* sender);
    void OnClick(ThhALed* sender);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void CreateLEDs();
    void ShowOn();
    void ShowOff();
    void StartTimer();
    void StopTimer();
    void TimerTick();
    void SetColor(QColor& field, const QColor& color);

    QColor FTrueColor{0x00, 0xFF, 0x00};
    QColor FFalseColor{0xC0, 0xC0, 0xC0};
    QColor FBorderColor;  // the window ground (button face) unless set
    bool FBlink = true;
    bool FBordered = true;
    bool FValue = false;
    int FInterval = 1000;
    TLEDStyle FLEDStyle = TLEDStyle::LEDSmall;
    bool FShowHint = true;

    QSize FSize{16, 16};
    QImage FOnBitmap;
    QImage FOffBitmap;
    QTimer* FTimer = nullptr;  // exists only while blinking
    int FDrawnState = 1;
};

// The flood fill of the lamp bitmaps (a surface fill): the 4-connected area of colour Surface that
// holds Seed takes the colour Fill. A seed outside the image or of another colour changes nothing.
// The image must be of 32 bits a pixel.
void FloodFillSurface(QImage& image, QPoint seed, QColor surface, QColor fill);
