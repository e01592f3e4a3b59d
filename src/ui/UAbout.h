#pragma once

#include <QDialog>

// The about box: product, version and date.
class TFrmAbout : public QDialog {
    Q_OBJECT
public:
    explicit TFrmAbout(QWidget* parent = nullptr);
};
