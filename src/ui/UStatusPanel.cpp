#include "UStatusPanel.h"

#include <QPainter>

TStatusPanel::TStatusPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("StatusBar1Panel"));
}

void TStatusPanel::SetText(const QString& text)
{
    FText = text;
    update();
}

QColor TStatusPanel::TextColour() const
{
    return FText.contains(QStringLiteral("未联机")) ? QColor(0xFF, 0, 0) : QColor(0, 0x80, 0);
}

QSize TStatusPanel::sizeHint() const
{
    return {fontMetrics().horizontalAdvance(QString::fromUtf8(kNotLinkedText)) + 8, fontMetrics().height() + 4};
}

void TStatusPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    painter.setPen(TextColour());
    const int textHeight = painter.fontMetrics().height();
    painter.drawText(0, (height() - textHeight) / 2 + painter.fontMetrics().ascent(), FText);
}
