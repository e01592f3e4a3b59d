/*
 * THexDumpView paints a text made of three-character byte entries, wrapping it to as many whole
 * entries as fit the viewport width and scrolling it vertically line by line. BytesPerLine depends
 * on the width and LineCount on the text, so SetText and resizeEvent recompute the scroll range
 * that paintEvent reads. THexPage builds one group box per channel from kNames, each holding a
 * dump view above a count label and a checksum label. It keeps these in FMemos, FCounts and
 * FChecksums by channel index.
 */
#include "UHexPage.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace {

// LineCount divides the text length by this, so a trailing partial entry is not counted.
constexpr int kCharsPerByte = 3;  // "5A "

struct TChannelNames {
    const char* caption;
    const char* memo;
    const char* count;
    const char* checksum;
};

// By channel index: the three analogue curves, then the breaks A1..C4.
const TChannelNames kNames[THexPage::kChannels] = {
    {"电压", "Memo1", "Label62", "Label65"},          {"电流", "Memo2", "Label63", "Label66"},
    {"行程", "Memo3", "Label64", "Label67"},          {"A1", "MemoA1", "lblA1Num", "lblA1Verify"},
    {"A2", "MemoA2", "lblA2Num", "lblA2Verify"},      {"A3", "MemoA3", "lblA3Num", "lblA3Verify"},
    {"A4", "MemoA4", "lblA4Num", "lblA4Verify"},      {"B1", "MemoB1", "lblB1Num", "lblB1Verify"},
    {"B2", "MemoB2", "lblB2Num", "lblB2Verify"},      {"B3", "MemoB3", "lblB3Num", "lblB3Verify"},
    {"B4", "MemoB4", "lblB4Num", "lblB4Verify"},      {"C1", "MemoC1", "lblC1Num", "lblC1Verify"},
    {"C2", "MemoC2", "lblC2Num", "lblC2Verify"},      {"C3", "MemoC3", "lblC3Num", "lblC3Verify"},
    {"C4", "MemoC4", "lblC4Num", "lblC4Verify"},
};

}  // namespace

THexDumpView::THexDumpView(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
}

void THexDumpView::SetText(std::string text)
{
    FText = std::move(text);
    // A new text starts at its top before the range is recomputed for it.
    verticalScrollBar()->setValue(0);
    UpdateScrollBar();
    viewport()->update();
}

int THexDumpView::BytesPerLine() const
{
    // The width of "0" in the fixed font stands for every character, and the minimum of 1 avoids
    // dividing by zero. The 4 pixels are the 2-pixel inset at each side. For example, a 400-pixel
    // viewport with 8-pixel characters gives 396 / 24 = 16 bytes per line.
    const int charWidth = std::max(1, fontMetrics().horizontalAdvance(QLatin1Char('0')));
    return std::max(1, (viewport()->width() - 4) / (kCharsPerByte * charWidth));
}

int THexDumpView::LineCount() const
{
    const int entries = static_cast<int>(FText.size() / kCharsPerByte);
    // Rounds up, so 100 entries at 16 per line take 7 lines.
    return (entries + BytesPerLine() - 1) / BytesPerLine();
}

void THexDumpView::UpdateScrollBar()
{
    const int lineHeight = std::max(1, fontMetrics().lineSpacing());
    const int visible = viewport()->height() / lineHeight;
    // The top position is the number of lines that do not fit, or 0 when the whole text fits.
    verticalScrollBar()->setRange(0, std::max(0, LineCount() - visible));
    verticalScrollBar()->setPageStep(std::max(1, visible));
}

void THexDumpView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A width change alters BytesPerLine and so the line count, which means the range must follow.
    UpdateScrollBar();
}

void THexDumpView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Text));
    const int lineHeight = std::max(1, fontMetrics().lineSpacing());
    const std::size_t lineChars = static_cast<std::size_t>(BytesPerLine() * kCharsPerByte);
    const int lines = LineCount();
    int y = 2 + fontMetrics().ascent();
    // Painting starts at the scrolled-to line and stops once a line would begin below the
    // viewport.
    for (int line = verticalScrollBar()->value(); line < lines && y - lineHeight < viewport()->height(); ++line) {
        const std::size_t from = static_cast<std::size_t>(line) * lineChars;
        // The last line may be short. Because line < lines keeps from inside the text, this min
        // stays within FText.
        const std::size_t length = std::min(lineChars, FText.size() - from);
        painter.drawText(2, y, QString::fromLatin1(FText.data() + from, static_cast<qsizetype>(length)));
        y += lineHeight;
    }
}

THexPage::THexPage(QWidget* parent) : QWidget(parent)
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setSpacing(4);
    for (int channel = 0; channel < kChannels; ++channel) {
        const TChannelNames& names = kNames[channel];
        auto* box = new QGroupBox(QString::fromUtf8(names.caption), this);
        auto* layout = new QGridLayout(box);
        layout->setContentsMargins(4, 2, 4, 2);
        layout->setVerticalSpacing(2);
        auto* memo = new THexDumpView(box);
        memo->setObjectName(QString::fromLatin1(names.memo));
        auto* count = new QLabel(box);
        count->setObjectName(QString::fromLatin1(names.count));
        auto* checksum = new QLabel(box);
        checksum->setObjectName(QString::fromLatin1(names.checksum));
        layout->addWidget(memo, 0, 0, 1, 2);
        layout->addWidget(count, 1, 0);
        layout->addWidget(checksum, 1, 1, Qt::AlignRight);
        FMemos[static_cast<std::size_t>(channel)] = memo;
        FCounts[static_cast<std::size_t>(channel)] = count;
        FChecksums[static_cast<std::size_t>(channel)] = checksum;
        // The analogue curves across the top, each phase's four breaks in a column below.
        const int row = channel < 3 ? 0 : 1 + (channel - 3) % 4;
        const int column = channel < 3 ? channel : (channel - 3) / 4;
        grid->addWidget(box, row, column);
    }
}
