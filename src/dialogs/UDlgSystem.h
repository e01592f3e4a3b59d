#pragma once
// TFrmSystem ("液晶屏设置"): reads and sets the instrument's display contrast (value in use, minimum,
// maximum) and its touch-screen calibration (start and end of x and y). A read is answered in the
// background; a timer looks for the reply every 500 ms until it is whole, the line goes down (which
// the operator is told) or the dialog closes.

#include <QDialog>

#include <cstdint>
#include <vector>

class QLineEdit;
class QPushButton;
class QTimer;
class TFrmMain;

class TFrmSystem : public QDialog {
    Q_OBJECT
public:
    explicit TFrmSystem(TFrmMain& main, QWidget* parent = nullptr);

    void BtnLedSetClick();
    void BtnLedReadClick();
    void BtnChuSetClick();
    void BtnChuReadClick();
    // The polls of the two reads.
    void Timer1Timer();
    void Timer2Timer();

    QLineEdit* EdtLedUseData = nullptr;
    QLineEdit* EdtMinData = nullptr;
    QLineEdit* EdtMaxData = nullptr;
    QPushButton* BtnLedSet = nullptr;
    QPushButton* BtnLedRead = nullptr;
    QLineEdit* EdtSX = nullptr;
    QLineEdit* EdtEx = nullptr;
    QLineEdit* EdtSy = nullptr;
    QLineEdit* EdtEy = nullptr;
    QPushButton* BtnChuSet = nullptr;
    QPushButton* BtnChuRead = nullptr;
    QPushButton* BtnOk = nullptr;
    QPushButton* BtnCancel = nullptr;
    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A read of the instrument's values: its command, the reply's state, buffer and size, the edits
    // that show its bytes 2, 3 ..., the timer that polls for it, and the message when it cannot be sent.
    struct TRead {
        std::uint8_t command = 0;
        std::uint8_t state = 0;
        std::vector<std::uint8_t>* reply = nullptr;
        std::size_t replySize = 0;
        std::vector<QLineEdit*> edits;
        QTimer* poll = nullptr;
        const char* failure = "";
    };
    void StartRead(const TRead& read);
    void Poll(const TRead& read);

    struct TByteEdit {
        QLineEdit* edit;
        const char* name;
    };
    // The edits' values, each a whole number 0..255; the first that is not says so and gives false.
    bool ReadBytes(std::initializer_list<TByteEdit> edits, std::vector<std::uint8_t>& values);
    void Send(const std::vector<std::uint8_t>& frame, const char* failure);

    TFrmMain& FMain;
    TRead FContrastRead;
    TRead FTouchRead;
};
