/*
 * A check box draws its own box, text and focus frame, with the horizontal and vertical text
 * placement, the side of the box, a push-button look and word wrap all configurable. Each setter
 * stores its field and, only when it changes, calls CreateParams, which folds the fields into the
 * bit set FStyle. TextFlags, IndicatorRect, TextRect, sizeHint and paintEvent all read FStyle
 * alone, so a field takes effect only after CreateParams has run. The push-button look draws a
 * bevel in place of the box and gives the text the button's margins.
 */
#include "addbtn95.h"

#include <QPainter>
#include <QStyleOptionButton>

#include <algorithm>

// FStyle is built from the default fields before the first size query or paint.
TCheckBox95::TCheckBox95(const QString& text, QWidget* parent) : QCheckBox(text, parent) { CreateParams(); }

void TCheckBox95::CreateParams()
{
    unsigned style = 0;
    switch (FVerticalAlignment) {
    case TVAlignment::vaTop: style |= bsTop; break;
    case TVAlignment::vaBottom: style |= bsBottom; break;
    case TVAlignment::vaCenter: style |= bsVCenter; break;
    }
    // A right-justified button puts the text on the left, and IndicatorRect then moves the box to
    // the right edge.
    if (FAlignmentBtn == TAlignment::taRightJustify) style |= bsLeftText;
    switch (FAlignment) {
    case TAlignment::taLeftJustify: style |= bsLeft; break;
    case TAlignment::taRightJustify: style |= bsRight; break;
    case TAlignment::taCenter: style |= bsCenter; break;
    }
    if (FLikePushButton) style |= bsPushLike;
    if (FWordWrap) style |= bsMultiLine;
    FStyle = style;
    // The size hint depends on FStyle, so the layout is told before the repaint.
    updateGeometry();
    update();
}

void TCheckBox95::SetAlignment(TAlignment value)
{
    // An unchanged value skips the rebuild and the repaint.
    if (value == FAlignment) return;
    FAlignment = value;
    CreateParams();
}

void TCheckBox95::SetAlignmentBtn(TAlignment value)
{
    if (value == FAlignmentBtn) return;
    FAlignmentBtn = value;
    CreateParams();
}

void TCheckBox95::SetLikePushButton(bool value)
{
    if (value == FLikePushButton) return;
    FLikePushButton = value;
    CreateParams();
}

void TCheckBox95::SetVerticalAlignment(TVAlignment value)
{
    if (value == FVerticalAlignment) return;
    FVerticalAlignment = value;
    CreateParams();
}

void TCheckBox95::SetWordWrap(bool value)
{
    if (value == FWordWrap) return;
    FWordWrap = value;
    CreateParams();
}

int TCheckBox95::TextFlags() const
{
    int flags = Qt::TextShowMnemonic;
    // Masking with bsCenter and comparing picks right or centred; any other value, bsLeft
    // included, aligns left.
    switch (FStyle & bsCenter) {
    case bsRight: flags |= Qt::AlignRight; break;
    case bsCenter: flags |= Qt::AlignHCenter; break;
    default: flags |= Qt::AlignLeft; break;
    }
    switch (FStyle & bsVCenter) {
    case bsBottom: flags |= Qt::AlignBottom; break;
    case bsVCenter: flags |= Qt::AlignVCenter; break;
    default: flags |= Qt::AlignTop; break;
    }
    flags |= (FStyle & bsMultiLine) ? Qt::TextWordWrap : Qt::TextSingleLine;
    return flags;
}

QSize TCheckBox95::IndicatorSize() const
{
    // No box in the push-button look, so IndicatorRect comes back empty.
    if (FStyle & bsPushLike) return {0, 0};
    return {style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this),
            style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, this)};
}

QRect TCheckBox95::IndicatorRect() const
{
    const QSize box = IndicatorSize();
    if (box.isEmpty()) return {};
    const int x = (FStyle & bsLeftText) ? width() - box.width() : 0;
    // The box keeps to the first line of the text: at the top, the bottom or the middle.
    const int lineHeight = std::max(box.height(), fontMetrics().height());
    // The box sits centred in the first line: with a 13-pixel box and a 17-pixel font, y is 2 at
    // the top; at the bottom of a 40-pixel control it is 40 - 17 + 2 = 25; vertically centred it
    // is (40 - 13) / 2 = 13.
    int y = (lineHeight - box.height()) / 2;
    switch (FStyle & bsVCenter) {
    case bsBottom: y = height() - lineHeight + y; break;
    case bsVCenter: y = (height() - box.height()) / 2; break;
    default: break;
    }
    return {QPoint(x, y), box};
}

QRect TCheckBox95::TextRect() const
{
    if (FStyle & bsPushLike) {
        const int margin = style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, this);
        return rect().adjusted(margin, margin / 2, -margin, -margin / 2);
    }
    const int gap = IndicatorSize().width() + style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, this);
    QRect text = (FStyle & bsLeftText) ? rect().adjusted(0, 0, -gap, 0) : rect().adjusted(gap, 0, 0, 0);
    // A single line sits on the box's line, so that box and text stay level.
    const int lineHeight = std::max(IndicatorSize().height(), fontMetrics().height());
    // With a 20-pixel box and a 16-pixel font, lineHeight is 20 and pad is 2, trimmed from top and
    // bottom so the line's text aligns with the box at the top or bottom.
    if (!(FStyle & bsMultiLine) && (FStyle & bsVCenter) != bsVCenter) {
        const int pad = (lineHeight - fontMetrics().height()) / 2;
        text.adjust(0, pad, 0, -pad);
    }
    return text;
}

QSize TCheckBox95::sizeHint() const
{
    const QSize textSize = fontMetrics().size(Qt::TextShowMnemonic, text());
    if (FStyle & bsPushLike) {
        const int margin = style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, this);
        return textSize + QSize(2 * margin, margin + 6);
    }
    const QSize box = IndicatorSize();
    // The label spacing counts only when there is text.
    const int gap = text().isEmpty() ? 0 : style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, this);
    return {box.width() + gap + textSize.width(), std::max(box.height(), textSize.height())};
}

void TCheckBox95::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    if (FStyle & bsPushLike) {
        option.rect = rect();
        // A checked push-like box is drawn pressed in.
        if (isChecked()) option.state |= QStyle::State_On | QStyle::State_Sunken;
        style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, this);
    } else {
        option.rect = IndicatorRect();
        style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter, this);
    }
    const QRect textRect = TextRect();
    style()->drawItemText(&painter, textRect, TextFlags(), palette(), isEnabled(), text(), QPalette::WindowText);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        // The focus frame hugs the text actually drawn, one pixel wider on each side, not the
        // whole text area.
        focus.rect = style()->itemTextRect(fontMetrics(), textRect, TextFlags(), isEnabled(), text()).adjusted(-1, 0, 1, 0);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}
