#pragma once
// TFrmComm ("通讯设置"): the serial port and its rate. OK keeps both in the settings and reopens the
// port with them; the status bar then shows whether the instrument is linked.

#include <QDialog>

class QComboBox;
class QPushButton;
class TFrmMain;

class TFrmComm : public QDialog {
    Q_OBJECT
public:
    // DevFolder is where the serial devices present are looked for.
    explicit TFrmComm(TFrmMain& main, QWidget* parent = nullptr, const QString& devFolder = QStringLiteral("/dev"));

    void BtnTestClick();

    QComboBox* ComboBox1 = nullptr;  // the port: a listed name or a typed device path
    QComboBox* cbrate = nullptr;
    QPushButton* BtnTest = nullptr;
    QPushButton* BtnCancel = nullptr;

private:
    TFrmMain& FMain;
};
