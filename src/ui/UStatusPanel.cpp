/*
 * Paints the link state itself in a colour chosen from its text, and sends the main window's
 * status tips to a separate hint label beside the panel rather than to the status bar's message
 * area.
 */
#include "UStatusPanel.h"

#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QStatusBar>
#include <QStatusTipEvent>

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
    // Any text holding the not-linked phrase of kNotLinkedText paints red; every other text,
    // kLinkedText included, paints green.
    return FText.contains(QStringLiteral("未联机")) ? QColor(0xFF, 0, 0) : QColor(0, 0x80, 0);
}

QSize TStatusPanel::sizeHint() const
{
    // The panel is sized for the not-linked text, plus 8 pixels of width and 4 of height.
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

TStatusHints::TStatusHints(QMainWindow* window, TStatusPanel* panel) : QObject(window)
{
    FHint = new QLabel(window->statusBar());
    FHint->setObjectName(QStringLiteral("StatusHint"));
    window->statusBar()->addWidget(panel);
    window->statusBar()->addWidget(FHint, 1);
    window->installEventFilter(this);
}

bool TStatusHints::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::StatusTip) return QObject::eventFilter(watched, event);
    FHint->setText(static_cast<QStatusTipEvent*>(event)->tip());
    // Returning true consumes the tip, so QMainWindow never shows it as a temporary status message
    // over the panel.
    return true;
}
