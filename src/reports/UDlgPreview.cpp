/*
 * Builds the top-level print preview window: a toolbar of zoom and page actions above a
 * TReportPreview, with a status bar label showing the page shown and the page total. The toolbar
 * actions are created from one table of member pointers and click handlers, and the three zoom
 * actions form an exclusive checkable group. The preview control's PageAvailable signal sets
 * FTotalPages, and the page buttons clamp to that total. QuickRepPreview binds a report's pages,
 * keeps the report, then titles, maximizes and shows the window. Closing unbinds the pages and the
 * window deletes itself.
 */
#include "UDlgPreview.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "UDlgMainReport.h"
#include "platform/report/TReportPreview.h"

TFrmPreview::TFrmPreview(QWidget* owner) : QWidget(owner, Qt::Window)
{
    setObjectName(QStringLiteral("FrmPreview"));
    // Closing deletes the window, and its destroyed signal is what the preview command's local
    // event loop waits on.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("模板窗体"));
    QFont type(QStringLiteral("宋体"));
    type.setPointSize(9);
    setFont(type);
    setMinimumSize(200, 100);
    resize(561, 408);
    // Centres the window on the primary screen, and leaves it where it is when there is no screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    palClient = new QWidget(this);
    palClient->setObjectName(QStringLiteral("palClient"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(palClient);
    auto* layout = new QVBoxLayout(palClient);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    ToolBar1 = new QToolBar(palClient);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QRPreview1 = new TReportPreview(palClient);
    QRPreview1->setObjectName(QStringLiteral("QRPreview1"));
    StatusBar1 = new QStatusBar(palClient);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    StatusPanel = new QLabel(StatusBar1);
    StatusBar1->addWidget(StatusPanel, 1);
    layout->addWidget(ToolBar1);
    layout->addWidget(QRPreview1, 1);
    layout->addWidget(StatusBar1);

    // Each row gives: where to store the action, its object name, its label, its hint, its
    // optional icon, and its handler. A null handler makes the action close the window.
    struct TButton {
        QAction* TFrmPreview::*action;
        const char* name;
        const char* text;
        const char* hint;
        int icon;  // a QStyle::StandardPixmap, or -1
        void (TFrmPreview::*click)();
    };
    const TButton buttons[] = {
        {&TFrmPreview::tbZToFit, "tbZToFit", "整页", "整张纸缩微显示", -1, &TFrmPreview::tbZToFitClick},
        {&TFrmPreview::tb100, "tb100", "100%", "100%显示", -1, &TFrmPreview::tb100Click},
        {&TFrmPreview::tbZToWidth, "tbZToWidth", "页宽", "调整为宽度适合", -1, &TFrmPreview::tbZToWidthClick},
        {&TFrmPreview::tbFirst, "tbFirst", "", "第一页", QStyle::SP_MediaSkipBackward, &TFrmPreview::tbFirstClick},
        {&TFrmPreview::tbPrior, "tbPrior", "", "上一页", QStyle::SP_MediaSeekBackward, &TFrmPreview::tbPriorClick},
        {&TFrmPreview::tbNext, "tbNext", "", "下一页", QStyle::SP_MediaSeekForward, &TFrmPreview::tbNextClick},
        {&TFrmPreview::tbLast, "tbLast", "", "最后一页", QStyle::SP_MediaSkipForward, &TFrmPreview::tbLastClick},
        {&TFrmPreview::tbExit, "tbExit", "退出", "退出预览", QStyle::SP_DialogCloseButton, nullptr},
    };
    auto* zoomGroup = new QActionGroup(this);
    zoomGroup->setExclusive(true);
    for (const TButton& button : buttons) {
        QString text = QString::fromUtf8(button.text);
        const QString hint = QString::fromUtf8(button.hint);
        // The page buttons have an empty label, so their hint becomes the action text, e.g.
        // tbFirst's text is its hint.
        auto* action = new QAction(text.isEmpty() ? hint : text, this);
        action->setObjectName(QString::fromLatin1(button.name));
        action->setToolTip(hint);
        action->setStatusTip(hint);
        if (button.icon >= 0) action->setIcon(style()->standardIcon(static_cast<QStyle::StandardPixmap>(button.icon)));
        if (button.click)
            connect(action, &QAction::triggered, this, button.click);
        else
            connect(action, &QAction::triggered, this, &QWidget::close);
        // Writes into the member the row names, so tbZToFit and the rest are set only after this
        // loop.
        this->*button.action = action;
    }
    for (QAction* zoom : {tbZToFit, tb100, tbZToWidth}) {
        zoom->setCheckable(true);
        zoomGroup->addAction(zoom);
    }
    // setChecked emits toggled, not triggered, so this only marks the button and does not call
    // tbZToWidthClick.
    tbZToWidth->setChecked(true);
    ToolBar1->addActions({tbZToFit, tb100, tbZToWidth});
    ToolBar1->addSeparator();
    ToolBar1->addActions({tbFirst, tbPrior, tbNext, tbLast});
    ToolBar1->addSeparator();
    ToolBar1->addAction(tbExit);
    // Page buttons show their pictures only; their hints say what they do.
    for (QAction* page : {tbFirst, tbPrior, tbNext, tbLast})
        if (QWidget* button = ToolBar1->widgetForAction(page)) static_cast<QToolButton*>(button)->setToolButtonStyle(Qt::ToolButtonIconOnly);

    connect(QRPreview1, &TReportPreview::PageAvailable, this, &TFrmPreview::PageAvailable);
}

void TFrmPreview::SetTitleMaximized(const QString& Title)
{
    setWindowTitle(Title);
    setWindowState(windowState() | Qt::WindowMaximized);
}

void TFrmPreview::ShowPageStatus()
{
    // E.g. page 3 of 12 reads " 第 3 页   总 12 页"; the current page comes from the control, and the
    // total from the last PageAvailable.
    StatusPanel->setText(QStringLiteral(" 第 %1 页   总 %2 页").arg(QRPreview1->PageNumber()).arg(FTotalPages));
}

void TFrmPreview::PageAvailable(int number)
{
    // The number reported is taken as the page total, not as the page to show.
    FTotalPages = number;
    ShowPageStatus();
}

void TFrmPreview::GoTo(int number)
{
    QRPreview1->SetPageNumber(number);
    ShowPageStatus();
}

void TFrmPreview::tbFirstClick() { GoTo(1); }

void TFrmPreview::tbPriorClick()
{
    // From page 1 this gives 0, which is turned back into 1.
    const int page = QRPreview1->PageNumber() - 1;
    GoTo(page == 0 ? 1 : page);
}

void TFrmPreview::tbNextClick()
{
    const int page = QRPreview1->PageNumber() + 1;
    // From page 12 of 12, the next page 13 exceeds the total and stays at 12.
    GoTo(page > FTotalPages ? FTotalPages : page);
}

void TFrmPreview::tbLastClick() { GoTo(FTotalPages); }

void TFrmPreview::tbZToFitClick() { QRPreview1->SetZoom(QRPreview1->FitZoom()); }

void TFrmPreview::tb100Click() { QRPreview1->SetZoom(100); }

void TFrmPreview::tbZToWidthClick() { QRPreview1->SetZoom(QRPreview1->WidthZoom()); }

void TFrmPreview::closeEvent(QCloseEvent* event)
{
    // The report and its pages belong to the caller, so both links are dropped before the window
    // is freed.
    FReport = nullptr;
    QRPreview1->SetPages(nullptr);
    QWidget::closeEvent(event);
}

TFrmPreview* QuickRepPreview(TQrpMain& report)
{
    // No owner is given, so this is a top-level window.
    auto* preview = new TFrmPreview;
    // The pages are bound before the window is shown, so the first paint already has them.
    preview->QRPreview1->SetPages(&report.Report());
    preview->FReport = &report;
    preview->SetTitleMaximized(report.Report().ReportTitle);
    preview->show();
    return preview;
}
