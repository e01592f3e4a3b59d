// The preview window: status text, paging within the page total, the three zoom buttons, and the
// preview of a loaded test through the main window's preview action.
#include <QAction>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QToolBar>

#include "ReportFixture.h"
#include "platform/report/TReportPreview.h"
#include "reports/UDlgMainReport.h"
#include "reports/UDlgPreview.h"

namespace {

// Pages of A4 portrait paper, blank.
class TBlankPages : public TReportPages {
public:
    // The count is returned as given, and every page reports 210 x 297 mm and paints nothing, so
    // the preview has only sizes and a page total to work from.
    explicit TBlankPages(int count) : count_(count) {}
    int PageCount() const override { return count_; }
    QSizeF PageSizeMm(int) const override { return {210, 297}; }
    void PaintPage(QPainter&, int) const override {}

private:
    int count_;
};

}  // namespace

class ReportPreviewTest : public QObject {
    Q_OBJECT
private slots:
    void statusAndPagingStayWithinThePages()
    {
        // Declared before the preview, so it is destroyed after it: locals go in reverse order,
        // and the preview never holds a dangling page source.
        TBlankPages pages(3);
        TFrmPreview preview;
        preview.QRPreview1->SetPages(&pages);
        QVERIFY(preview.StatusPanel->text().isEmpty());  // until the first page is announced
        // QTRY_COMPARE runs the event loop while it polls, because the total can arrive after
        // SetPages returns; the status text is compared only once it has.
        QTRY_COMPARE(preview.TotalPages(), 3);
        QCOMPARE(preview.StatusPanel->text(), QStringLiteral(" 第 1 页   总 3 页"));

        struct Step {
            QAction* button;
            int page;
        };
        // Each step starts from the page the one before left, so the order matters. Prior on page
        // 1 stays on 1, and a third Next on page 3 stays on 3, which checks paging within the
        // total.
        for (const Step& step : {Step{preview.tbPrior, 1}, Step{preview.tbNext, 2}, Step{preview.tbNext, 3},
                                 Step{preview.tbNext, 3}, Step{preview.tbPrior, 2}, Step{preview.tbFirst, 1},
                                 Step{preview.tbLast, 3}}) {
            step.button->trigger();
            QCOMPARE(preview.QRPreview1->PageNumber(), step.page);
            QCOMPARE(preview.StatusPanel->text(), QStringLiteral(" 第 %1 页   总 3 页").arg(step.page));
        }
    }

    void buttonsAndHints()
    {
        TFrmPreview preview;
        // Listed in the toolbar's order, so one loop checks each tooltip and builds the expected
        // button order.
        const std::pair<QAction*, const char*> hints[] = {
            {preview.tbZToFit, "整张纸缩微显示"}, {preview.tb100, "100%显示"}, {preview.tbZToWidth, "调整为宽度适合"},
            {preview.tbFirst, "第一页"},         {preview.tbPrior, "上一页"},  {preview.tbNext, "下一页"},
            {preview.tbLast, "最后一页"},       {preview.tbExit, "退出预览"},
        };
        QList<QAction*> order;
        for (const auto& [action, hint] : hints) {
            QCOMPARE(action->toolTip(), QString::fromUtf8(hint));
            order << action;
        }
        QList<QAction*> shown;
        // Separators are dropped so that only the buttons' order is compared.
        for (QAction* action : preview.ToolBar1->actions())
            if (!action->isSeparator()) shown << action;
        QCOMPARE(shown, order);
        QCOMPARE(preview.windowTitle(), QStringLiteral("模板窗体"));
        QVERIFY(preview.tbZToWidth->isChecked());
        QCOMPARE(preview.QRPreview1->Zoom(), 100);
    }

    void zoomButtons()
    {
        TBlankPages pages(1);
        TFrmPreview preview;
        preview.resize(700, 500);
        // The window is shown and exposed before the pages are set, so ClientSize below is the
        // laid-out viewport that every zoom is checked against.
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        preview.QRPreview1->SetPages(&pages);
        const QSize client = preview.QRPreview1->ClientSize();
        const QWidget* page = preview.QRPreview1->widget();

        preview.tbZToFit->trigger();
        QVERIFY(preview.tbZToFit->isChecked() && !preview.tbZToWidth->isChecked());
        QCOMPARE(preview.QRPreview1->Zoom(), preview.QRPreview1->FitZoom());
        // The whole page in view, with a twentieth to spare in one direction.
        QVERIFY(page->width() <= client.width() && page->height() <= client.height());
        QVERIFY(page->width() >= 0.9 * client.width() || page->height() >= 0.9 * client.height());

        preview.tb100->trigger();
        QCOMPARE(preview.QRPreview1->Zoom(), 100);
        QCOMPARE(page->size(), QSize(794, 1123));  // 210 x 297 mm at 96 pixels an inch

        preview.tbZToWidth->trigger();
        QCOMPARE(preview.QRPreview1->Zoom(), preview.QRPreview1->WidthZoom());
        // Width zoom leaves the page between 89% and 91% of the client width. For a client 600
        // wide, that is 534 to 546 pixels.
        QVERIFY(page->width() <= 0.91 * client.width() && page->width() >= 0.89 * client.width());

        preview.setAttribute(Qt::WA_DeleteOnClose, false);  // on the stack here
        // With delete-on-close off, exit only hides the stack object, so isVisible can still be
        // asked afterwards.
        preview.tbExit->trigger();
        QVERIFY(!preview.isVisible());
    }

    void previewOfALoadedTestThroughTheMainWindow()
    {
        TReportWindow window;
        window.Load(TReportTestKind::ResistorClose);
        // The QPointer turns null once the preview is destroyed, which is how the end of the test
        // sees that the window freed itself.
        QPointer<TFrmPreview> seen;
        int windows = 0;
        // The callback runs while the preview is open, inside the trigger of the preview action,
        // so everything in it happens before that trigger returns.
        WhenPreviewShows(window.commands, [&](TFrmPreview& preview) {
            seen = &preview;
            QCOMPARE(preview.windowTitle(), QStringLiteral("预览试验报告"));
            QVERIFY(preview.isMaximized());
            QCOMPARE(preview.StatusPanel->text(), QStringLiteral(" 第 1 页   总 1 页"));
            QVERIFY(preview.Report());
            QCOMPARE(preview.QRPreview1->PageCount(), 1);
            QVERIFY(!preview.QRPreview1->widget()->size().isEmpty());
            // A second preview while this one is open brings this one forward instead.
            window.frm->ActPrintView->trigger();
            // Each visible preview adds one (a bool counts as 0 or 1), so a count of 1 shows that
            // the second trigger opened no new window.
            for (QWidget* top : QApplication::topLevelWidgets()) windows += qobject_cast<TFrmPreview*>(top) && top->isVisible();
            // With a single page, Next stays on page 1 and the status text is unchanged.
            preview.tbNext->trigger();
            QCOMPARE(preview.StatusPanel->text(), QStringLiteral(" 第 1 页   总 1 页"));
            preview.tbExit->trigger();
        });
        window.frm->ActPrintView->trigger();  // returns once the preview has closed
        // A failed check inside the lambda returns only from the lambda, so the failure is caught
        // here and the test stops.
        if (QTest::currentTestFailed()) return;
        QVERIFY(!window.commands->Preview());
        QCOMPARE(windows, 1);
        QTRY_VERIFY(seen.isNull());  // the window freed itself
        QVERIFY(window.recorder.Messages().empty());
    }

    void closingTheMainWindowEndsThePreview()
    {
        TReportWindow window;
        window.Load(TReportTestKind::MetalCloseOpen);
        gDataSaved = 1;  // nothing to offer to save on closing
        window.frm->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.frm.get()));
        // The main window closes from inside the preview's callback. The trigger must then return
        // with the main window hidden and no preview left.
        WhenPreviewShows(window.commands, [&](TFrmPreview&) { window.frm->close(); });
        window.frm->ActPrintView->trigger();
        QVERIFY(!window.frm->isVisible());
        QVERIFY(!window.commands->Preview());
    }
};

// QTEST_MAIN builds the application and runs each private slot as a test. The moc include is
// needed because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(ReportPreviewTest)
#include "ReportPreviewTest.moc"
