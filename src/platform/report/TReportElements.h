#pragma once
// The controls a report band holds: labels, rectangle shapes (the report's rules) and a chart. Their
// Left, Top, Width and Height are design pixels inside the band (TReportUnits.h), as the report's
// layout code sets them one by one.

#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <memory>

#include "TReportFont.h"

class QPainter;
class TChart;

// Device units per design pixel, across and down.
struct TPageScale {
    double x = 1.0;
    double y = 1.0;
    QRectF ToDevice(const QRectF& design) const
    {
        return QRectF(design.x() * x, design.y() * y, design.width() * x, design.height() * y);
    }
};

class TReportElement {
public:
    explicit TReportElement(QString name) : name_(std::move(name)) {}
    virtual ~TReportElement() = default;
    TReportElement(const TReportElement&) = delete;
    TReportElement& operator=(const TReportElement&) = delete;

    const QString& Name() const { return name_; }

    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool Visible = true;

    // What the element paints, in design pixels of its band; empty when it paints nothing.
    virtual QRectF Extent() const = 0;
    // Paints the element with its band's top-left corner at Origin (design pixels of the page).
    virtual void Paint(QPainter& painter, const TPageScale& scale, QPointF origin) const = 0;

private:
    QString name_;
};

// A caption in one font. An auto-size label is as large as its text, which it never cuts: its Height
// is kept but limits nothing. A fixed-size label cuts its text at its Width, so that a long text
// leaves its neighbours readable, unless it narrows its glyphs to fit; it shows the lines that fit
// whole in its Height, and never less than its first line, so that a label set lower than its font
// still shows that. Line breaks (CR, LF or both) start new lines.
class TReportLabel : public TReportElement {
public:
    using TReportElement::TReportElement;

    QString Caption;
    TReportFont Font;
    bool AutoSize = true;
    Qt::Alignment Alignment = Qt::AlignLeft;
    // A fixed-size label whose line is wider than its Width draws that line narrower, as wide as the
    // label, instead of cutting it.
    bool NarrowToFit = false;

    // The height as the control's size object takes it, in millimetres.
    void SetHeightMm(double mm);
    double HeightMm() const;

    QStringList Lines() const;
    QRectF Extent() const override;
    void Paint(QPainter& painter, const TPageScale& scale, QPointF origin) const override;
};

// A rectangle drawn with a one-pixel pen; one pixel high or wide it is a rule. A shape of zero width
// or height paints nothing.
class TReportShape : public TReportElement {
public:
    using TReportElement::TReportElement;

    QRectF Extent() const override;
    void Paint(QPainter& painter, const TPageScale& scale, QPointF origin) const override;
};

// Our own chart, painted into the element's rectangle. The chart is a widget that is never shown.
class TReportChart : public TReportElement {
public:
    explicit TReportChart(QString name);
    ~TReportChart() override;

    TChart& Chart() { return *chart_; }
    const TChart& Chart() const { return *chart_; }

    QRectF Extent() const override;
    void Paint(QPainter& painter, const TPageScale& scale, QPointF origin) const override;

private:
    std::unique_ptr<TChart> chart_;
};
