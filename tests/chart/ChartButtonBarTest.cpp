// Where the button bar puts its buttons and figures beside the chart, at the sizes the window takes.
#include <QFrame>
#include <QLabel>
#include <QToolButton>

#include <gtest/gtest.h>

#include "ui/UChartPanel.h"

namespace {

class ChartButtonBar : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        panel.resize(900, GetParam());
        panel.show();  // the bar arranges itself when the chart gets its size
    }

    // Pixel row in the panel of a fraction of the left axis.
    int RowOf(float fraction) const
    {
        const double y = panel.MyChart->YPixelOf(24.0 * fraction);
        return panel.MyChart->mapTo(&panel, QPoint(0, static_cast<int>(std::lround(y)))).y();
    }
    QRect InPanel(const QWidget* w) const { return QRect(w->mapTo(&panel, QPoint(0, 0)), w->size()); }

    std::vector<QToolButton*> Buttons() const
    {
        std::vector<QToolButton*> buttons(panel.gChanSB.begin() + 1, panel.gChanSB.end());
        buttons.insert(buttons.end(), {panel.SBDistance, panel.sBSpeed, panel.sbV, panel.sBI});
        return buttons;
    }

    TChartPanel panel;
};

// Heights of the chart from the window's smallest size up to a large screen.
INSTANTIATE_TEST_SUITE_P(Heights, ChartButtonBar, ::testing::Values(380, 460, 560, 800, 1100),
                         [](const auto& info) { return "Height" + std::to_string(info.param); });

TEST_P(ChartButtonBar, ChannelButtonsSitInTheirLanesWithoutOverlapping)
{
    const auto buttons = Buttons();
    for (std::size_t i = 0; i < buttons.size(); ++i)
        for (std::size_t j = i + 1; j < buttons.size(); ++j)
            EXPECT_FALSE(InPanel(buttons[i]).intersects(InPanel(buttons[j])))
                << buttons[i]->text().toStdString() << " / " << buttons[j]->text().toStdString();

    for (int k = 1; k <= kBreakCount; ++k) {
        const QRect b = InPanel(panel.gChanSB[k]);
        EXPECT_LE(b.top(), RowOf(ChartBands::LaneOpen(k))) << k;
        EXPECT_NEAR(b.bottom(), RowOf(ChartBands::LaneOpen(k)), 1) << k;
        // Not reaching up to the lane above (or above the plot for A1).
        EXPECT_GT(b.top(), k == 1 ? RowOf(1.0f) - 1 : RowOf(ChartBands::LaneOpen(k - 1))) << k;
    }
    for (QToolButton* b : {panel.SBDistance, panel.sBSpeed})
        EXPECT_TRUE(InPanel(b).bottom() < RowOf(ChartBands::kTravelLower) - 1 &&
                    InPanel(b).top() > RowOf(ChartBands::kTravelUpper)) << b->text().toStdString();
}

TEST_P(ChartButtonBar, FiguresAreWhollyVisibleAndApart)
{
    // The widest figures the curves give: a long stroke, a fast inverted speed, the coil's full scale.
    struct Figure {
        QLabel* label;
        const char* text;
    };
    for (const Figure& f : {Figure{panel.lblMaxDg, "888.8mm"}, Figure{panel.lblMaxDg, "-88.88m/s"},
                            Figure{panel.lblMaxDg1, "888.8mm"}, Figure{panel.lblMaxXQ, "20.00A"}}) {
        f.label->setText(QString::fromUtf8(f.text));
        EXPECT_LE(f.label->fontMetrics().horizontalAdvance(f.label->text()), f.label->contentsRect().width()) << f.text;
        EXPECT_GE(f.label->contentsRect().height(), f.label->fontMetrics().height()) << f.text;
        EXPECT_TRUE(panel.PanBtnBar->rect().contains(f.label->geometry())) << f.text;
    }
    // The travel figure of the return stroke stands right above the coil figure.
    EXPECT_FALSE(panel.lblMaxDg1->geometry().intersects(panel.lblMaxXQ->geometry()));
    EXPECT_LE(panel.lblMaxXQ->geometry().top() - panel.lblMaxDg1->geometry().bottom(), 2);
    EXPECT_FALSE(panel.lblMaxDg->geometry().intersects(panel.gChanSB[12]->geometry()));
}

TEST_P(ChartButtonBar, HeadingsStandAboveTheirPairsAndTheBreakPanelEndsWithC4)
{
    // "机械" above travel/speed, "线圈" above voltage/current, each clear of every neighbour.
    const std::pair<QLabel*, QToolButton*> headings[] = {{panel.lbldg, panel.SBDistance}, {panel.lblxq, panel.sbV}};
    for (const auto& [heading, pair] : headings) {
        EXPECT_LT(InPanel(heading).bottom(), InPanel(pair).top()) << heading->text().toStdString();
        for (QWidget* other : std::initializer_list<QWidget*>{panel.lblMaxDg, panel.lblMaxDg1, panel.lblMaxXQ,
                                                              panel.gChanSB[12], panel.sBSpeed, panel.sBI})
            EXPECT_FALSE(InPanel(heading).intersects(InPanel(other))) << heading->text().toStdString();
    }
    // C4's top + 20 at least, and its frame clear of every break button.
    EXPECT_GE(panel.PanEntry->height(), panel.gChanSB[12]->y() + 20);
    const QRect inside = panel.PanEntry->geometry().marginsRemoved(QMargins(0, 0, 0, panel.PanEntry->frameWidth()));
    for (int k = 1; k <= kBreakCount; ++k) EXPECT_TRUE(inside.contains(panel.gChanSB[k]->geometry())) << k;
}

}  // namespace
