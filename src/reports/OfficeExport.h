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

// The menu entry of an export: unless another export runs, the chart page shown, the chart picture
// taken, the folder "报表文件" made, the name of the report asked with the file dialog for files of
// that Suffix ("docx"), and, when the operator gave one, ExportReport run with it and the picture's
// BMP bytes.
using TReportExport = void (*)(TFrmMain& form, const QString& fileName, const std::string& picture);
void RunReportExport(TFrmMain& form, const QString& suffix, TReportExport exportReport);

// Writes the finished report to FileName, replacing an earlier file only once complete, and sweeps
// that folder of what exports killed there left behind. False, with Error the errno of the cause,
// when it could not be written.
bool WriteReportFile(const QString& fileName, const std::string& bytes, int& error);

// Why a writer that has just returned false failed: the errno it left, which is cleared before a
// writer runs; EIO when it left none, for a writer that fails says so whether or not it knows why.
int FailureReason();

// A warning of the exports, captioned as every message of the program.
void WarnExport(const std::string& text);
