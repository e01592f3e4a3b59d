// The checks behind the screenshot tests, each tried on a window made wrong on purpose and on one
// made right, so that a sound picture of a real window means something.
#include <QCheckBox>
#include <QDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>

#include "LayoutChecks.h"

namespace {

// A caption long enough to overflow the narrow widths many rows give it; several rows double it or
// stack it on two lines to need more room than one line gives.
const QString kLongText = QStringLiteral("断路器动特性试验报告");

// Places Child at Rect in Parent.
template <class T>
T* Put(QWidget& parent, T* child, const QRect& rect)
{
    // Parenting first makes the rectangle below relative to the parent, so each row can place
    // children by the parent's own coordinates.
    child->setParent(&parent);
    child->setGeometry(rect);
    // The child comes back with its own type, so a row can go on to set its object name, text or
    // size in one expression.
    return child;
}

// The bare width the text takes in the widget's own font, with no margin, frame or indicator; rows
// add to it or stop at it to sit just inside or just outside what the check allows.
int Advance(const QWidget& widget, const QString& text) { return QFontMetrics(widget.font()).horizontalAdvance(text); }

}  // namespace

// QTest data columns need a registered metatype, so the builder type is declared before the data
// function uses it.
Q_DECLARE_METATYPE(std::function<void(QWidget&)>)

class LayoutChecksTest : public QObject {
    Q_OBJECT
    using TBuild = std::function<void(QWidget&)>;

private slots:
    // Each row builds children in a 400 x 300 window; the faults found must begin as the row says,
    // one each, or be none.
    void findsWhatThePictureGetsWrong_data()
    {
        QTest::addColumn<TBuild>("build");
        QTest::addColumn<QStringList>("expected");
        // An empty list means the row expects no fault at all.
        const QStringList none;

        QTest::newRow("label narrower than its text")
            << TBuild([](QWidget& w) { Put(w, new QLabel(kLongText), QRect(10, 10, 40, 30)); })
            << QStringList{"text cut: QLabel"};
        QTest::newRow("label as wide as its text") << TBuild([](QWidget& w) {
            auto* label = Put(w, new QLabel(kLongText), QRect(10, 10, 10, 30));
            // The placeholder width of 10 is replaced by the size hint, which gives the label room
            // for its whole text, so nothing may be reported.
            label->resize(label->sizeHint());
        }) << none;
        QTest::newRow("label lower than its text") << TBuild([](QWidget& w) {
            auto* label = Put(w, new QLabel(kLongText), QRect(10, 10, 300, 4));
            // Three pixels short of one line of the font, so the glyphs are clipped vertically
            // even though the width is ample.
            label->resize(300, label->fontMetrics().height() - 3);
        }) << QStringList{"text cut: QLabel"};
        QTest::newRow("label with two lines, room for one") << TBuild([](QWidget& w) {
            auto* label = Put(w, new QLabel(kLongText + QLatin1Char('\n') + kLongText), QRect(10, 10, 300, 4));
            // Two lines need about twice the line height; height plus 2 leaves room for only the
            // first.
            label->resize(300, label->fontMetrics().height() + 2);
        }) << QStringList{"text cut: QLabel"};
        QTest::newRow("framed label: the frame takes room from the text") << TBuild([](QWidget& w) {
            auto* label = Put(w, new QLabel(kLongText), QRect(10, 10, 10, 30));
            label->resize(Advance(*label, kLongText) + 2, 30);
            label->setFrameStyle(QFrame::Box | QFrame::Plain);
            // Text width plus 2 would fit a bare label, but a 4-pixel box frame takes 4 on each
            // side, leaving 6 pixels less than the text needs.
            label->setLineWidth(4);
        }) << QStringList{"text cut: QLabel"};
        QTest::newRow("word-wrapped label too low for its lines") << TBuild([](QWidget& w) {
            auto* label = Put(w, new QLabel(kLongText + kLongText), QRect(10, 10, 80, 4));
            label->setWordWrap(true);
            // Doubled text wrapped at 80 pixels spans several lines, yet the height allows only
            // one.
            label->resize(80, label->fontMetrics().height() + 2);
        }) << QStringList{"text cut: QLabel"};
        QTest::newRow("word-wrapped label as high as its lines") << TBuild([](QWidget& w) {
            auto* label = Put(w, new QLabel(kLongText + kLongText), QRect(10, 10, 80, 4));
            label->setWordWrap(true);
            // heightForWidth gives the exact height the wrapped lines need at width 80, so this is
            // the passing twin of the row above.
            label->resize(80, label->heightForWidth(80));
        }) << none;
        QTest::newRow("rich-text label narrower than its text") << TBuild([](QWidget& w) {
            // The markup tags are not drawn, so the check must measure the rendered bold text; 60
            // pixels is still too narrow for it.
            Put(w, new QLabel(QStringLiteral("<b>") + kLongText + QStringLiteral("</b>")), QRect(10, 10, 60, 30));
        }) << QStringList{"text cut: QLabel"};
        QTest::newRow("picture label, no text to fit") << TBuild([](QWidget& w) {
            auto* label = Put(w, new QLabel, QRect(10, 10, 8, 8));
            QPixmap picture(32, 32);
            picture.fill(Qt::red);
            // A 32-pixel picture in an 8-pixel label is clipped, but there is no text, so no text
            // fault is expected.
            label->setPixmap(picture);
        }) << none;

        QTest::newRow("push button narrower than its caption") << TBuild([](QWidget& w) {
            auto* button = Put(w, new QPushButton(QStringLiteral("液晶屏设置(&S)...")), QRect(10, 10, 10, 10));
            // Width equals the caption without the ampersand, the drawn text alone, leaving
            // nothing for the button's margins.
            button->resize(Advance(*button, QStringLiteral("液晶屏设置(S)...")), button->sizeHint().height());
        }) << QStringList{"text cut: QPushButton"};
        QTest::newRow("push button lower than its caption") << TBuild([](QWidget& w) {
            auto* button = Put(w, new QPushButton(QStringLiteral("确定")), QRect(10, 10, 10, 10));
            // Exactly one font line high leaves no room for the button's frame around the caption.
            button->resize(button->sizeHint().width(), button->fontMetrics().height());
        }) << QStringList{"text cut: QPushButton"};
        QTest::newRow("push button of its size hint, mnemonic not counted") << TBuild([](QWidget& w) {
            auto* button = Put(w, new QPushButton(QStringLiteral("通讯设置(&C)...")), QRect(10, 10, 10, 10));
            // The size hint is the button's own idea of enough room; a fault here would mean the
            // check counted the mnemonic ampersand as drawn width.
            button->resize(button->sizeHint());
        }) << none;
        QTest::newRow("check box with room for the text but not the box") << TBuild([](QWidget& w) {
            auto* box = Put(w, new QCheckBox(QStringLiteral("辅开切时")), QRect(10, 10, 10, 10));
            // Two pixels beyond the text is enough for the words but not for the check indicator
            // and its spacing beside them.
            box->resize(Advance(*box, box->text()) + 2, box->sizeHint().height());
        }) << QStringList{"text cut: QCheckBox"};
        QTest::newRow("check box of its size hint") << TBuild([](QWidget& w) {
            auto* box = Put(w, new QCheckBox(QStringLiteral("辅开切时")), QRect(10, 10, 10, 10));
            box->resize(box->sizeHint());
        }) << none;
        QTest::newRow("radio button with room for the text but not the indicator") << TBuild([](QWidget& w) {
            auto* radio = Put(w, new QRadioButton(QStringLiteral("外同步采样")), QRect(10, 10, 10, 10));
            radio->resize(Advance(*radio, radio->text()) + 2, radio->sizeHint().height());
        }) << QStringList{"text cut: QRadioButton"};
        QTest::newRow("tool button narrower than its caption") << TBuild([](QWidget& w) {
            auto* button = Put(w, new QToolButton, QRect(10, 10, 20, 24));
            button->setText(QStringLiteral("行程"));
            // Width equal to the text leaves no padding for the tool button's bevel.
            button->resize(Advance(*button, button->text()), 24);
        }) << QStringList{"text cut: QToolButton"};
        QTest::newRow("tool button with only its icon shown") << TBuild([](QWidget& w) {
            auto* button = Put(w, new QToolButton, QRect(10, 10, 20, 20));
            QPixmap picture(16, 16);
            picture.fill(Qt::blue);
            button->setIcon(QIcon(picture));
            button->setText(kLongText);
            // In icon-only style the long text is never drawn, so a 20-pixel button is not a cut
            // caption.
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        }) << none;
        QTest::newRow("group box narrower than its title") << TBuild([](QWidget& w) {
            auto* box = Put(w, new QGroupBox(QStringLiteral("触摸屏参数设置")), QRect(10, 10, 10, 80));
            // The title alone exactly fills the width; the group box's title margins push it past
            // the edge.
            box->resize(Advance(*box, box->title()), 80);
        }) << QStringList{"text cut: QGroupBox"};
        QTest::newRow("group box wider than its title") << TBuild([](QWidget& w) {
            auto* box = Put(w, new QGroupBox(QStringLiteral("触摸屏参数设置")), QRect(10, 10, 10, 80));
            // Forty spare pixels cover the title margins.
            box->resize(Advance(*box, box->title()) + 40, 80);
        }) << none;
        QTest::newRow("tab squeezed below its text") << TBuild([](QWidget& w) {
            auto* bar = Put(w, new QTabBar, QRect(10, 10, 120, 30));
            bar->setUsesScrollButtons(false);
            bar->setElideMode(Qt::ElideRight);
            bar->addTab(kLongText);
            // With scroll buttons off, two long tabs must share 120 pixels and are elided; each
            // tab is reported by its index.
            bar->addTab(kLongText);
        }) << QStringList{"text cut: tab 0", "text cut: tab 1"};

        QTest::newRow("two buttons over each other") << TBuild([](QWidget& w) {
            Put(w, new QPushButton(QStringLiteral("设置")), QRect(10, 10, 80, 30))
                ->setObjectName(QStringLiteral("BtnLedSet"));
            Put(w, new QPushButton(QStringLiteral("读取")), QRect(60, 20, 80, 30))
                ->setObjectName(QStringLiteral("BtnLedRead"));
        }) << QStringList{"overlap: QPushButton \"BtnLedSet\""};
        QTest::newRow("two buttons side by side, edges touching") << TBuild([](QWidget& w) {
            Put(w, new QPushButton(QStringLiteral("设置")), QRect(10, 10, 80, 30));
            // A QRect of width 80 at x 10 ends at x 89, so the second button at 90 touches without
            // sharing a pixel.
            Put(w, new QPushButton(QStringLiteral("读取")), QRect(90, 10, 80, 30));
        }) << none;
        QTest::newRow("a hidden button under another") << TBuild([](QWidget& w) {
            Put(w, new QPushButton(QStringLiteral("设置")), QRect(10, 10, 80, 30));
            // A hidden widget is not painted, so it cannot cover or be covered.
            Put(w, new QPushButton(QStringLiteral("读取")), QRect(10, 10, 80, 30))->hide();
        }) << none;
        QTest::newRow("two empty captions at one place") << TBuild([](QWidget& w) {
            Put(w, new QLabel, QRect(10, 10, 60, 18));
            // Empty labels without a frame paint nothing, so stacking them shows nothing wrong.
            Put(w, new QLabel, QRect(10, 10, 60, 18));
        }) << none;
        QTest::newRow("an empty framed caption over a button") << TBuild([](QWidget& w) {
            // The box frame makes the empty label visible, so its overlap with the button counts.
            Put(w, new QLabel, QRect(10, 10, 60, 18))->setFrameStyle(QFrame::Box);
            Put(w, new QPushButton(QStringLiteral("试")), QRect(10, 10, 80, 30));
        }) << QStringList{"overlap: QLabel"};
        QTest::newRow("a caption placed over its picture on purpose") << TBuild([](QWidget& w) {
            Put(w, new QLabel(QStringLiteral("测")), QRect(10, 10, 60, 30))->setObjectName(QStringLiteral("Meant"));
            // These two names are the pair listed as intended in the check call below, which is
            // why this row expects nothing.
            Put(w, new QPushButton(QStringLiteral("试")), QRect(10, 10, 80, 30))
                ->setObjectName(QStringLiteral("Under"));
        }) << none;
        QTest::newRow("pages of a stack, one shown") << TBuild([](QWidget& w) {
            auto* stack = Put(w, new QStackedWidget, QRect(10, 10, 200, 200));
            stack->addWidget(new QLabel(QStringLiteral("第一页")));
            // Only the current page of a stack is shown, so the two pages at one place are not an
            // overlap.
            stack->addWidget(new QLabel(QStringLiteral("第二页")));
        }) << none;
        QTest::newRow("a button nested in a group box is not its sibling") << TBuild([](QWidget& w) {
            auto* box = Put(w, new QGroupBox(QStringLiteral("开关状态")), QRect(10, 10, 200, 200));
            // The button sits inside the box as its child, not beside it, so covering the box is
            // no overlap.
            Put(*box, new QPushButton(QStringLiteral("刷新")), QRect(20, 40, 80, 30));
        }) << none;
        QTest::newRow("a button beyond the right edge of its group box") << TBuild([](QWidget& w) {
            auto* box = Put(w, new QGroupBox(QStringLiteral("开关状态")), QRect(10, 10, 200, 200));
            // 150 plus 80 ends at 230, 30 pixels past the box's 200-pixel width.
            Put(*box, new QPushButton(QStringLiteral("刷新")), QRect(150, 40, 80, 30));
        }) << QStringList{"outside: QPushButton"};
        QTest::newRow("a label below the window's bottom edge")
            << TBuild([](QWidget& w) { Put(w, new QLabel(QStringLiteral("再分时间")), QRect(10, 290, 100, 30)); })
            << QStringList{"outside: QLabel"};
    }
    void findsWhatThePictureGetsWrong()
    {
        QFETCH(TBuild, build);
        QFETCH(QStringList, expected);
        QWidget window;
        window.setObjectName(QStringLiteral("Window"));
        window.resize(400, 300);
        build(window);
        window.show();
        // Measured only once shown and exposed, so style, fonts and geometry are those actually
        // painted.
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // The one exception pair lets the deliberate caption-over-button row pass while every
        // other overlap is still reported.
        const QStringList faults = LayoutFaults(window, {{"Meant", "Under", "the row says so"}});
        // Counts are compared first so the loop below indexes only existing faults; the whole list
        // becomes the failure message.
        QVERIFY2(faults.size() == expected.size(), FaultMessage(faults).constData());
        // Only the start is matched, since each fault goes on to give sizes and positions that
        // vary with font and style.
        for (qsizetype i = 0; i < expected.size(); ++i)
            QVERIFY2(faults[i].startsWith(expected[i]),
                     qPrintable(faults[i] + QStringLiteral(" / expected: ") + expected[i]));
    }

    // A fault names the widget, its text and both sizes, so that the message alone says what to mend.
    void faultSaysWhichWidgetAndHowMuch()
    {
        QWidget window;
        window.resize(300, 200);
        auto* box = Put(window, new QGroupBox, QRect(0, 0, 300, 200));
        box->setObjectName(QStringLiteral("GroupLed"));
        // Twelve pixels wide cannot hold the three characters, so exactly one text fault is
        // expected.
        auto* label = Put(*box, new QLabel(QStringLiteral("最小值")), QRect(5, 30, 12, 40));
        label->setObjectName(QStringLiteral("lblMin"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QStringList faults = TextFaults(window);
        QCOMPARE(faults.size(), 1);
        // The needed width comes from the same font measure the check uses; the height after the x
        // is left unchecked.
        const QString needed = QStringLiteral("needs %1x").arg(Advance(*label, QStringLiteral("最小值")));
        // The window has no object name, so the path is expected to show its class before the
        // group box's name.
        for (const QString& part : {QStringLiteral("QLabel \"lblMin\" in QWidget/GroupLed"),
                                    QStringLiteral("\"最小值\""), needed, QStringLiteral("has 12x40 at (5,30 12x40)")})
            QVERIFY2(faults.constFirst().contains(part),
                     qPrintable(faults.constFirst() + QStringLiteral(" / lacks: ") + part));
    }

    // Dialogs are measured against the screen's available area; the main window's smallest size
    // against the 800 x 600 the operator may shrink it to.
    void windowFitsTheScreen()
    {
        // The available area leaves out panels and taskbars, so a window may use only this.
        const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
        QDialog fits;
        fits.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fits));
        // Frame size minus client size is the decoration; taking it off makes the outer frame
        // exactly the available area, the largest size that must still pass.
        fits.resize(screen - (fits.frameGeometry().size() - fits.size()));  // the whole screen, frame included
        // ScreenFitFaults is called again only to build the failure message.
        QVERIFY2(ScreenFitFaults(fits).isEmpty(), FaultMessage(ScreenFitFaults(fits)).constData());

        QDialog tooWide;
        tooWide.setObjectName(QStringLiteral("TFrmWide"));
        // One pixel wider than the available area is the smallest size that must fail.
        tooWide.setMinimumSize(screen + QSize(1, 0));
        tooWide.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tooWide));
        const QStringList faults = ScreenFitFaults(tooWide);
        QCOMPARE(faults.size(), 1);
        QVERIFY2(faults.constFirst().startsWith(QStringLiteral("too large: QDialog \"TFrmWide\"")),
                 qPrintable(faults.constFirst()));

        // A 640x480 page fits within 800x600; 601 pixels of height in the page alone already
        // exceed 600, so one fault.
        for (const auto& [central, faultCount] : {std::pair{QSize(640, 480), 0}, std::pair{QSize(640, 601), 1}}) {
            QMainWindow main;
            auto* page = new QLabel(kLongText);
            page->setMinimumSize(central);
            main.setCentralWidget(page);
            main.show();
            QVERIFY(QTest::qWaitForWindowExposed(&main));
            // The main window is judged by its minimum size against the given floor, not by its
            // current size.
            QCOMPARE(MinimumSizeFaults(main, QSize(800, 600)).size(), faultCount);
        }
    }
};

// Widgets need a QApplication, which this macro creates before running the slots.
QTEST_MAIN(LayoutChecksTest)
#include "LayoutChecksTest.moc"
