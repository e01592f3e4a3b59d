// Where the cursor read-out puts its rows beside the chart, and its resistance units.
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

#include "ui/UChartPanel.h"
#include "ui/UCursorReadOut.h"

namespace {

// A chart 600 pixels high: Top0 = Round(0.01 x 600 + 21) = 27, Bottom1 = Round(0.01 x 600 + 39) = 45,
// Step = (600 - 27 - 45) / 28 = 18.857; row r stands at Round(r x Step + 27 + Step).
TEST(CursorReadOut, RowsStandWhereTheChartHeightPutsThem)
{
    TCursorReadOut readOut;
    readOut.ArrangeControls(600);
    const auto top = [&](const char* name) { return readOut.findChild<QWidget*>(QString::fromLatin1(name))->y(); };
    EXPECT_EQ(top("lblRes"), 27);     // row -1
    EXPECT_EQ(top("EdtRA1"), 46);     // row 0: 45.857
    EXPECT_EQ(top("lblRc2U"), 140);   // row 5: 140.14
    EXPECT_EQ(top("lblDefine"), 216); // row 9: 215.57
    EXPECT_EQ(top("EdtT1"), 234);     // row 10: 234.43
    EXPECT_EQ(top("Image1"), 348);    // row 16: 347.57
    EXPECT_EQ(top("lblCurrentParam"), 423);  // row 20: 423.0
    EXPECT_EQ(top("EdtT"), 517);      // row 25: 517.29
    EXPECT_EQ(top("lblTU"), 517);
}

TEST(CursorReadOut, ResistanceUnitsFollowTheContactType)
{
    TCursorReadOut readOut;
    for (const auto& [touch, unit] : {std::pair{0, " Ω"}, std::pair{1, " Ω"}, std::pair{2, " mΩ"}, std::pair{3, " Ω"}}) {
        readOut.ArrangeResistanceUnits(touch);
        for (QLabel* label : readOut.ResistanceUnits()) EXPECT_EQ(label->text().toStdString(), unit) << touch;
    }
}

class ReadOutHeights : public ::testing::TestWithParam<int> {};
INSTANTIATE_TEST_SUITE_P(Heights, ReadOutHeights, ::testing::Values(380, 460, 560, 800, 1100));

// From the smallest window to a large screen no two rows overlap and the last stays on the page.
TEST_P(ReadOutHeights, RowsNeverOverlap)
{
    TChartPanel panel;
    panel.resize(1000, GetParam());
    panel.show();
    std::vector<QRect> rows;
    for (QLineEdit* edit : panel.ReadOut->findChildren<QLineEdit*>()) rows.push_back(edit->geometry());
    for (const char* heading : {"lblRes", "lblDefine", "lblCurrentParam"})
        rows.push_back(panel.ReadOut->findChild<QLabel*>(QString::fromLatin1(heading))->geometry());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_LE(rows[i].bottom(), GetParam());
        for (std::size_t j = i + 1; j < rows.size(); ++j) EXPECT_FALSE(rows[i].intersects(rows[j])) << i << " " << j;
    }
}

}  // namespace
