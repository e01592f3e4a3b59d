// Pictures of the instrument dialogs for a reviewer to look at: each over the main window at 1280 x 800,
// as the operator sees it. The offscreen platform draws no window frames, so each dialog gets a plain
// border and its caption drawn around it. Each picture is checked for what it must show: texts whole,
// no control over another, nothing outside its window, the window within the screen.
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include "InstrumentFixture.h"
#include "LayoutChecks.h"
#include "core/SwitchFile.h"
#include "dialogs/UDlgComm.h"
#include "dialogs/UDlgGetRecord.h"
#include "dialogs/UDlgSystem.h"
#include "dialogs/UDlgVoltageCheck.h"
#include "ui/UProcess.h"
#include "ui/UQtMainThread.h"

#ifndef TAV_SCREENSHOT_DIR
#error "TAV_SCREENSHOT_DIR names the folder for the pictures"
#endif

namespace {

// Height of the drawn caption bar; the frame starts this many pixels above the content's top-left
// corner.
constexpr int kTitleBar = 26;

// Window with a border and a caption bar, as a window manager would frame it.
void DrawFramed(QPainter& painter, QWidget& window, QPoint topLeft)
{
    // grab renders the widget into a pixmap even though the offscreen platform shows nothing; the
    // frame is sized from this pixmap, not from the widget's geometry.
    const QPixmap content = window.grab();
    // One pixel wider on each side and below, kTitleBar higher above: a 400 x 300 dialog at (440,
    // 250) gets the 402 x 327 rectangle from (439, 224).
    const QRect frame(topLeft - QPoint(1, kTitleBar), QSize(content.width() + 2, content.height() + kTitleBar + 1));
    // A frameless window gets neither border nor caption, only its content.
    if (!(window.windowFlags() & Qt::FramelessWindowHint)) {
        painter.fillRect(frame, QColor(60, 90, 140));
        painter.setPen(Qt::white);
        // The caption starts 10 pixels in from the frame's left edge, with its baseline 18 pixels
        // below the frame's top, inside the 26-pixel bar.
        painter.drawText(frame.adjusted(10, 0, 0, 0).topLeft() + QPoint(0, 18), window.windowTitle());
    }
    // Drawn after the fill, so the content covers the inside of the filled rectangle and leaves
    // only the one-pixel border and the caption bar showing.
    painter.drawPixmap(topLeft, content);
}

// Keeps the main window at picture size and composes each dialog onto a grab of it, checking the
// result before saving.
class TScreenshot {
public:
    // The window is enlarged, shown and given one event pass here, so every later Save grabs it at
    // 1280 x 800.
    TScreenshot(TFrmMain& main) : FMain(main)
    {
        FMain.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);  // the screen is only 800 x 600
        FMain.resize(1280, 800);
        FMain.show();
        QCoreApplication::processEvents();
    }

    // The main window with Dialog centred on it (and Extra, a window of the dialog, just below it); what
    // is wrong with the picture, nothing when it is sound.
    QStringList Save(QWidget& dialog, const QString& name, QWidget* extra = nullptr)
    {
        // The dialog is shown and fitted to its contents before its size is read for centring;
        // processEvents lets the layout settle first.
        dialog.show();
        dialog.adjustSize();
        QCoreApplication::processEvents();
        // Only the main window is grabbed; dialogs are painted onto this pixmap rather than
        // captured from a screen.
        QPixmap picture = FMain.grab();
        QPainter painter(&picture);
        // For a 400 x 300 dialog on the 1280 x 800 picture this gives (440, 250).
        const QPoint at((picture.width() - dialog.width()) / 2, (picture.height() - dialog.height()) / 2);
        DrawFramed(painter, dialog, at);
        // The extra window is centred horizontally under the dialog, its content 12 pixels below
        // the dialog's bottom edge.
        if (extra) DrawFramed(painter, *extra, at + QPoint(dialog.width() / 2 - extra->width() / 2, dialog.height() + 12));
        // The painter must finish before the pixmap is saved.
        painter.end();
        const QString dir = QStringLiteral(TAV_SCREENSHOT_DIR);
        const QString file = dir + QLatin1Char('/') + name + QStringLiteral(".png");
        qInfo("picture: %s", qPrintable(file));
        // Layout and screen-fit faults of the dialog and of any extra window come first; a failed
        // save adds one more line.
        QStringList faults = LayoutFaults(dialog) + ScreenFitFaults(dialog);
        if (extra) faults << LayoutFaults(*extra) + ScreenFitFaults(*extra);
        // A grab smaller than 1280 x 800 times the pixel ratio counts as a fault, since the
        // picture would not show the main window's full size; with || a failed mkpath skips the
        // save.
        if (!QDir().mkpath(dir) || picture.size() != QSize(1280, 800) * FMain.devicePixelRatio() || !picture.save(file))
            faults << QStringLiteral("not saved: ") + file;
        return faults;
    }

private:
    // Refers to the bench's main window; TScreenshot must not outlive it.
    TFrmMain& FMain;
};

}  // namespace

class InstrumentScreenshotTest : public QObject {
    Q_OBJECT
    TQtMainThread mainThread;

private slots:
    // The main-thread object is registered before any test runs and cleared after all have run.
    void initTestCase() { SetMainThread(&mainThread); }
    void cleanupTestCase() { SetMainThread(nullptr); }

    void transferDialogInEachMode()
    {
        TInstrumentBench bench;
        QVERIFY(QDir().mkpath(QString::fromStdString(SwitchTypeFolder())));
        // Three empty switch-type files give the dialog's lists entries; mode 3 later picks index
        // 1, which needs at least two.
        for (const char* type : {"ZN28-12", "LW36-126", "VS1-12"}) QVERIFY(WriteSwitchFile(SwitchTypeFolder() + type + ".switch", TSwitchType{}));
        TScreenshot screen(*bench.frm);
        // Index 0 is empty so that each mode number indexes its own picture name.
        const char* names[] = {"", "TransferReadRecord", "TransferUploadType", "TransferDownloadType", "TransferDeleteType"};
        for (int mode = 1; mode <= 4; ++mode) {
            // A fresh dialog for each mode, so no mode's state carries into the next picture.
            TFrmGetRecordData dialog(*bench.frm, bench.frm.get());
            // Mode 1 is how the dialog starts, so SetMode is only called for the others.
            if (mode != 1) dialog.SetMode(mode);
            if (mode == 3) {
                dialog.cbSpeedFile->showPopup();
                dialog.cbSpeedFile->hidePopup();
                dialog.cbSpeedFile->setCurrentIndex(1);
                dialog.EdtRecord->setText(QStringLiteral("5"));
            }
            const QStringList faults = screen.Save(dialog, QString::fromLatin1(names[mode]));
            QVERIFY2(faults.isEmpty(), FaultMessage(faults).constData());
        }
    }

    void recordReadWithItsProgressWindow()
    {
        TSessionOptions options;
        // This hold keeps the simulated instrument from finishing the read, so the progress window
        // is still up when the picture is taken.
        options.holds.push_back({'M', 2000});
        TInstrumentBench bench(options);
        TScreenshot screen(*bench.frm);
        TFrmGetRecordData dialog(*bench.frm, bench.frm.get());
        dialog.EdtRecord->setText(QStringLiteral("3"));
        bool taken = false;
        QStringList faults;
        // The picture is taken from inside BtnTestClick's read, once the receive state and count
        // match; cancelling through the progress window then lets BtnTestClick return.
        WhenTrue([] { return gRxState == 26 && gRxCount == 2000; },
                 [&] {
                     faults = screen.Save(dialog, QStringLiteral("TransferReadingRecord"), dialog.Process());
                     taken = true;
                     dialog.Process()->BtnCancel->click();
                 });
        dialog.show();
        dialog.BtnTestClick();
        // Without this, a read that never reached the condition would pass with no picture and no
        // faults.
        QVERIFY(taken);
        QVERIFY2(faults.isEmpty(), FaultMessage(faults).constData());
        bench.sim->Release();
    }

    void instrumentSettingsDialogs()
    {
        TSessionOptions options;
        // Holding this command's reply keeps the voltage calibration busy so its busy picture can
        // be taken.
        options.holds.push_back({0x91, 0});
        TInstrumentBench bench(options);
        TScreenshot screen(*bench.frm);
        {
            TFrmSystem dialog(*bench.frm, bench.frm.get());
            dialog.BtnLedReadClick();
            // Waits for the contrast read to end, so the edits show what was read.
            QVERIFY(WaitUntil([&] { return !dialog.Timer1->isActive(); }));
            const QStringList faults = screen.Save(dialog, QStringLiteral("DisplaySettings"));
            QVERIFY2(faults.isEmpty(), FaultMessage(faults).constData());
        }
        {
            TFrmVoltageCheck dialog(*bench.frm, bench.frm.get());
            QStringList faults = screen.Save(dialog, QStringLiteral("VoltageCalibration"));
            QVERIFY2(faults.isEmpty(), FaultMessage(faults).constData());
            dialog.BtnOkClick();
            // Waits for the turning picture to reach step 3, so the busy picture always shows the
            // same step.
            QVERIFY(WaitUntil([&] { return dialog.Frame() == 3; }));
            faults = screen.Save(dialog, QStringLiteral("VoltageCalibrationBusy"));
            QVERIFY2(faults.isEmpty(), FaultMessage(faults).constData());
            // Closes the dialog while the calibration is still held.
            dialog.reject();
        }
        {
            TFrmComm dialog(*bench.frm, bench.frm.get());
            const QStringList faults = screen.Save(dialog, QStringLiteral("SerialPort"));
            QVERIFY2(faults.isEmpty(), FaultMessage(faults).constData());
        }
        bench.sim->Release();
    }
};

QTEST_MAIN(InstrumentScreenshotTest)
#include "InstrumentScreenshotTest.moc"
