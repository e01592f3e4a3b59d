/*
 * Builds the fixed-width read-out panel beside the chart out of headings and rows, each row being
 * a caption, a right-aligned edit and a unit label, and records each in rows_ with its row number
 * r. The constructor adds every row and then places them with ArrangeControls as for a 500-pixel
 * chart, and a later ArrangeControls call with another height moves them. Clear empties every
 * edit, and ArrangeResistanceUnits relabels the six resistance units. The row numbers leave gaps
 * (6..8, 17..19) that separate the three groups.
 */
#include "UCursorReadOut.h"

#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <cmath>

#include "UResultTable.h"

namespace {
constexpr int kMargin = 4;
constexpr int kCaptionWidth = 26;
constexpr int kEditWidth = 64;
constexpr int kUnitWidth = 34;
constexpr int kGap = 2;
constexpr int kEditHeight = 21;
// 4 + 26 + 2 + 64 + 2 + 34 + 4 = 136 pixels. Heading rows span this width less both margins.
constexpr int kPanelWidth = kMargin + kCaptionWidth + kGap + kEditWidth + kGap + kUnitWidth + kMargin;

const QString kOhm = QStringLiteral(" Ω");
const QString kMilliohm = QStringLiteral(" mΩ");
}  // namespace

TCursorReadOut::TCursorReadOut(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PanReadOut"));
    setFixedWidth(kPanelWidth);

    // The heading's r of -1 cancels the extra step ArrangeControls adds, so it sits exactly at
    // Top0.
    AddHeading(-1, "lblRes", QStringLiteral("电阻"));
    // The resistance unit labels are handed back through unitLabelOut so that
    // ArrangeResistanceUnits can switch them later.
    EdtRA1 = AddRow(0, "EdtRA1", QStringLiteral("RA1"), "lblRA1", kOhm, "lblRA1U", &lblRA1U);
    EdtRA2 = AddRow(1, "EdtRA2", QStringLiteral("RA2"), "lblRA2", kOhm, "lblRA2U", &lblRA2U);
    EdtRB1 = AddRow(2, "EdtRB1", QStringLiteral("RB1"), "lblRB1", kOhm, "lblRB1U", &lblRB1U);
    EdtRB2 = AddRow(3, "EdtRB2", QStringLiteral("RB2"), "lblRB2", kOhm, "lblRb2U", &lblRb2U);
    EdtRC1 = AddRow(4, "EdtRC1", QStringLiteral("RC1"), "lblRC1", kOhm, "lblRC1U", &lblRC1U);
    EdtRC2 = AddRow(5, "EdtRC2", QStringLiteral("RC2"), "lblRC2", kOhm, "lblRc2U", &lblRc2U);

    AddHeading(9, "lblDefine", QStringLiteral("光标测量"));
    EdtT1 = AddRow(10, "EdtT1", QStringLiteral("T1"), "lblT1", QStringLiteral("ms"), "lblT1u", nullptr, true);
    EdtS1 = AddRow(11, "EdtS1", QStringLiteral("S1"), "lblS1", QStringLiteral("mm"), "lblS1U");
    EdtT2 = AddRow(12, "EdtT2", QStringLiteral("T2"), "lblT2", QStringLiteral("ms"), "lblT2U", nullptr, true);
    EdtS2 = AddRow(13, "EdtS2", QStringLiteral("S2"), "lblS2", QStringLiteral("mm"), "lblS2U");
    Edtxt = AddRow(14, "Edtxt", QStringLiteral("ΔT"), "lblXt", QStringLiteral("ms"), "lblXtU");
    EdtxS = AddRow(15, "EdtxS", QStringLiteral("ΔS"), "lblXs", QStringLiteral("mm"), "lblXSU");
    // The average speed's caption is V with a bar over it.
    EdtAveV = AddRow(16, "EdtAveV", QStringLiteral("<span style=\"text-decoration: overline\">V</span>"), "Image1",
                     QStringLiteral("m/s"), "lblAVU");

    AddHeading(20, "lblCurrentParam", QStringLiteral("当前值"));
    EdtS = AddRow(21, "EdtS", QStringLiteral("S"), "lblS", QStringLiteral("mm"), "lblSU");
    EdtV = AddRow(22, "EdtV", QStringLiteral("V"), "lblV", QStringLiteral("m/s"), "lblVU");
    EdtU = AddRow(23, "EdtU", QStringLiteral("U"), "lblU", QStringLiteral("V"), "lblUU");
    EdtI = AddRow(24, "EdtI", QStringLiteral("I"), "LBLi", QStringLiteral("A"), "lblIU");
    EdtT = AddRow(25, "EdtT", QStringLiteral("T"), "lblT", QStringLiteral("ms"), "lblTU");

    ArrangeControls(500);
}

QLabel* TCursorReadOut::NewLabel(const char* name, const QString& text)
{
    auto* label = new QLabel(text, this);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

QLabel* TCursorReadOut::AddHeading(int r, const char* name, const QString& text)
{
    QLabel* heading = NewLabel(name, text);
    heading->setStyleSheet(QStringLiteral("font-weight: bold"));
    heading->resize(kPanelWidth - 2 * kMargin, kEditHeight);
    // Heading rows store a null edit and unit; ArrangeControls and Clear tell them apart by that
    // null edit.
    rows_.push_back({r, heading, nullptr, nullptr});
    return heading;
}

QLineEdit* TCursorReadOut::AddRow(int r, const char* editName, const QString& caption, const char* captionName,
                                  const QString& unit, const char* unitName, QLabel** unitLabelOut, bool editable)
{
    QLabel* captionLabel = NewLabel(captionName, caption);
    // AutoText lets the overlined average-speed caption render as rich text while the plain
    // captions stay plain.
    captionLabel->setTextFormat(Qt::AutoText);
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::fromLatin1(editName));
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Only the two cursor times are typed; the other values follow the cursors and the pointer.
    edit->setReadOnly(!editable);
    if (!editable) edit->setFocusPolicy(Qt::NoFocus);
    QLabel* unitLabel = NewLabel(unitName, unit);
    if (unitLabelOut) *unitLabelOut = unitLabel;
    rows_.push_back({r, captionLabel, edit, unitLabel});
    return edit;
}

void TCursorReadOut::ArrangeResistanceUnits(int touchType)
{
    // touchType 2 gives milliohms, and any other value gives ohms.
    for (QLabel* unit : ResistanceUnits()) unit->setText(touchType == 2 ? kMilliohm : kOhm);
}

void TCursorReadOut::Clear()
{
    for (const TRow& row : rows_)
        if (row.edit) row.edit->clear();
}

void TCursorReadOut::ArrangeControls(int chartHeight)
{
    const float h = static_cast<float>(chartHeight);
    // For a 500-pixel chart, Top0 = 5 + 21 = 26 and the bottom margin = 5 + 39 = 44, so Step = 430
    // / 28 ≈ 15.36. Height is then clamp(15 - 1) = 14, and pitch is clamp(16 - 1, 14, 21) = 15.
    const float top0 = static_cast<float>(RoundHalfEven(0.01f * h + 21.0f));
    const float bottom1 = static_cast<float>(RoundHalfEven(0.01f * h + 39.0f));
    const float step = (h - top0 - bottom1) / 28.0f;
    // On a 1000-pixel chart Step ≈ 32.9, and the clamp caps the edits at 21 pixels high.
    const int height = std::clamp(static_cast<int>(step) - 1, 1, kEditHeight);
    const int pitch = std::clamp(static_cast<int>(std::ceil(step)) - 1, height, kEditHeight);  // no two rows are closer
    for (const TRow& row : rows_) {
        // Each row starts r + 1 steps below Top0. For example, T1 (r = 10) on a 500-pixel chart
        // lands at about 194.9 + 0, rounding to 195.
        const int top = RoundHalfEven(static_cast<float>(row.r) * step + top0 + step);
        if (!row.edit) {
            // A heading has no edit to keep apart from the row below: its bold caption takes the whole row.
            row.caption->setGeometry(kMargin, top, kPanelWidth - 2 * kMargin, pitch);
            continue;
        }
        int left = kMargin;
        row.caption->setGeometry(left, top, kCaptionWidth, height);
        left += kCaptionWidth + kGap;
        row.edit->setGeometry(left, top, kEditWidth, height);
        left += kEditWidth + kGap;
        row.unit->setGeometry(left, top, kUnitWidth, height);
    }
}
