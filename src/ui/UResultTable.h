#pragma once
// The table page of the main window: the test header, one row of up to five cells per break and the
// summary fields, each edit known by the name the analysis and the reports use (TResultModel).

#include <QWidget>

#include <array>
#include <map>
#include <string>

#include "analysis/TResultModel.h"
#include "core/TTestParam.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QFrame;

// An edit with its small unit label to the right, placed as one.
struct TUnitEdit {
    QLineEdit* edit = nullptr;
    QLabel* unit = nullptr;
    void Move(int left, int top) const;
    void SetVisible(bool visible) const;
};

class TResultTablePage : public QWidget {
    Q_OBJECT
public:
    explicit TResultTablePage(QWidget* parent = nullptr);

    // Columns, captions and units for the contact type and operation of the settings.
    void ArrangeResultColumns(const TTestParam& param);
    // Vertical placement from the chart height H, and the side margins that keep the 800-pixel table
    // centred on a page of the given width (the pages of the notebook share one size).
    void ArrangeControls(int chartHeight, int pageWidth);

    // Every edit of the page shows its text in the model; edits the operator changes write back, so
    // the model always holds what is displayed.
    void BindModel(TResultModel* model);
    void ShowModel();

    // The edit of a name ("EdtVoltage", "gChanEdtTs3", "EdtDuanluAddr"); nullptr for an unknown one.
    QLineEdit* Edit(const std::string& name) const;
    QPlainTextEdit* Remark() const { return FRemark; }
    QLabel* Label(const std::string& name) const;
    // Every name the page shows, the remark included.
    std::vector<std::string> Names() const;

    // Per-break tables, index 1..12 = A1..C4; [0] unused.
    std::array<QLabel*, kBreakCount + 1> gChanLabel{};
    std::array<TUnitEdit, kBreakCount + 1> gChanEdtG{};
    std::array<TUnitEdit, kBreakCount + 1> gChanEdtTs{};
    std::array<TUnitEdit, kBreakCount + 1> gChanEdtTc{};
    std::array<TUnitEdit, kBreakCount + 1> gChanEdtTx{};
    std::array<TUnitEdit, kBreakCount + 1> gChanEdtJd{};

    QWidget* PanL() const { return FPanL; }
    QWidget* PanR() const { return FPanR; }

private:
    QLabel* AddLabel(const std::string& name, const QString& text);
    TUnitEdit AddUnitEdit(const std::string& name, const QString& unit, int width);
    void BuildHeader();
    void BuildRows();
    void BuildSummary();
    void PlaceRows(float top0, float step);

    QWidget* FPanL = nullptr;
    QWidget* FPanR = nullptr;
    QWidget* FTable = nullptr;  // the 800-pixel-wide table between the margins
    QFrame* FBevel = nullptr;
    QPlainTextEdit* FRemark = nullptr;
    TResultModel* FModel = nullptr;
    std::map<std::string, QLineEdit*> FEdits;
    std::map<std::string, QLabel*> FLabels;
    std::map<std::string, QLabel*> FUnits;  // by edit name
    // Summary groups (caption label, edit name) in the order they stand on the rows.
    struct TSummary {
        std::string label;
        std::string edit;
    };
    std::vector<std::pair<int, TSummary>> FSummaryLeft;   // row r -> group in the left summary column
    std::vector<std::pair<int, TSummary>> FSummaryRight;  // row r -> group in the right summary column
    std::vector<std::array<std::string, 4>> FHeaderRows;  // label, edit, label, edit of rows 1..5
};

// Round half to even of a 32-bit float, as every placement of the screen is computed.
int RoundHalfEven(float value);
