#pragma once
// A main window with the report commands installed and a test loaded the way opening a file leaves
// it: results computed into the table, chart drawn, header shown. Three kinds of test cover the
// break tables of the report: close-open on metal contacts (five columns), close with closing
// resistors (five columns) and close on graphite contacts (three columns).

#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

#include "analysis/SampleFixture.h"
#include "PrintServiceStandIn.h"
#include "platform/Messages.h"
#include "reports/UDlgPreview.h"
#include "reports/UReportActions.h"
#include "ui/UMain.h"
#include "ui/UQtMainThread.h"
#include "ui/UiFixture.h"

enum class TReportTestKind { MetalCloseOpen, ResistorClose, GraphiteClose };

// The curves of MakeCloseTest with the contacts of Kind: a record of TestTimeTenths tenths of a second.
inline void MakeReportTest(TReportTestKind kind, int testTimeTenths)
{
    MakeCloseTest(testTimeTenths);
    const std::int32_t n = SampleCount();
    for (int k = 1; k <= kBreakCount; ++k) {
        const std::int32_t close = 1400 + 7 * k;
        switch (kind) {
        case TReportTestKind::MetalCloseOpen:
            gTestParam.iOperateMode = 2;
            fixture::SetContact(k, fixture::Steps(n, {{close, 200}, {close + 20, 10}, {close + 26, 200}, {close + 1000 + 3 * k, 10}}));
            break;
        case TReportTestKind::ResistorClose: {
            gTestParam.iTouchType = 1;
            gTestParam.iMinRes = 100;
            gTestParam.iMaxRes = 10;
            const bool mainContact = k == 3 || k == 4 || k == 7 || k == 8 || k == 11 || k == 12;
            if (mainContact)
                fixture::SetContact(k, fixture::Steps(n, {{1500 + k, 200}}));
            else  // open, then the resistor alone, then bypassed
                fixture::SetContact(k, fixture::Steps(n, {{0, 20}, {close - 100, 127}, {1500 + k, 220}}));
            break;
        }
        case TReportTestKind::GraphiteClose:
            gTestParam.iTouchType = 2;
            gTestParam.iMinCRes = 10;
            gTestParam.iMaxCRes = 18;
            fixture::SetContact(k, fixture::Steps(n, {{0, 255}, {close - 100, 150}, {close, 5}}));
            break;
        }
    }
}

// Waits run Qt's event loop while it lives, as in the program.
struct TQtWaits {
    TQtWaits() : previous(SetMainThread(&mainThread)) {}
    ~TQtWaits() { SetMainThread(previous); }
    TQtWaits(const TQtWaits&) = delete;
    TQtWaits& operator=(const TQtWaits&) = delete;
    TQtMainThread mainThread;
    TMainThread* previous;
};

// The window, with the recorder answering every message and the report commands installed; the
// print service is a stand-in without a printer until a test gives one.
struct TReportWindow {
    TQtWaits waits;
    TUiTestFolder folder;
    TMessageRecorder recorder;
    std::unique_ptr<TFrmMain> frm;
    TReportCommands* commands = nullptr;
    std::shared_ptr<TStandInPrintService> printService = std::make_shared<TStandInPrintService>();

    TReportWindow()
    {
        frm = std::make_unique<TFrmMain>();
        recorder.Clear();  // the port failure at start
        commands = InstallPrintReport(*frm);
        commands->Printer().SetService(printService);
    }

    // Loads a test as opening its file would: columns, results, chart and header.
    void Load(TReportTestKind kind, int testTimeTenths = 3)
    {
        MakeReportTest(kind, testTimeTenths);
        frm->ArrangeResultColumns();
        frm->ClearResultFields();
        frm->CalculateAndShow();
        frm->DrawChart();
        frm->ShowTestInfo();
        frm->UpdateFileActions();
    }

    // From now on the default printer, "PDF", offers Paper alone and gives it in Orientation; the
    // document of each job it takes is copied to Path.
    void UsePdfPrinter(const QString& path, QPageSize paper, QPageLayout::Orientation orientation)
    {
        printService->defaultPrinter = StandInPrinter(QStringLiteral("PDF"), paper, orientation);
        printService->documentCopy = path;
    }
};

// Runs Check once the preview window of Commands shows its report, from inside the preview action's
// wait (start it before triggering the action). A check failing in Check closes the preview, which
// ends the wait; the test function looks at QTest::currentTestFailed() once the action has returned.
inline void WhenPreviewShows(TReportCommands* commands, std::function<void(TFrmPreview&)> check)
{
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, commands, check] {
        TFrmPreview* preview = commands->Preview();
        if (!preview || !preview->isVisible() || preview->TotalPages() == 0) return;
        poll->stop();
        poll->deleteLater();
        const QPointer<TFrmPreview> shown = preview;
        check(*preview);
        if (QTest::currentTestFailed() && shown) shown->close();
    });
    poll->start(10);
}
