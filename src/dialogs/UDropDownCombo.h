#pragma once
// An editable drop-down list that tells when it is about to drop down, so its list can be refilled.

#include <QComboBox>

class TDropDownCombo : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;

    void showPopup() override
    {
        emit DropDown();
        QComboBox::showPopup();
    }

signals:
    void DropDown();
};
