#pragma once
// The read-out beside the chart: resistances of the resistor channels, the two cursor times with the
// travel at each and between them, and the values at the pointer. Rows are placed from the chart's
// height so they keep their places as the window is sized.

#include <QWidget>

#include <array>
#include <vector>

class QLabel;
class QLineEdit;

class TCursorReadOut : public QWidget {
    Q_OBJECT
public:
    explicit TCursorReadOut(QWidget* parent = nullptr);

    // Resistances of channels A1, A2, B1, B2, C1, C2 and their unit labels.
    QLineEdit *EdtRA1, *EdtRA2, *EdtRB1, *EdtRB2, *EdtRC1, *EdtRC2;
    QLabel *lblRA1U, *lblRA2U, *lblRB1U, *lblRb2U, *lblRC1U, *lblRc2U;
    // The cursors: times (typed or from the pointer), travel at each, time and travel between them,
    // average speed.
    QLineEdit *EdtT1, *EdtS1, *EdtT2, *EdtS2, *Edtxt, *EdtxS, *EdtAveV;
    // At the pointer: travel, speed, coil voltage and current, time.
    QLineEdit *EdtS, *EdtV, *EdtU, *EdtI, *EdtT;

    std::array<QLineEdit*, 6> Resistances() const { return {EdtRA1, EdtRA2, EdtRB1, EdtRB2, EdtRC1, EdtRC2}; }
    std::array<QLabel*, 6> ResistanceUnits() const { return {lblRA1U, lblRA2U, lblRB1U, lblRb2U, lblRC1U, lblRc2U}; }

    // Ohms for closing resistors, milliohms for graphite contacts (iTouchType 2).
    void ArrangeResistanceUnits(int touchType);
    // Every read-out edit empty: no test on the chart.
    void Clear();
    // Row r at Round(r x Step + Top0 + Step), Step being 1/28 of the chart's height between its
    // margins; the edits shrink to their rows on a low chart so no two rows overlap.
    void ArrangeControls(int chartHeight);

private:
    struct TRow {
        int r;
        QWidget* caption;
        QLineEdit* edit;  // none on a heading row
        QLabel* unit;
    };
    QLineEdit* AddRow(int r, const char* editName, const QString& caption, const char* captionName,
                      const QString& unit, const char* unitName, QLabel** unitLabelOut = nullptr,
                      bool editable = false);
    QLabel* AddHeading(int r, const char* name, const QString& text);
    QLabel* NewLabel(const char* name, const QString& text);

    std::vector<TRow> rows_;
};
