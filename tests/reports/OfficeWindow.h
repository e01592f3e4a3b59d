#pragma once
// The main window as the Word and Excel exports need it: the report template beside the program as
// the build makes it, the window shown at a size where the chart has room, a test on screen.

#include "ReportsFixture.h"

#ifndef TAV_REPORT_TEMPLATE
#error "TAV_REPORT_TEMPLATE names the built report template"
#endif

struct TOfficeWindow : TExportWindow {
    QString reports;  // the folder "报表文件"

    TOfficeWindow()
    {
        reports = folder.Path() + QStringLiteral("报表文件");
        QDir().mkpath(folder.Path() + QStringLiteral("Model"));
        QFile::copy(QStringLiteral(TAV_REPORT_TEMPLATE), TemplatePath());
        form->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);  // the offscreen screen is only 800 x 600
        form->resize(1280, 800);
        form->show();
    }
    QString TemplatePath() const { return folder.Path() + QStringLiteral("Model/Model.pat"); }

    // A close operation of TestTimeTenths tenths of a second computed and drawn, as after a test run.
    void LoadTest(int testTimeTenths)
    {
        MakeCloseTest(testTimeTenths);
        form->ArrangeResultColumns();
        form->ClearResultFields();
        form->CalculateAndShow();
        form->DrawChart();
        form->ShowTestInfo();
    }

    // Runs the menu entry with the file dialog answering Path.
    void Export(QAction* action, const QString& path)
    {
        answers << path;
        action->trigger();
    }
};
