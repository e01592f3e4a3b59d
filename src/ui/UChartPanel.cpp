/*
 * Builds the chart page and keeps its left button bar lined up with the chart. The constructor
 * creates the bar, the chart and the read-out, adds every series in drawing order, sorts the
 * checkable buttons into five exclusive groups and wires each click to its handler; the cursors
 * are made last. Each Draw method hands Frame() and the shared labels to the routine of the same
 * name in UChartTraces, then Redrawn shows the figures and repaints. A resize of the chart moves
 * the buttons, figures and read-out controls to follow its 24 lanes.
 */
#include "UChartPanel.h"

#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QToolButton>

#include <algorithm>
#include <cmath>

#include "UChartCursors.h"
#include "UCursorReadOut.h"
#include "core/UDataCenter.h"

namespace {
constexpr int kButtonWidth = 44;
constexpr int kButtonHeight = 20;
constexpr int kMinBarWidth = 56;

const char* const kBreakNames[kBreakCount + 1] = {"",   "A1", "A2", "A3", "A4", "B1", "B2",
                                                   "B3", "B4", "C1", "C2", "C3", "C4"};

QRgb PhaseColour(int k)
{
    if (k <= 4) return kPhaseAColour;
    return k <= 8 ? kClGreen : kClRed;
}

// Wide enough for the widest figure beside the curves: a long stroke, a fast speed with its sign.
int BarWidth(const QFontMetrics& metrics)
{
    const int figure = std::max(metrics.horizontalAdvance(QStringLiteral("888.8mm")),
                                metrics.horizontalAdvance(QStringLiteral("-88.88m/s")));
    // The bar is 4 pixels wider than the wider of the two sample strings in this font, and never
    // narrower than 56.
    return std::max(kMinBarWidth, figure + 4);
}

// Rounds under the default rounding mode, so halves go to the even neighbour: 20.5 gives 20 and
// 21.5 gives 22.
int RoundHalfEvenInt(float v) { return static_cast<int>(std::nearbyint(v)); }
}  // namespace

TChartPanel::TChartPanel(QWidget* parent) : QWidget(parent)
{
    PanBtnBar = new QWidget(this);
    PanBtnBar->setObjectName(QStringLiteral("PanBtnBar"));
    barWidth_ = BarWidth(PanBtnBar->fontMetrics());
    PanBtnBar->setFixedWidth(barWidth_);
    PanEntry = new QFrame(PanBtnBar);
    PanEntry->setObjectName(QStringLiteral("PanEntry"));
    PanEntry->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    MyChart = new TChart(this);
    MyChart->SetTitle(QStringLiteral("波形图"));
    MyChart->BottomAxis().SetTitle(QStringLiteral("时间(单位ms)"));
    // One axis unit per ten samples, the scale the traces use for x: 20000 samples give 0 to 2000,
    // none gives 0 to 1000.
    MyChart->BottomAxis().SetMinMax(0, SampleCount() > 0 ? SampleCount() / 10 : 1000);
    // Twenty-four units, matching the 24 lanes ArrangeButtons divides the plot into.
    MyChart->LeftAxis().SetMinMax(0, 24);
    MyChart->installEventFilter(this);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(PanBtnBar);
    layout->addWidget(MyChart, 1);
    ReadOut = new TCursorReadOut(this);
    layout->addWidget(ReadOut);

    // Series in drawing order: lanes first, the cursor lines last so they stay on top.
    for (int k = 1; k <= kBreakCount; ++k)
        gChanSeries[k] = &MyChart->AddSeries(QStringLiteral("Series") + kBreakNames[k], PhaseColour(k));
    SeriesDistance = &MyChart->AddSeries(QStringLiteral("SeriesDistance"), kClBlue);
    SeriesSpeed = &MyChart->AddSeries(QStringLiteral("SeriesSpeed"), kClBlue);
    SeriesV = &MyChart->AddSeries(QStringLiteral("SeriesV"), kClPurple);
    SeriesI = &MyChart->AddSeries(QStringLiteral("SeriesI"), kClPurple);
    point1 = &MyChart->AddSeries(QStringLiteral("point1"), kClMaroon);
    Point2 = &MyChart->AddSeries(QStringLiteral("Point2"), kClMaroon);
    Point3 = &MyChart->AddSeries(QStringLiteral("Point3"), kClMaroon);
    Point4 = &MyChart->AddSeries(QStringLiteral("Point4"), kClMaroon);
    SeriesY1 = &MyChart->AddSeries(QStringLiteral("SeriesY1"), kClBlack);
    SeriesY2 = &MyChart->AddSeries(QStringLiteral("SeriesY2"), kClBlack);

    // Groups 0 to 2 hold one phase each ((k − 1) / 4 is 0 for A1..A4, 1 for B, 2 for C), 3 the
    // travel/speed pair, 4 the voltage/current pair. Sized once and never again: AddButton's slots
    // keep references to these elements.
    groups_.resize(5);
    for (int k = 1; k <= kBreakCount; ++k) {
        gChanSB[k] =
            AddButton(PanEntry, QString::fromLatin1(kBreakNames[k]), groups_[static_cast<std::size_t>((k - 1) / 4)]);
        // Connected after the group's own slot in AddButton, so when SBA1Click runs the group's
        // other buttons are already up.
        connect(gChanSB[k], &QToolButton::clicked, this, [this, k] { SBA1Click(gChanSB[k]); });
    }
    SBDistance = AddButton(PanBtnBar, QStringLiteral("行程"), groups_[3]);
    sBSpeed = AddButton(PanBtnBar, QStringLiteral("速度"), groups_[3]);
    sbV = AddButton(PanBtnBar, QStringLiteral("电压"), groups_[4]);
    sBI = AddButton(PanBtnBar, QStringLiteral("电流"), groups_[4]);
    // One button of each pair starts down, as PairClick keeps it; DrawChart then draws travel and
    // current.
    SBDistance->setChecked(true);
    sBI->setChecked(true);
    for (QToolButton* b : {SBDistance, sBSpeed})
        connect(b, &QToolButton::clicked, this, [this, b] { SBDistanceClick(b); });
    for (QToolButton* b : {sbV, sBI})
        connect(b, &QToolButton::clicked, this, [this, b] { sbVClick(b); });

    for (QLabel** label : {&lblMaxDg, &lblMaxDg1, &lblMaxXQ}) {
        *label = new QLabel(QStringLiteral("max"), PanBtnBar);
        (*label)->setFixedSize(barWidth_, (*label)->fontMetrics().height());
        (*label)->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    }
    lblMaxDg->setStyleSheet(QStringLiteral("color: blue"));
    lblMaxDg1->setStyleSheet(QStringLiteral("color: blue"));
    lblMaxXQ->setStyleSheet(QStringLiteral("color: purple"));
    lbldg = new QLabel(QStringLiteral("机械"), PanBtnBar);
    lblxq = new QLabel(QStringLiteral("线圈"), PanBtnBar);
    for (QLabel* heading : {lbldg, lblxq}) {
        heading->setFixedWidth(barWidth_);
        heading->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    }

    Cursors = new TChartCursors(*this);
}

// The cursors watch the chart, the read-out and the application's keys: they go before those do.
TChartPanel::~TChartPanel() { delete Cursors; }

QToolButton* TChartPanel::AddButton(QWidget* parent, const QString& caption, std::vector<QToolButton*>& group)
{
    auto* button = new QToolButton(parent);
    button->setText(caption);
    button->setCheckable(true);
    button->setFixedSize(kButtonWidth, kButtonHeight);
    // group is captured by reference in the slot below, which stays valid only while groups_ keeps
    // its size.
    group.push_back(button);
    // Within a group at most one button is down, and all may be up. This runs before the handler.
    connect(button, &QToolButton::clicked, this, [button, &group](bool down) {
        // Releasing a button leaves the rest of its group alone, so a whole group may be up.
        if (!down) return;
        for (QToolButton* other : group)
            if (other != button) other->setChecked(false);
    });
    return button;
}

TTraceFrame TChartPanel::Frame() const
{
    TTraceFrame frame;
    frame.leftMinimum = MyChart->LeftAxis().Minimum();
    frame.leftMaximum = MyChart->LeftAxis().Maximum();
    frame.bottom = &MyChart->BottomAxis();
    return frame;
}

void TChartPanel::ShowLabels()
{
    lblMaxDg->setText(QString::fromStdString(labels_.maxDg));
    lblMaxDg1->setText(QString::fromStdString(labels_.maxDg1));
    lblMaxXQ->setText(QString::fromStdString(labels_.maxXQ));
}

void TChartPanel::Redrawn()
{
    ShowLabels();
    MyChart->update();
}

// Unzooms first so the curves are drawn against the full axes. Only the down button's curve of
// each pair is drawn; the other's series is not emptied here.
void TChartPanel::DrawChart()
{
    MyChart->UndoZoom();
    if (SBDistance->isChecked())
        DrawTravelCurve();
    else
        DrawSpeedCurve();
    if (sbV->isChecked())
        DrawVoltageCurve();
    else
        DrawCurrentCurve();
    const TTraceFrame frame = Frame();
    // A down break button draws its trace expanded over its group's lanes.
    for (int k = 1; k <= kBreakCount; ++k) DrawChannel(frame, k, gChanSB[k]->isChecked(), *gChanSeries[k]);
    Redrawn();
}

void TChartPanel::DrawTravelCurve()
{
    ::DrawTravelCurve(Frame(), SBDistance->isChecked(), *SeriesDistance, {point1, Point2, Point3, Point4}, &labels_);
    Redrawn();
}

void TChartPanel::DrawSpeedCurve()
{
    ::DrawSpeedCurve(Frame(), sBSpeed->isChecked(), *SeriesSpeed, &labels_);
    Redrawn();
}

void TChartPanel::DrawVoltageCurve()
{
    ::DrawVoltageCurve(Frame(), sbV->isChecked(), *SeriesV, &labels_);
    Redrawn();
}

void TChartPanel::DrawCurrentCurve()
{
    ::DrawCurrentCurve(Frame(), sBI->isChecked(), *SeriesI, &labels_);
    Redrawn();
}

void TChartPanel::DrawBreakChannel(int Ch, bool Expanded)
{
    if (Ch < 1 || Ch > kBreakCount) return;
    ::DrawBreakChannel(Frame(), Ch, Expanded, *gChanSeries[Ch]);
    Redrawn();
}

void TChartPanel::DrawResistorChannel(int Ch, bool Expanded)
{
    if (Ch < 1 || Ch > kBreakCount) return;
    ::DrawResistorChannel(Frame(), Ch, Expanded, *gChanSeries[Ch]);
    Redrawn();
}

void TChartPanel::DrawAnalogChannel(int Ch, bool Expanded)
{
    if (Ch < 1 || Ch > kBreakCount) return;
    ::DrawAnalogChannel(Frame(), Ch, Expanded, *gChanSeries[Ch]);
    Redrawn();
}

void TChartPanel::SBA1Click(QToolButton* Sender)
{
    // The channel is found by searching gChanSB; a Sender that is not a break button does nothing.
    int tag = 0;
    for (int k = 1; k <= kBreakCount; ++k)
        if (gChanSB[k] == Sender) tag = k;
    if (tag == 0) return;
    MyChart->UndoZoom();
    const int first = GroupFirstChannel(tag);
    // All four lanes from the group's first channel are emptied before either branch redraws.
    for (int k = first; k < first + 4; ++k) gChanSeries[k]->Clear();
    const TTraceFrame frame = Frame();
    // Down: only the clicked break is drawn, stretched over the group's lanes. Up: all four come
    // back in their own lanes.
    if (Sender->isChecked()) {
        DrawChannel(frame, tag, true, *gChanSeries[tag]);
    } else {
        for (int k = first; k < first + 4; ++k) DrawChannel(frame, k, false, *gChanSeries[k]);
    }
    Redrawn();
}

// Exactly one button of a pair is down after every click, even when the pressed one was released.
void TChartPanel::PairClick(QToolButton* Sender, QToolButton* first, QToolButton* second)
{
    MyChart->UndoZoom();
    // With travel down, a click on speed puts speed down and travel up; a second click releasing
    // speed puts travel back down. setChecked emits no clicked signal, so no handler runs again.
    if (Sender == first)
        second->setChecked(!first->isChecked());
    else
        first->setChecked(!second->isChecked());
}

void TChartPanel::SBDistanceClick(QToolButton* Sender)
{
    PairClick(Sender, SBDistance, sBSpeed);
    // Both are redrawn: the curve whose button is now up empties itself, the other draws.
    DrawTravelCurve();
    DrawSpeedCurve();
}

void TChartPanel::sbVClick(QToolButton* Sender)
{
    PairClick(Sender, sbV, sBI);
    DrawVoltageCurve();
    DrawCurrentCurve();
}

void TChartPanel::ClearChart()
{
    for (std::size_t i = 0; i < MyChart->SeriesCount(); ++i) MyChart->Series(i).Clear();
    labels_ = {};
    Redrawn();
}

bool TChartPanel::GridVisible() const { return MyChart->BottomAxis().GridVisible(); }

void TChartPanel::SetGridVisible(bool visible)
{
    MyChart->BottomAxis().SetGridVisible(visible);
    MyChart->LeftAxis().SetGridVisible(visible);
    MyChart->update();
}

bool TChartPanel::eventFilter(QObject* watched, QEvent* event)
{
    // Only the chart's resizes matter here; the event still goes on to the chart.
    if (watched == MyChart && event->type() == QEvent::Resize) {
        ArrangeButtons();
        ReadOut->ArrangeControls(MyChart->height());
    }
    return QWidget::eventFilter(watched, event);
}

// Each curve button sits beside the lowest 20 pixels of its lane; the travel and coil buttons and
// figures beside their bands. The lanes are 1/24 of the plot's height each; on a chart too low for
// 20-pixel buttons they shrink to the lane, so neighbours never cover each other. The travel and coil
// buttons, with no trace between them, may take their whole lane where their captions need it.
void TChartPanel::ArrangeButtons()
{
    const QRect plot = MyChart->PlotRect();
    const float top0 = static_cast<float>(plot.top());
    // One lane is a 24th of the plot height: a 480-pixel plot gives 20.0, a 490-pixel one about
    // 20.42.
    const float step = static_cast<float>(plot.height()) / 24.0f;
    // One pixel less than a lane, at most 20: 480 and 490 both give 19, a 48-pixel plot gives 1.
    const int height = std::clamp(static_cast<int>(step) - 1, 1, kButtonHeight);
    // Taken from the lane rounded up and never below height: 480 gives 19, 490 gives 20.
    const int lane = std::clamp(static_cast<int>(std::ceil(step)) - 1, height, kButtonHeight);  // the closest two lanes
    // Puts a button of height h at the bottom of lane r: top0 10, step 20, r 0 and h 19 give a top
    // of 11.
    const auto laneTop = [&](int r, int h) { return RoundHalfEvenInt(r * step + top0 + step - h); };
    const int x = (barWidth_ - kButtonWidth) / 2;
    const auto place = [&](QToolButton* button, int r, int most) {
        const int frame = button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
        const int caption = button->fontMetrics().size(Qt::TextShowMnemonic, button->text()).height() + 2 * frame;
        // The caption's text height plus the style's frame on both sides, kept between height and
        // most; break buttons pass most = height and so get exactly height.
        const int h = std::clamp(caption, height, most);
        button->setFixedHeight(h);
        button->move(x, laneTop(r, h));
    };
    // Break k sits in lane k − 1: A1 in the top lane, C4 in lane 11.
    for (int k = 1; k <= kBreakCount; ++k) place(gChanSB[k], k - 1, height);
    place(SBDistance, 15, lane);
    place(sBSpeed, 16, lane);
    place(sbV, 22, lane);
    place(sBI, 23, lane);
    // C4's top + 20, unless C4 is taller than that leaves room for: the frame never crosses a button.
    const int panelHeight = std::max(gChanSB[12]->y() + 20, gChanSB[12]->geometry().bottom() + 1 + PanEntry->frameWidth());
    // The break buttons are children of PanEntry, whose corner is the bar's, so their y is also
    // the bar's.
    PanEntry->setGeometry(0, 0, barWidth_, panelHeight);
    // Below C4's lane, or below the frame where buttons lower than 20 pixels leave it lower than that.
    lblMaxDg->move(0, std::max(RoundHalfEvenInt(12 * step + top0), PanEntry->geometry().bottom() + 1));
    lblMaxDg1->move(0, RoundHalfEvenInt(20 * step + top0) - lblMaxDg1->height());  // right above lblMaxXQ
    lblMaxXQ->move(0, RoundHalfEvenInt(20 * step + top0));
    for (auto [heading, r] : {std::pair{lbldg, 14}, std::pair{lblxq, 21}}) {
        // Headings take the break buttons' height and sit at the bottom of lanes 14 and 21, just
        // above their pairs.
        heading->setFixedHeight(height);
        heading->move(0, laneTop(r, height));
    }
}
