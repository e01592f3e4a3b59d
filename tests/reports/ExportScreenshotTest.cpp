// Pictures for a reviewer: the first page of the Word and the Excel report of a computed test as
// LibreOffice prints them, the chart picture the two documents carry, and the progress window of each
// export as it first shows, checked for what it must show: texts whole, no control over another,
// nothing outside the window, the window within the screen.
#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "LayoutChecks.h"
#include "LibreOffice.h"
#include "PdfTools.h"
#include "OfficeWindow.h"
#include "ui/UProcess.h"
#include "ui/UQtMainThread.h"

#ifndef TAV_SCREENSHOT_DIR
#error "TAV_SCREENSHOT_DIR names the folder for the pictures"
#endif

class ExportScreenshotTest : public QObject {
    Q_OBJECT
    TQtMainThread mainThread;

private slots:
    void initTestCase() { SetMainThread(&mainThread); }
    void cleanupTestCase() { SetMainThread(nullptr); }

    void rendersTheFirstPageOfEachReport()
    {
        const QString dir = QStringLiteral(TAV_SCREENSHOT_DIR);
        QVERIFY(QDir().mkpath(dir));
        TOfficeWindow window;
        window.LoadTest(3);
        window.Type("EdtDuanluCoop", QStringLiteral("平高电气"));
        window.Type("EdtTestDate", QStringLiteral("2026-03-12"));
        window.Type("MemoRemark", QStringLiteral("分闸线圈已更换\n复测合格"));
        const QString word = window.reports + QStringLiteral("/ExportWord.docx");
        const QString excel = window.reports + QStringLiteral("/ExportExcel.xlsx");
        // The export holds the main thread in its progress steps; the watch runs inside their waits.
        QString progressPicture;  // where the running export's progress window goes, until it is taken
        QStringList pictured, faults;
        QTimer watch;
        watch.setInterval(2);
        connect(&watch, &QTimer::timeout, this, [&] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                auto* process = qobject_cast<TFrmProcess*>(top);
                if (!process || !process->isVisible() || progressPicture.isEmpty()) continue;
                if (process->grab().save(progressPicture)) pictured << progressPicture;
                faults << LayoutFaults(*process) + ScreenFitFaults(*process);
                progressPicture.clear();
            }
        });
        watch.start();
        progressPicture = dir + QStringLiteral("/ExportWordProgress.png");
        window.Export(window.form->ActExportWord, word);
        progressPicture = dir + QStringLiteral("/ExportExcelProgress.png");
        window.Export(window.form->ActExportExcel, excel);
        watch.stop();
        QVERIFY(window.recorder.Messages().empty());
        QCOMPARE(pictured, QStringList({dir + QStringLiteral("/ExportWordProgress.png"),
                                        dir + QStringLiteral("/ExportExcelProgress.png")}));
        for (const QString& file : pictured) qInfo("picture: %s", qPrintable(file));
        QVERIFY2(faults.isEmpty(), FaultMessage(faults).constData());

        const QString chart = dir + QStringLiteral("/ExportChartPicture.png");
        QVERIFY(QImage(window.folder.Path() + QStringLiteral("t.bmp")).save(chart));
        qInfo("picture: %s", qPrintable(chart));

        if (LibreOffice().isEmpty()) QSKIP("soffice (LibreOffice) is not installed: no pages of the reports");
        QTemporaryDir out;
        for (const QString& document : {word, excel}) {
            const QString printed = ConvertToPdf(document, out.path());
            QVERIFY2(!printed.isEmpty(), qPrintable(document));
            const QString stem = dir + QLatin1Char('/') + QFileInfo(document).completeBaseName();
            pdf::Run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("80"), QStringLiteral("-png"),
                                                       QStringLiteral("-singlefile"), QStringLiteral("-f"), QStringLiteral("1"),
                                                       printed, stem});
            QVERIFY2(!QImage(stem + QStringLiteral(".png")).isNull(), qPrintable(stem));
            qInfo("picture: %s.png", qPrintable(stem));
        }
    }
};

QTEST_MAIN(ExportScreenshotTest)
#include "ExportScreenshotTest.moc"
