#pragma once
// The print preview window: the report's pages in the preview control, tool buttons for the zoom
// (whole page, 100 %, page width) and the pages (first, previous, next, last), and in the status bar
// the page shown and the page total. It is shown without being modal and frees itself when closed.

#include <QWidget>

class QAction;
class QLabel;
class QStatusBar;
class QToolBar;
class TQrpMain;
class TReportPages;
class TReportPreview;

class TFrmPreview : public QWidget {
    Q_OBJECT
public:
    explicit TFrmPreview(QWidget* owner = nullptr);

    // Caption := Title, and the window maximized.
    void SetTitleMaximized(const QString& Title);
    // " 第 n 页   总 m 页" in the status bar.
    void ShowPageStatus();
    int TotalPages() const { return FTotalPages; }
    TQrpMain* Report() const { return FReport; }

    QWidget* palClient = nullptr;
    QToolBar* ToolBar1 = nullptr;
    TReportPreview* QRPreview1 = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QLabel* StatusPanel = nullptr;
    QAction *tbZToFit = nullptr, *tb100 = nullptr, *tbZToWidth = nullptr;
    QAction *tbFirst = nullptr, *tbPrior = nullptr, *tbNext = nullptr, *tbLast = nullptr, *tbExit = nullptr;

    void tbFirstClick();
    void tbPriorClick();
    void tbNextClick();
    void tbLastClick();
    void tbZToFitClick();
    void tb100Click();
    void tbZToWidthClick();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    friend TFrmPreview* QuickRepPreview(TQrpMain& report);
    void PageAvailable(int number);
    void GoTo(int number);

    int FTotalPages = 0;
    TQrpMain* FReport = nullptr;
};

// The report's preview event: a preview window bound to the report's pages, titled with the report's
// title, maximized and shown. The report must stay until the window has closed.
TFrmPreview* QuickRepPreview(TQrpMain& report);
