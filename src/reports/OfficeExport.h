#pragma once
// What the Word and Excel exports share: the way to the file name, the progress window with the
// steps the export waits in, the rule that one export runs at a time (they share the chart picture
// and the file dialog), and their warnings.

#include <QPointer>
#include <QString>

#include <string>

class TFrmMain;
class TFrmProcess;

class TExportProgress {
public:
    // Shows the window with its tip and the ranges of its two bars.
    TExportProgress(TFrmMain& form, const QString& tip, int countMin, int countMax, int progressMin, int progressMax);
    ~TExportProgress() { Close(); }
    TExportProgress(const TExportProgress&) = delete;
    TExportProgress& operator=(const TExportProgress&) = delete;

    void SetTip(const QString& tip);
    // One step: the bars set, the window shown and painted, 10 ms with the event loop running;
    // true once Cancel was pressed.
    bool Step(int count, int progress);
    void Close();

private:
    QPointer<TFrmProcess> FProcess;
};

// True while an export runs; a second one asked for meanwhile is not started.
class TExportRunning {
public:
    TExportRunning();
    ~TExportRunning();
    TExportRunning(const TExportRunning&) = delete;
    TExportRunning& operator=(const TExportRunning&) = delete;
    // False when another export was already running when this one was made.
    bool First() const { return FFirst; }

private:
    bool FFirst;
};

// The chart page shown, the chart picture taken (Picture gets its BMP bytes), the folder "报表文件"
// made, and the name of the report asked with the file dialog for files of that Suffix ("docx").
// Empty when the operator cancelled.
QString ChooseReportFile(TFrmMain& form, const QString& suffix, std::string& picture);

// A warning of the exports, captioned as every message of the program.
void WarnExport(const char* text);
