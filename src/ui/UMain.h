#pragma once

#include <QMainWindow>

// The program's one main window.
class TFrmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TFrmMain(QWidget* parent = nullptr);
};
