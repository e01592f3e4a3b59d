#pragma once
// The small borderless window every long wait shows: a tip, an animated picture, a bar counting the
// items of the operation, a bar for the progress within one item, and Cancel. The waiting code owns
// the loop; the window only shows what it is told and remembers whether Cancel was pressed. Closed in
// any way (by its caller, the window manager's close) it frees itself: its callers hold it through a
// QPointer, and a window gone counts as Cancel.

#include <QWidget>

#include <array>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

class TFrmProcess : public QWidget {
    Q_OBJECT
public:
    explicit TFrmProcess(QWidget* owner = nullptr);

    void SetTip(const QString& tip);
    void SetCountRange(int min, int max);
    void SetProgressRange(int min, int max);
    void SetPositions(int count, int progress);
    bool Cancelled() const { return FCancelled; }
    // One pass of a caller's wait loop: the positions, the window shown and repainted, 10 ms of
    // waiting with the event loop running (serial notices, the timer, Cancel); true once cancelled or
    // closed (the window may then be gone: the caller looks at its QPointer before touching it again).
    bool Step(int count, int progress);
    // Frame 1..4; anything outside is clamped.
    void ShowFrame(int frame);
    int Frame() const { return FFrame; }
    int ShownFrame() const { return FShownFrame; }

    QLabel* lblTip = nullptr;
    QLabel* Image1 = nullptr;
    QProgressBar* PBCount = nullptr;
    QProgressBar* PBProcess = nullptr;
    QPushButton* BtnCancel = nullptr;
    QTimer* Timer1 = nullptr;

    // Each tick of Timer1 shows the next picture (after the fourth comes the first).
    void Timer1Timer();

protected:
    // Cancel is the window's cancel button: Esc presses it.
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QRect AnchorArea() const;

    void BtnCancelClick() { FCancelled = true; }

    std::array<QPixmap, 4> FFrames;
    int FFrame = 1;
    int FShownFrame = 0;  // index of the picture last shown, 0..3
    bool FCancelled = false;
    bool FPlaced = false;  // centred when first shown
};
