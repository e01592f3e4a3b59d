/*
 * Builds the report table from labels and edits placed by hand inside one 800-pixel widget between
 * two margin panels, registering each by name in FEdits, FLabels and FUnits. The constructor
 * builds header, break rows and summary, then lays them out once with ArrangeControls.
 * ArrangeResultColumns shows, hides and moves the break columns horizontally, while PlaceRows sets
 * every top from one row step and keeps the left that the column code chose. BindModel ties the
 * edits to a TResultModel: typing writes through by name, and ShowModel pushes the model's texts
 * back into the edits.
 */
#include "UResultTable.h"

#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <algorithm>
#include <cmath>

#include "UOneLineEdit.h"

namespace {

constexpr int kCellWidth = 58;  // "11999.9", the longest time of a 12 s record, shows whole
constexpr int kColumnStep = 80;  // the cells of a row stand at 64, 144, 224 and 304
constexpr int kEditHeight = 21;
constexpr int kCaptionHeight = 18;
constexpr int kUnitHeight = 16;
constexpr int kCaptionDrop = 3;  // captions and units stand this much below the top of their row
constexpr int kRowCaptionLeft = 40;
constexpr int kFirstCellLeft = 64;
// Index 0 is empty so that break k (1..kBreakCount) reads kBreakNames[k]; k = 6 gives "B2".
const char* const kBreakNames[kBreakCount + 1] = {"",   "A1", "A2", "A3", "A4", "B1", "B2",
                                                  "B3", "B4", "C1", "C2", "C3", "C4"};

// Numbered("lbl", 3, "") gives "lblA3"; k must lie in 0..kBreakCount.
std::string Numbered(const char* prefix, int k, const char* suffix)
{
    return std::string(prefix) + kBreakNames[k] + suffix;
}

}  // namespace

// With ties to even, both 25.5f and 26.5f give 26, and 37.5f gives 38.
int RoundHalfEven(float value)
{
    return static_cast<int>(std::nearbyint(value));  // the default rounding mode is to nearest, ties to even
}

// The unit goes 2 pixels right of the edit's current width and kCaptionDrop lower, so an edit must
// get its new width before it is moved.
void TUnitEdit::Move(int left, int top) const
{
    edit->move(left, top);
    unit->move(left + edit->width() + 2, top + kCaptionDrop);
}

void TUnitEdit::SetVisible(bool visible) const
{
    edit->setVisible(visible);
    unit->setVisible(visible);
}

// Zero margins and spacing let the two margin panels alone centre FTable; ArrangeControls(500,
// 800) gives the first layout, and a width of 800 leaves both margins at 0.
TResultTablePage::TResultTablePage(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    FPanL = new QWidget(this);
    FPanR = new QWidget(this);
    FTable = new QWidget(this);
    FTable->setObjectName(QStringLiteral("PanTable"));
    FPanL->setObjectName(QStringLiteral("PanL"));
    FPanR->setObjectName(QStringLiteral("PanR"));
    FPanL->setFixedWidth(0);
    FPanR->setFixedWidth(0);
    layout->addWidget(FPanL);
    layout->addWidget(FTable, 1);
    layout->addWidget(FPanR);

    BuildHeader();
    BuildRows();
    BuildSummary();
    ArrangeControls(500, 800);
}

// A repeated name replaces the map entry; the earlier label stays a child of FTable but can no
// longer be found by name.
QLabel* TResultTablePage::AddLabel(const std::string& name, const QString& text)
{
    auto* label = new QLabel(text, FTable);
    label->setObjectName(QString::fromStdString(name));
    FLabels[name] = label;
    return label;
}

// The unit's object name is name + "Unit", but FUnits keys it by the edit's own name, which is how
// PlaceRows finds it from a summary's edit name. textEdited fires only for the operator's typing,
// not for setText, so ShowModel's writes never echo back into the model.
TUnitEdit TResultTablePage::AddUnitEdit(const std::string& name, const QString& unit, int width)
{
    TUnitEdit result;
    result.edit = new QLineEdit(FTable);
    result.edit->setObjectName(QString::fromStdString(name));
    result.edit->resize(width, kEditHeight);
    result.unit = new QLabel(unit, FTable);
    result.unit->setObjectName(QString::fromStdString(name + "Unit"));
    result.unit->resize(28, kUnitHeight);
    FEdits[name] = result.edit;
    FUnits[name] = result.unit;
    connect(result.edit, &QLineEdit::textEdited, this, [this, name](const QString& text) {
        if (FModel) FModel->SetText(name, text.toStdString());
    });
    return result;
}

void TResultTablePage::BuildHeader()
{
    // The title font is the page font six points larger and bold; PlaceTitle only ever shrinks a
    // copy of it, so FTitleFont stays the upper bound.
    auto* title = AddLabel("lblTitle", QStringLiteral("断路器动特性试验报告"));
    FTitleFont = title->font();
    FTitleFont.setPointSizeF(FTitleFont.pointSizeF() + 6);
    FTitleFont.setBold(true);
    title->setFont(FTitleFont);
    title->setAlignment(Qt::AlignCenter);
    title->resize(800, 30);

    // Each row holds the left label and edit, then the right label and edit; row i of this list
    // stands at rowTop(i + 1) in PlaceRows.
    FHeaderRows = {
        {"lblDuanluType", "EdtDuanluType", "lblUserCoop", "EdtUserCoop"},
        {"lblDuanluAddr", "EdtDuanluAddr", "lblTestUser", "EdtTestUser"},
        {"lblDuanluCoop", "EdtDuanluCoop", "lblTestDate", "EdtTestDate"},
        {"lblDuanluNum", "EdtDuanluNum", "lblRemark", "MemoRemark"},
        {"lblDuanluDate", "EdtDuanluDate", "", ""},
    };
    const std::map<std::string, QString> captions = {
        {"lblDuanluType", QStringLiteral("型号规格")}, {"lblUserCoop", QStringLiteral("试验单位")},
        {"lblDuanluAddr", QStringLiteral("地点 / 线")}, {"lblTestUser", QStringLiteral("试验人员")},
        {"lblDuanluCoop", QStringLiteral("制造单位")}, {"lblTestDate", QStringLiteral("试验日期")},
        {"lblDuanluNum", QStringLiteral("出厂编号")},  {"lblRemark", QStringLiteral("备注")},
        {"lblDuanluDate", QStringLiteral("出厂日期")},
    };
    for (const auto& row : FHeaderRows) {
        for (int side = 0; side < 2; ++side) {
            const std::string& labelName = row[side * 2];
            const std::string& editName = row[side * 2 + 1];
            // An empty label means the side has no field, here the right side of the last row.
            if (labelName.empty()) continue;
            AddLabel(labelName, captions.at(labelName))->resize(66, kCaptionHeight);
            // The remark is a multi-line edit kept out of FEdits, so ShowModel and Names deal with
            // it on their own.
            if (editName == "MemoRemark") {
                FRemark = new QPlainTextEdit(FTable);
                FRemark->setObjectName(QStringLiteral("MemoRemark"));
                // textChanged also fires on setPlainText, so ShowModel sets "showing" around its
                // own write to keep the model from being written back with what it already holds.
                connect(FRemark, &QPlainTextEdit::textChanged, this, [this] {
                    if (FModel && FRemark->property("showing").toBool() == false)
                        FModel->SetText("MemoRemark", FRemark->toPlainText().toStdString());
                });
                continue;
            }
            auto* edit = new QLineEdit(FTable);
            edit->setObjectName(QString::fromStdString(editName));
            KeepOnOneLine(*edit);
            // Edits on the left are 250 wide; those on the right are 270.
            edit->resize(side == 0 ? 250 : 270, kEditHeight);
            FEdits[editName] = edit;
            connect(edit, &QLineEdit::textEdited, this, [this, editName](const QString& text) {
                if (FModel) FModel->SetText(editName, text.toStdString());
            });
        }
    }
    FBevel = new QFrame(FTable);
    FBevel->setFrameShape(QFrame::HLine);
    FBevel->setFrameShadow(QFrame::Sunken);
    FBevel->resize(720, 4);
}

void TResultTablePage::BuildRows()
{
    // Column captions start empty and at x 0; ArrangeResultColumns later gives them their text and
    // left.
    for (const char* name : {"lblg", "lblts", "lbltc", "lbltx", "lblSingleJD"})
        AddLabel(name, QString())->resize(60, kCaptionHeight);
    // Break k gets a caption and five cells, each named by TResultModel::ChanEdit, so the model
    // and the page agree on every cell's name.
    for (int k = 1; k <= kBreakCount; ++k) {
        gChanLabel[k] = AddLabel(Numbered("lbl", k, ""), QString::fromLatin1(kBreakNames[k]));
        gChanLabel[k]->resize(22, kCaptionHeight);
        const QString ms = QStringLiteral("ms");
        gChanEdtG[k] = AddUnitEdit(TResultModel::ChanEdit("G", k), ms, kCellWidth);
        gChanEdtTs[k] = AddUnitEdit(TResultModel::ChanEdit("Ts", k), ms, kCellWidth);
        // Tc's unit starts as a count for breaks 1..6 and as ms for 7..12; ArrangeResultColumns
        // overwrites it for every touch type except 2.
        gChanEdtTc[k] = AddUnitEdit(TResultModel::ChanEdit("Tc", k), k <= 6 ? QStringLiteral("次") : ms, kCellWidth);
        gChanEdtTx[k] = AddUnitEdit(TResultModel::ChanEdit("Tx", k), ms, kCellWidth);
        gChanEdtJd[k] = AddUnitEdit(TResultModel::ChanEdit("Jd", k), ms, kCellWidth);
        // A cell's unit ends where the next cell of the row begins.
        for (const TUnitEdit& cell : {gChanEdtG[k], gChanEdtTs[k], gChanEdtTc[k], gChanEdtTx[k], gChanEdtJd[k]})
            cell.unit->resize(kColumnStep - kCellWidth - 2, kUnitHeight);
    }
}

void TResultTablePage::BuildSummary()
{
    // row is the PlaceRows row index passed to rowTop; right selects the column at 590 instead of
    // 420.
    struct TDef {
        int row;
        bool right;
        const char* caption;
        const char* edit;
        const char* unit;
    };
    static const TDef defs[] = {
        {9, false, "A相同期", "EdtAx", "ms"},           {9, true, "动作方式", "EdtActMode", ""},
        {10, false, "B相同期", "EdtBx", "ms"},          {10, true, "操作电压", "EdtVoltage", "V"},
        {11, false, "C相同期", "EdtCx", "ms"},          {11, true, "线圈电流", "EdtTrigCurrent", "A"},
        {12, false, "三相同期", "Edt3x", "ms"},         {12, true, "线圈电阻", "EdtTrigR", "Ω"},
        {13, false, "辅开切时", "EdtFk", "ms"},         {14, false, "总行程", "EdtAlldistance", "mm"},
        {14, true, "无流时间", "EdtWLTime", "ms"},      {15, false, "开距", "EdtOpenDistance", "mm"},
        {15, true, "分合时间", "EdtFh", "ms"},          {16, false, "超程", "EdtOverDistance", "mm"},
        {16, true, "重合时间", "EdtcH", "ms"},          {17, false, "过冲行程", "EdtExcessDistance", "mm"},
        {17, true, "金短时间", "EdtJDTime", "ms"},      {18, false, "反弹行程", "EdtReboundDistance", "mm"},
        {18, true, "初分时间", "EdtCFTime", "ms"},      {19, false, "平均速度", "EdtSpeed", "m/s"},
        {19, true, "合闸时间", "EdtHZTime", "ms"},      {20, false, "最大速度", "EdtMaxSpeed", "m/s"},
        {20, true, "再分时间", "EdtZFTime", "ms"},
    };
    for (const TDef& def : defs) {
        std::string edit = def.edit;
        // The caption's name comes from the edit's name: "EdtVoltage" gives "lblVoltage", since
        // substr(3) drops the first three characters.
        TSummary summary{"lbl" + edit.substr(3), edit};
        AddLabel(summary.label, QString::fromUtf8(def.caption))->resize(60, kCaptionHeight);
        // Right-column edits are 80 wide and left ones 60; an empty unit still gets a label, so
        // FUnits holds an entry for every summary edit.
        AddUnitEdit(edit, QString::fromUtf8(def.unit), def.right ? 80 : 60);
        (def.right ? FSummaryRight : FSummaryLeft).push_back({def.row, summary});
    }
}

// Gives each column a left from the touch type and operation, with -1 hiding it; G always stands
// at 64. Touch 1 with operation 0 puts Ts at 144, Tx at 224 and Tc at 304 with an ohm unit; a
// touch other than 1 or 2 with operation 2 shows Ts at 144, Tc at 224 and Jd at 304.
void TResultTablePage::ArrangeResultColumns(const TTestParam& param)
{
    const int touch = param.iTouchType;
    const int operation = param.iOperateMode;
    // Jd appears only for operations 2 and 4, and only in the branches that also give it a left.
    const bool jdShown = operation == 2 || operation == 4;
    int leftG = kFirstCellLeft;
    int leftTs = -1, leftTc = -1, leftTx = -1, leftJd = -1;  // -1: column hidden
    QString tcUnit;
    // Under touch type 2, Tc is hidden, so its unit keeps whatever text it had.
    bool tcUnitChanges = true;
    QString captionTs, captionTc, captionTx;
    if (touch == 1 && operation == 0) {
        leftTs = 144, leftTx = 224, leftTc = 304;
        tcUnit = QStringLiteral(" Ω");
        captionTs = QStringLiteral("投入"), captionTx = QStringLiteral("切出"), captionTc = QStringLiteral("合阻");
    } else if (touch == 1 && operation == 1) {
        leftTx = 144;
        captionTx = QStringLiteral("切出");
    } else if (touch == 1) {
        leftTc = 144;
        if (jdShown) leftJd = 224;
        tcUnit = QStringLiteral(" Ω");
        captionTc = QStringLiteral("合阻");
    } else if (touch == 2) {
        leftTs = 144;
        tcUnitChanges = false;
        captionTs = QStringLiteral("阻触时间");
    } else {
        leftTs = 144, leftTc = 224;
        if (jdShown) leftJd = 304;
        tcUnit = QStringLiteral("次");
        captionTs = QStringLiteral("弹跳"), captionTc = QStringLiteral("次数");
    }

    for (int k = 1; k <= kBreakCount; ++k) {
        // Row captions move only sideways; their tops belong to PlaceRows.
        gChanLabel[k]->move(kRowCaptionLeft, gChanLabel[k]->y());
        const auto place = [](const TUnitEdit& cell, int left) {
            cell.SetVisible(left >= 0);
            // A hidden cell stays where it was; a shown one moves to its column and keeps its
            // current top.
            if (left >= 0) cell.Move(left, cell.edit->y());
        };
        place(gChanEdtG[k], leftG);
        place(gChanEdtTs[k], leftTs);
        place(gChanEdtTc[k], leftTc);
        place(gChanEdtTx[k], leftTx);
        place(gChanEdtJd[k], jdShown ? leftJd : -1);
        if (tcUnitChanges) gChanEdtTc[k].unit->setText(tcUnit);
    }

    // A caption always gets its text, and an empty text blanks a hidden column's caption, but it
    // moves only when it has text and a column. The offset of 15 sets it inside the 58-wide cell,
    // except Ts under touch 2, whose longer caption starts at the cell's left.
    const auto caption = [this](const char* name, const QString& text, int columnLeft, int offset) {
        QLabel* label = FLabels.at(name);
        label->setText(text);
        if (!text.isEmpty() && columnLeft >= 0) label->move(columnLeft + offset, label->y());
    };
    caption("lblg", QStringLiteral("时间"), leftG, 15);
    caption("lblts", captionTs, leftTs, touch == 2 ? 0 : 15);
    caption("lbltc", captionTc, leftTc, 15);
    caption("lbltx", captionTx, leftTx, 15);
    caption("lblSingleJD", jdShown && leftJd >= 0 ? QStringLiteral("金短") : QString(), leftJd, 15);
}

// For the constructor's H = 500: top0 = round(5 + 21) = 26, bottom2 = round(5 + 19) = 24, and step
// = (500 - 26 - 24) / 24 = 18.75. A page 1000 wide then gets 100-pixel margins.
void TResultTablePage::ArrangeControls(int chartHeight, int pageWidth)
{
    const float h = static_cast<float>(chartHeight);
    const float top0 = static_cast<float>(RoundHalfEven(0.01f * h + 21.0f));
    const float bottom2 = static_cast<float>(RoundHalfEven(0.01f * h + 19.0f));
    const float stepC = (h - top0 - bottom2) / 24.0f;
    PlaceRows(top0, stepC);

    // Widths under 800 give no margin at all; 801 gives 0.5, which rounds to 0, and 803 gives 1.5,
    // which rounds to 2.
    const int margin = RoundHalfEven(std::max(0.0f, (static_cast<float>(pageWidth) - 800.0f) / 2.0f));
    FPanL->setFixedWidth(margin);
    FPanR->setFixedWidth(margin);
}

void TResultTablePage::PlaceRows(float top0, float step)
{
    // Row r's top is round((r + 1) * step + top0); with step 18.75 and top0 26, row 0 is at 45,
    // row 1 at round(63.5) = 64, and row 9 at round(213.5) = 214.
    const auto rowTop = [&](int r) { return RoundHalfEven(static_cast<float>(r) * step + top0 + step); };
    // A small window sets the rows closer than an edit is high: edits, captions and units then keep to
    // their own row.
    const int pitch = static_cast<int>(std::ceil(step)) - 1;  // no two rows are closer
    const int editHeight = std::clamp(pitch, 1, kEditHeight);
    const int captionHeight = std::clamp(pitch - kCaptionDrop, 1, kCaptionHeight);
    const int unitHeight = std::clamp(pitch - kCaptionDrop, 1, kUnitHeight);
    const auto caption = [&](QWidget* label, int left, int top) {
        label->setGeometry(left, top + kCaptionDrop, label->width(), captionHeight);
    };
    const auto cell = [&](const TUnitEdit& edit, int left, int top) {
        edit.edit->resize(edit.edit->width(), editHeight);
        edit.unit->resize(edit.unit->width(), unitHeight);
        edit.Move(left, top);
    };

    // The title fills row 0 down to row 1, 64 - 45 = 19 pixels in the example.
    PlaceTitle(rowTop(0), rowTop(1) - rowTop(0));
    for (std::size_t i = 0; i < FHeaderRows.size(); ++i) {
        const int top = rowTop(static_cast<int>(i) + 1);
        const auto& row = FHeaderRows[i];
        for (int side = 0; side < 2; ++side) {
            const std::string& labelName = row[side * 2];
            if (labelName.empty()) continue;
            // Right-side captions stand at 420 and every edit 70 further right, so left edits
            // start at 110 and right ones at 490.
            const int labelLeft = side == 0 ? kRowCaptionLeft : 420;
            caption(FLabels.at(labelName), labelLeft, top);
            const std::string& editName = row[side * 2 + 1];
            if (editName == "MemoRemark") {
                // The remark reaches down over the next two rows: round(37.5) = 38 plus an
                // 18-pixel edit makes it 56 high in the example.
                FRemark->setGeometry(490, top, 270, RoundHalfEven(2.0f * step) + editHeight);
            } else {
                QLineEdit* edit = FEdits.at(editName);
                edit->setGeometry(labelLeft + 70, top, edit->width(), editHeight);
            }
        }
    }
    // The bevel sits 8 pixels below row 7's top, between the header on rows 1..5 and the column
    // captions on row 8.
    FBevel->move(kRowCaptionLeft, rowTop(7) + 8);
    for (const char* name : {"lblg", "lblts", "lbltc", "lbltx", "lblSingleJD"}) {
        QLabel* label = FLabels.at(name);
        // Each column caption keeps the x that ArrangeResultColumns gave it; only its top and
        // height change here.
        caption(label, label->x(), rowTop(8));
    }
    for (int k = 1; k <= kBreakCount; ++k) {
        // Break k takes row 8 + k, so A1..C4 fill rows 9..20, the same rows as the summary
        // columns.
        const int top = rowTop(8 + k);
        caption(gChanLabel[k], gChanLabel[k]->x(), top);
        for (const auto* column : {&gChanEdtG, &gChanEdtTs, &gChanEdtTc, &gChanEdtTx, &gChanEdtJd})
            cell((*column)[k], (*column)[k].edit->x(), top);
    }
    const auto placeSummary = [&](const std::vector<std::pair<int, TSummary>>& groups, int left) {
        for (const auto& [row, summary] : groups) {
            const int top = rowTop(row);
            caption(FLabels.at(summary.label), left, top);
            // The unit is looked up in FUnits under the edit's name, as AddUnitEdit stored it; the
            // edit stands 62 pixels right of its caption.
            cell(TUnitEdit{FEdits.at(summary.edit), FUnits.at(summary.edit)}, left + 62, top);
        }
    };
    placeSummary(FSummaryLeft, 420);
    placeSummary(FSummaryRight, 590);
}

void TResultTablePage::PlaceTitle(int top, int height)
{
    // In a small window the rows stand close: the title's type shrinks rather than slide under the
    // first header row, though never below the page's own.
    QFont font = FTitleFont;
    // Each pass takes one point off and measures again; the loop stops at the page font's size
    // even if the text is still taller than the row.
    while (font.pointSizeF() > this->font().pointSizeF() && QFontMetrics(font).height() > height)
        font.setPointSizeF(font.pointSizeF() - 1);
    QLabel* title = FLabels.at("lblTitle");
    title->setFont(font);
    // Only top and height change; the width of 800 set in BuildHeader stays.
    title->setGeometry(0, top, title->width(), height);
}

void TResultTablePage::BindModel(TResultModel* model)
{
    // The model is shown at once, so the edits match it before any edit can write back.
    FModel = model;
    ShowModel();
}

void TResultTablePage::ShowModel()
{
    // With no model bound, the edits keep whatever they show.
    if (!FModel) return;
    for (const auto& [name, edit] : FEdits) {
        const QString text = QString::fromStdString(FModel->Text(name));
        // Only texts that differ are set, so edits the model agrees with are left untouched;
        // setText emits no textEdited, so nothing returns to the model.
        if (edit->text() != text) edit->setText(text);
    }
    const QString remark = QString::fromStdString(FModel->Text("MemoRemark"));
    if (FRemark->toPlainText() != remark) {
        FRemark->setProperty("showing", true);
        FRemark->setPlainText(remark);
        FRemark->setProperty("showing", false);
    }
}

QLineEdit* TResultTablePage::Edit(const std::string& name) const
{
    auto it = FEdits.find(name);
    return it == FEdits.end() ? nullptr : it->second;
}

QLabel* TResultTablePage::Label(const std::string& name) const
{
    auto it = FLabels.find(name);
    return it == FLabels.end() ? nullptr : it->second;
}

// Names come in std::map order over every header, break and summary edit, with the remark added
// last because it is kept outside FEdits.
std::vector<std::string> TResultTablePage::Names() const
{
    std::vector<std::string> names;
    for (const auto& entry : FEdits) names.push_back(entry.first);
    names.push_back("MemoRemark");
    return names;
}
