// The eight pages of the set-up dialog: their controls, captions and places.
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>

#include "UButtonPages.h"
#include "UDlgSetParam.h"
#include "UDropDownCombo.h"
#include "URadioGroup.h"
#include "addbtn95.h"
#include "ui/UOneLineEdit.h"

namespace {

// Fixed pixel width of every numeric edit on the pages; NewEdit uses it unless a caller passes
// another width, as the speed groups do with 48.
constexpr int kNumberWidth = 64;
// Wider fixed width for the free-text fields of the user page (breaker and tester edits, and the
// remark).
constexpr int kTextWidth = 190;

// Every caption in the file is a UTF-8 literal, most of them Chinese, and passes through here, so
// the source file must stay UTF-8 for the captions to read correctly.
QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

// Creates a line edit owned by parent, gives it the object name (so it can be found by name),
// fixes its width and hands it to KeepOnOneLine. No text, range or validator is set here; the
// ranges shown beside edits are plain labels.
QLineEdit* NewEdit(QWidget* parent, const char* name, int width = kNumberWidth)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setFixedWidth(width);
    KeepOnOneLine(*edit);
    return edit;
}

// Creates a radio owned by parent; Qt radios are auto-exclusive among siblings with the same
// parent widget, so the parent chosen here decides which radios untick each other.
QRadioButton* NewRadio(QWidget* parent, const char* name, const char* caption)
{
    auto* radio = new QRadioButton(Text(caption), parent);
    radio->setObjectName(QLatin1String(name));
    return radio;
}

// Every check box of the dialog: text left-aligned, box on the left, at the top, one line (the
// check box's defaults).
TCheckBox95* NewBox(QWidget* parent, const char* name, const char* caption)
{
    auto* box = new TCheckBox95(Text(caption), parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

// Unlike the edits, radios and boxes, group boxes get no object name.
QGroupBox* NewGroup(QWidget* parent, const char* caption)
{
    auto* group = new QGroupBox(Text(caption), parent);
    return group;
}

// A caption, its edit and its unit on one row of a grid.
void AddEditRow(QGridLayout* grid, int row, const char* caption, QLineEdit* edit, const char* unit = "")
{
    // Columns 0 to 2 hold caption, edit and unit; NewGrid stretches column 3, so these stay at
    // their natural width. An empty unit adds no label; unit is dereferenced, so it must not be
    // null.
    grid->addWidget(new QLabel(Text(caption)), row, 0);
    grid->addWidget(edit, row, 1);
    if (*unit != '\0') grid->addWidget(new QLabel(Text(unit)), row, 2);
}

// A radio or box followed by its edit and unit, kept together at the left of the row.
QHBoxLayout* WithEdit(QWidget* lead, QLineEdit* edit, const char* unit)
{
    // The unit label is added even when its text is empty; the trailing stretch takes the spare
    // width so the three widgets stay packed at the left.
    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    row->addWidget(lead);
    row->addWidget(edit);
    row->addWidget(new QLabel(Text(unit)));
    row->addStretch(1);
    return row;
}

// The member pointer lets RadioColumn store each radio it creates straight into the matching field
// of the form.
struct TRadioDef {
    QRadioButton* TFrmSetParam::*radio;
    const char* name;
    const char* caption;
};

// A group box of radios one below the other: one choice of the set-up.
QGroupBox* RadioColumn(TFrmSetParam& form, QWidget* page, const char* caption, std::initializer_list<TRadioDef> radios)
{
    // All radios of one call share this group box as parent, so they form one exclusive choice,
    // apart from the radios of any other column.
    QGroupBox* group = NewGroup(page, caption);
    auto* layout = new QVBoxLayout(group);
    for (const TRadioDef& def : radios) {
        // The field is written before the radio is laid out, so after the call the form's member
        // points at the same widget the group shows.
        form.*def.radio = NewRadio(group, def.name, def.caption);
        layout->addWidget(form.*def.radio);
    }
    layout->addStretch(1);
    return group;
}

// Both spacings are 6 pixels, and column 3 takes the spare width, so the caption, edit and unit
// columns of AddEditRow keep their natural width.
QGridLayout* NewGrid(QWidget* parent)
{
    auto* grid = new QGridLayout(parent);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(6);
    grid->setColumnStretch(3, 1);
    return grid;
}

}  // namespace

// Builds the eight pages and adds them to the page control in the order of the array below. Each
// Create call also stores its page and controls in the form's fields, so those fields are set only
// after this returns.
void TFrmSetParam::CreatePages()
{
    MyPageCtrl = new TButtonPageControl(QSize(100, 25), 4, this);
    MyPageCtrl->setObjectName(QStringLiteral("MyPageCtrl"));
    const struct {
        QWidget* page;
        const char* caption;
    } pages[] = {
        {CreateUserInfoPage(), "用户信息"}, {CreateTestModePage(), "测量模式"},  {CreateVoltageModePage(), "测速选型"},
        {CreateCloseOpenPage(), "合分操作"}, {CreateSourcePage(), "电源操控"}, {CreateTrigPage(), "同步触发"},
        {CreateActVoltagePage(), "动作电压"}, {CreateParamDisplayPage(), "参数显示"},
    };
    // AddPage receives the pages in array order, from user information to parameter display, each
    // with its converted caption.
    for (const auto& page : pages) MyPageCtrl->AddPage(page.page, Text(page.caption));
}

QWidget* TFrmSetParam::CreateUserInfoPage()
{
    // The page is kept both as the local used for layout and in the member TSUserInfo.
    auto* page = TSUserInfo = new QWidget;
    page->setObjectName(QStringLiteral("TSUserInfo"));
    auto* layout = new QHBoxLayout(page);

    QGroupBox* breaker = NewGroup(page, "断路器");
    QGridLayout* grid = NewGrid(breaker);
    const struct {
        QLineEdit* TFrmSetParam::*edit;
        const char* name;
        const char* caption;
    } breakerEdits[] = {
        {&TFrmSetParam::EdtDuanluAddr, "EdtDuanluAddr", "地址/线"},
        {&TFrmSetParam::EdtDuanluCoop, "EdtDuanluCoop", "制造单位"},
        {&TFrmSetParam::EdtDuanluNum, "EdtDuanluNum", "出厂编号"},
        {&TFrmSetParam::EdtDuanluDate, "EdtDuanluDate", "出厂日期"},
    };
    // The four breaker edits fill rows 0 to 3 in array order; the stretch then goes to row 4,
    // holding them at the top of the group.
    int row = 0;
    for (const auto& e : breakerEdits) {
        this->*e.edit = NewEdit(breaker, e.name, kTextWidth);
        (this->*e.edit)->setMaxLength(20);
        AddEditRow(grid, row++, e.caption, this->*e.edit);
    }
    grid->setRowStretch(row, 1);

    QGroupBox* tester = NewGroup(page, "试验者");
    grid = NewGrid(tester);
    EdtUserCoop = NewEdit(tester, "EdtUserCoop", kTextWidth);
    EdtTestUser = NewEdit(tester, "EdtTestUser", kTextWidth);
    EdtUserCoop->setMaxLength(20);
    EdtTestUser->setMaxLength(20);
    AddEditRow(grid, 0, "试验单位", EdtUserCoop);
    AddEditRow(grid, 1, "试验人员", EdtTestUser);
    MemoRemark = new QPlainTextEdit(tester);
    MemoRemark->setObjectName(QStringLiteral("MemoRemark"));
    MemoRemark->setFixedWidth(kTextWidth);
    MemoRemark->setTabChangesFocus(true);  // a remark takes line breaks, not tabs
    // AlignTop keeps the caption beside the first line of the multi-line remark instead of centred
    // on its height.
    grid->addWidget(new QLabel(Text("备注")), 2, 0, Qt::AlignTop);
    grid->addWidget(MemoRemark, 2, 1);
    // Row 2 takes the spare height, so the remark grows while the two edits above keep their size.
    grid->setRowStretch(2, 1);

    layout->addWidget(breaker);
    layout->addWidget(tester);
    return page;
}

// Grid rows: 0 the measuring time across both columns, 1 the two radio columns side by side, 2 the
// resistance limits across both columns, 3 an empty stretch row.
QWidget* TFrmSetParam::CreateTestModePage()
{
    auto* page = TSTestMode = new QWidget;
    page->setObjectName(QStringLiteral("TSTestMode"));
    auto* layout = new QGridLayout(page);

    auto* timeRow = new QHBoxLayout;
    EdtM3TestTime = NewEdit(page, "EdtM3TestTime");
    timeRow->addWidget(new QLabel(Text("测量时间")));
    timeRow->addWidget(EdtM3TestTime);
    // The range is only shown as text; nothing on this page checks the entered time.
    timeRow->addWidget(new QLabel(Text("S  (0.1~12.0)")));
    timeRow->addStretch(1);
    layout->addLayout(timeRow, 0, 0, 1, 2);

    // The three contact types are one exclusive choice; the two test-voltage radios in the next
    // column are a separate one.
    layout->addWidget(RadioColumn(*this, page, "触头类型",
                                  {{&TFrmSetParam::RBTouchType0, "RBTouchType0", "金属触头  25V"},
                                   {&TFrmSetParam::RBTouchType1, "RBTouchType1", "合闸电阻"},
                                   {&TFrmSetParam::RBTouchType2, "RBTouchType2", "石墨触头  10A"}}),
                      1, 0);
    layout->addWidget(RadioColumn(*this, page, "合闸电阻测试电压",
                                  {{&TFrmSetParam::RBhz1, "RBhz1", "25V"}, {&TFrmSetParam::RBHz2, "RBHz2", "50V"}}),
                      1, 1);

    // The four limits have different units (Ω, KΩ, mΩ), each shown in its own unit label; as
    // elsewhere, the ranges are not enforced here.
    QGroupBox* limits = NewGroup(page, "电阻范围");
    QGridLayout* grid = NewGrid(limits);
    EdtMinRes = NewEdit(limits, "EdtMinRes");
    EdtMaxRes = NewEdit(limits, "EdtMaxRes");
    EdtMincRes = NewEdit(limits, "EdtMincRes");
    EdtMaxcRes = NewEdit(limits, "EdtMaxcRes");
    AddEditRow(grid, 0, "合闸电阻下限", EdtMinRes, "Ω  (1~999)");
    AddEditRow(grid, 1, "合闸电阻上限", EdtMaxRes, "KΩ  (0.1~9.9)");
    AddEditRow(grid, 2, "石墨电阻下限", EdtMincRes, "mΩ  (0.1~9.9)");
    AddEditRow(grid, 3, "石墨电阻上限", EdtMaxcRes, "mΩ  (1~99)");
    layout->addWidget(limits, 2, 0, 1, 2);
    layout->setRowStretch(3, 1);
    return page;
}

// Two columns: the left holds the sensor and break-entry groups, with a stretch below them; the
// right holds the speed-definition group and takes the spare width through stretch factor 1.
QWidget* TFrmSetParam::CreateVoltageModePage()
{
    auto* page = TSVoltageMode = new QWidget;
    page->setObjectName(QStringLiteral("TSVoltageMode"));
    auto* layout = new QHBoxLayout(page);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    layout->addLayout(left);
    layout->addLayout(right, 1);

    QGroupBox* sensor = NewGroup(page, "传感器");
    auto* sensorLayout = new QVBoxLayout(sensor);
    // Both sensor radios are children of the sensor group, so they exclude each other; the edits
    // share that parent but, not being radios, do not take part.
    RBResSetup0 = NewRadio(sensor, "RBResSetup0", "标称长度");
    RBResSetup1 = NewRadio(sensor, "RBResSetup1", "校正行程");
    EdtResSetup0 = NewEdit(sensor, "EdtResSetup0");
    EdtResSetup1 = NewEdit(sensor, "EdtResSetup1");
    sensorLayout->addLayout(WithEdit(RBResSetup0, EdtResSetup0, "mm"));
    sensorLayout->addLayout(WithEdit(RBResSetup1, EdtResSetup1, "mm"));
    left->addWidget(sensor);

    QGroupBox* entry = NewGroup(page, "安装断口");
    auto* entryGrid = new QGridLayout(entry);
    // names and captions are parallel arrays read with the same index as EntryRadios, so entry i
    // of each must describe the same radio.
    const char* const names[] = {"RBA1", "RBA2", "RBA3", "RBA4", "RBB1", "RBB2", "RBB3", "RBB4",
                                 "RBC1", "RBC2", "RBC3", "RBC4", "RBguyou"};
    const char* const captions[] = {"A1", "A2", "A3", "A4", "B1", "B2", "B3", "B4",
                                    "C1", "C2", "C3", "C4", "固有分合闸时间"};
    for (std::size_t i = 0; i < EntryRadios.size(); ++i) {
        EntryRadios[i] = NewRadio(entry, names[i], captions[i]);
        // The first twelve fill a 3 by 4 grid row by row; for example i = 5 lands at row 1, column
        // 1 (B2). The thirteenth takes row 3 across all four columns. All thirteen share one group
        // box, so they are one exclusive choice.
        if (i < 12)
            entryGrid->addWidget(EntryRadios[i], static_cast<int>(i / 4), static_cast<int>(i % 4));
        else
            entryGrid->addWidget(EntryRadios[i], 3, 0, 1, 4);
    }
    // tuple_cat turns the 13-element array into a tuple, and tie copies each pointer into its
    // named field. This must follow the loop, so the named fields and the array hold the same
    // radios.
    std::tie(RBA1, RBA2, RBA3, RBA4, RBB1, RBB2, RBB3, RBB4, RBC1, RBC2, RBC3, RBC4, RBguyou) =
        std::tuple_cat(EntryRadios);
    left->addWidget(entry);
    left->addStretch(1);

    QGroupBox* speed = NewGroup(page, "速度定义");
    auto* speedLayout = new QGridLayout(speed);
    auto* typeRow = new QHBoxLayout;
    // The combo is editable with NoInsert, so typed text is not added to the list; the list is
    // filled from elsewhere.
    cbSpeedFile = new TDropDownCombo(speed);
    cbSpeedFile->setObjectName(QStringLiteral("cbSpeedFile"));
    cbSpeedFile->setEditable(true);
    cbSpeedFile->setInsertPolicy(QComboBox::NoInsert);
    cbSpeedFile->setMinimumWidth(150);
    BtnSave = new QPushButton(Text("保存"), speed);
    BtnSave->setObjectName(QStringLiteral("BtnSave"));
    BtnDelete = new QPushButton(Text("删除"), speed);
    BtnDelete->setObjectName(QStringLiteral("BtnDelete"));
    typeRow->addWidget(new QLabel(Text("开关型号")));
    typeRow->addWidget(cbSpeedFile, 1);
    typeRow->addWidget(BtnSave);
    typeRow->addWidget(BtnDelete);
    speedLayout->addLayout(typeRow, 0, 0, 1, 2);

    // The point group is a child of the speed group, so its two radios exclude only each other.
    QGroupBox* point = NewGroup(speed, "合分点");
    auto* pointLayout = new QVBoxLayout(point);
    RGHeFenDian0 = NewRadio(point, "RGHeFenDian0", "断口");
    RGHeFenDian1 = NewRadio(point, "RGHeFenDian1", "超程");
    EdtChaoCheng = NewEdit(point, "EdtChaoCheng");
    pointLayout->addWidget(RGHeFenDian0);
    pointLayout->addLayout(WithEdit(RGHeFenDian1, EdtChaoCheng, "mm"));
    speedLayout->addWidget(point, 1, 0);

    // A TRadioGroup with two items; its AddItem and ItemRow behaviour lives in that class.
    RGMaxSpeed = new TRadioGroup(Text("最大速度"), speed);
    RGMaxSpeed->setObjectName(QStringLiteral("RGMaxSpeed"));
    RGMaxSpeed->AddItem(Text("0.1ms"));
    RGMaxSpeed->AddItem(Text("10ms"));
    speedLayout->addWidget(RGMaxSpeed, 1, 1);

    // The speed intervals; the distance and percentage items carry their edit inside the item.
    const auto defineGroup = [speed](const char* name, const char* caption, const char* const items[5],
                                     QLineEdit*& distance, const char* distanceName, const char* distanceUnit,
                                     QLineEdit*& percent, const char* percentName, const char* percentUnit) {
        auto* group = new TRadioGroup(Text(caption), speed);
        group->setObjectName(QLatin1String(name));
        // Exactly five items are read from items, so each array passed must have five entries.
        // ItemRow(2) and ItemRow(3) then refer to the third and fourth items, and the two edits
        // are appended after them on the same row.
        for (int i = 0; i < 5; ++i) group->AddItem(Text(items[i]));
        // The edits are written through the reference parameters, so the caller's member fields
        // receive them; at 48 pixels they are narrower than the page's other numeric edits.
        distance = NewEdit(group, distanceName, 48);
        percent = NewEdit(group, percentName, 48);
        group->ItemRow(2)->addWidget(distance);
        group->ItemRow(2)->addWidget(new QLabel(Text(distanceUnit)));
        group->ItemRow(2)->addStretch(1);
        group->ItemRow(3)->addWidget(percent);
        group->ItemRow(3)->addWidget(new QLabel(Text(percentUnit)));
        group->ItemRow(3)->addStretch(1);
        return group;
    };
    // Index 2 ("前" / "后") gets the distance edit in mm, and index 3 ("全程" / "分--全程") gets the
    // percentage edit, following the ItemRow numbers in the lambda.
    const char* const closeItems[5] = {"前10ms", "前后各5ms", "前", "全程", "全程10%-90%"};
    const char* const openItems[5] = {"后10ms", "前后各5ms", "后", "分--全程", "全程10%-90%"};
    RGCloseDefine = defineGroup("RGCloseDefine", "合闸", closeItems, EdtClosePreS, "EdtClosePreS", "mm",
                                EdtCloseStartPer, "EdtCloseStartPer", "%--合");
    RGOpenDefine = defineGroup("RGOpenDefine", "分闸", openItems, EdtOpenLastS, "EdtOpenLastS", "mm", EdtOpenEndPer,
                               "EdtOpenEndPer", "%");
    speedLayout->addWidget(RGCloseDefine, 2, 0);
    speedLayout->addWidget(RGOpenDefine, 2, 1);
    // Row 3 is empty and takes the spare height, keeping the groups at the top.
    speedLayout->setRowStretch(3, 1);
    right->addWidget(speed);
    return page;
}

// Grid rows: 0 the operation choice across both columns, 1 the command durations and the
// open-close delay side by side, 2 the close-open options across both columns, 3 an empty stretch
// row.
QWidget* TFrmSetParam::CreateCloseOpenPage()
{
    auto* page = TSCloseOpenCtrl = new QWidget;
    page->setObjectName(QStringLiteral("TSCloseOpenCtrl"));
    auto* layout = new QGridLayout(page);

    // The mechanical-life radio belongs to the operations: ticking one unticks the other.
    QGroupBox* operation = NewGroup(page, "操作方式");
    auto* operationLayout = new QVBoxLayout(operation);
    auto* operations = new QHBoxLayout;
    RBClose = NewRadio(operation, "RBClose", "合闸");
    RBOpen = NewRadio(operation, "RBOpen", "分闸");
    RBCloseOpen = NewRadio(operation, "RBCloseOpen", "合分");
    RBOpenClose = NewRadio(operation, "RBOpenClose", "分合");
    RBOpenCloseOpen = NewRadio(operation, "RBOpenCloseOpen", "分合分");
    // Each operation radio stores its position as the dynamic property "tag": RBClose gets 0 and
    // RBOpenCloseOpen gets 4. Reordering the list below changes these numbers.
    int tag = 0;
    for (QRadioButton* radio : {RBClose, RBOpen, RBCloseOpen, RBOpenClose, RBOpenCloseOpen}) {
        radio->setProperty("tag", tag++);
        operations->addWidget(radio);
    }
    operations->addStretch(1);
    operationLayout->addLayout(operations);
    auto* life = new QHBoxLayout;
    // The two edits share the operation group as parent, but being line edits they do not affect
    // which radio is ticked.
    RBTestMode1 = NewRadio(operation, "RBTestMode1", "机械寿命测试");
    EdtM2TimeOffset = NewEdit(operation, "EdtM2TimeOffset");
    EdtM2TestNum = NewEdit(operation, "EdtM2TestNum");
    life->addWidget(RBTestMode1);
    life->addSpacing(12);
    life->addWidget(new QLabel(Text("合分间隔")));
    life->addWidget(EdtM2TimeOffset);
    life->addWidget(new QLabel(Text("S")));
    life->addSpacing(12);
    life->addWidget(new QLabel(Text("试验次数")));
    life->addWidget(EdtM2TestNum);
    life->addStretch(1);
    operationLayout->addLayout(life);
    layout->addWidget(operation, 0, 0, 1, 2);

    // The two durations are in ms; each row is caption, edit and unit from AddEditRow.
    QGroupBox* durations = NewGroup(page, "命令持续时间");
    QGridLayout* grid = NewGrid(durations);
    EdtCloseLastTime = NewEdit(durations, "EdtCloseLastTime");
    EdtOpenLastTime = NewEdit(durations, "EdtOpenLastTime");
    AddEditRow(grid, 0, "合闸持续时间", EdtCloseLastTime, "ms");
    AddEditRow(grid, 1, "分闸持续时间", EdtOpenLastTime, "ms");
    grid->setRowStretch(2, 1);
    layout->addWidget(durations, 1, 0);

    QGroupBox* openClose = NewGroup(page, "分合操作");
    grid = NewGrid(openClose);
    EdtOpenCloseDelay = NewEdit(openClose, "EdtOpenCloseDelay");
    AddEditRow(grid, 0, "分始延时", EdtOpenCloseDelay, "ms");
    grid->setRowStretch(1, 1);
    layout->addWidget(openClose, 1, 1);

    QGroupBox* closeOpen = NewGroup(page, "合分操作");
    auto* closeOpenLayout = new QVBoxLayout(closeOpen);
    // The three close-open options share one group box and so exclude each other; only the third
    // carries its delay edit.
    RbHFSetup0 = NewRadio(closeOpen, "RbHFSetup0", "断口合闸即合止分始");
    RBHFSetup1 = NewRadio(closeOpen, "RBHFSetup1", "辅开断开即合止分始");
    RBHFSetup2 = NewRadio(closeOpen, "RBHFSetup2", "合始延时");
    EdtHFSetup2 = NewEdit(closeOpen, "EdtHFSetup2");
    closeOpenLayout->addWidget(RbHFSetup0);
    closeOpenLayout->addWidget(RBHFSetup1);
    closeOpenLayout->addLayout(WithEdit(RBHFSetup2, EdtHFSetup2, "ms"));
    layout->addWidget(closeOpen, 2, 0, 1, 2);
    // Row 3 takes the spare height so the groups stay at the top.
    layout->setRowStretch(3, 1);
    return page;
}

// This page is stored in the member TSOpenCtrl; row 0 holds two independent radio columns, row 1
// the voltage edits across both.
QWidget* TFrmSetParam::CreateSourcePage()
{
    auto* page = TSOpenCtrl = new QWidget;
    page->setObjectName(QStringLiteral("TSOpenCtrl"));
    auto* layout = new QGridLayout(page);

    layout->addWidget(RadioColumn(*this, page, "操作电源",
                                  {{&TFrmSetParam::RBSourceMode0, "RBSourceMode0", "内电源主控"},
                                   {&TFrmSetParam::RBSourceMode1, "RBSourceMode1", "外电源主控"},
                                   {&TFrmSetParam::RBSourceMode2, "RBSourceMode2", "外同步采样"}}),
                      0, 0);
    layout->addWidget(RadioColumn(*this, page, "额定电压",
                                  {{&TFrmSetParam::RBSVoltage0, "RBSVoltage0", "110V"},
                                   {&TFrmSetParam::RBSVoltage1, "RBSVoltage1", "220V"}}),
                      0, 1);

    QGroupBox* voltage = NewGroup(page, "操作电压");
    QGridLayout* grid = NewGrid(voltage);
    EdtVoltagePercent = NewEdit(voltage, "EdtVoltagePercent");
    EdtVoltageShow = NewEdit(voltage, "EdtVoltageShow");
    // The percentage and voltage ranges are labels only.
    AddEditRow(grid, 0, "调整比例", EdtVoltagePercent, "%  (1~110)");
    AddEditRow(grid, 1, "电压指示", EdtVoltageShow, "V  (0~250)");
    layout->addWidget(voltage, 1, 0, 1, 2);
    layout->setRowStretch(2, 1);
    return page;
}

// Check boxes, unlike radios, are independent, so any mix of the four triggers can be ticked.
QWidget* TFrmSetParam::CreateTrigPage()
{
    auto* page = TSTrigMode = new QWidget;
    page->setObjectName(QStringLiteral("TSTrigMode"));
    auto* layout = new QVBoxLayout(page);
    QGroupBox* trigger = NewGroup(page, "触发方式");
    auto* triggerLayout = new QVBoxLayout(trigger);
    cbLoopVoltage = NewBox(trigger, "cbLoopVoltage", "线圈电压");
    cbLoopCurrent = NewBox(trigger, "cbLoopCurrent", "线圈电流");
    cbSensorSignal = NewBox(trigger, "cbSensorSignal", "传感器信号");
    cbEntryOpenClose = NewBox(trigger, "cbEntryOpenClose", "断口分合");
    EdtLoopVoltage = NewEdit(trigger, "EdtLoopVoltage");
    EdtLoopCurrent = NewEdit(trigger, "EdtLoopCurrent");
    triggerLayout->addLayout(WithEdit(cbLoopVoltage, EdtLoopVoltage, "V  (1~250)"));
    triggerLayout->addLayout(WithEdit(cbLoopCurrent, EdtLoopCurrent, "A  (0.1~9.9)"));
    triggerLayout->addWidget(cbSensorSignal);
    triggerLayout->addWidget(cbEntryOpenClose);
    // The two level boxes are as wide as each other, so their edits line up.
    const int boxWidth = std::max(cbLoopVoltage->sizeHint().width(), cbLoopCurrent->sizeHint().width());
    // sizeHint is read after NewBox has set the caption, so it includes the text. Each box gets
    // the larger hint plus 8 pixels; for example, hints of 70 and 76 make both boxes 84 wide.
    cbLoopVoltage->setFixedWidth(boxWidth + 8);
    cbLoopCurrent->setFixedWidth(boxWidth + 8);
    layout->addWidget(trigger);
    layout->addStretch(1);
    return page;
}

// Grid: row 0 the low-voltage box across both columns, row 1 the ramp-mode radios beside the ramp
// settings, row 2 the stop conditions across both columns, row 3 an empty stretch row.
QWidget* TFrmSetParam::CreateActVoltagePage()
{
    auto* page = TSActVoltage = new QWidget;
    page->setObjectName(QStringLiteral("TSActVoltage"));
    auto* layout = new QGridLayout(page);
    cbTestMode0 = NewBox(page, "cbTestMode0", "低电压动作");
    layout->addWidget(cbTestMode0, 0, 0, 1, 2);

    layout->addWidget(RadioColumn(*this, page, "升压方式",
                                  {{&TFrmSetParam::RBM1AutoMode0, "RBM1AutoMode0", "人工"},
                                   {&TFrmSetParam::RBM1AutoMode1, "RBM1AutoMode1", "自动"}}),
                      1, 0);

    QGroupBox* steps = NewGroup(page, "升压设置");
    QGridLayout* grid = NewGrid(steps);
    EdtIniV = NewEdit(steps, "EdtIniV");
    EdtM1VoltageOffset = NewEdit(steps, "EdtM1VoltageOffset");
    EdtM1TimeOffset = NewEdit(steps, "EdtM1TimeOffset");
    AddEditRow(grid, 0, "起始电压", EdtIniV, "V  (0~250)");
    AddEditRow(grid, 1, "升压幅度", EdtM1VoltageOffset, "V  (1~9)");
    AddEditRow(grid, 2, "间隔时间", EdtM1TimeOffset, "S  (1~9)");
    layout->addWidget(steps, 1, 1);

    QGroupBox* stop = NewGroup(page, "终止条件");
    auto* stopLayout = new QHBoxLayout(stop);
    cbTestEndOpenClose = NewBox(stop, "cbTestEndOpenClose", "断口分合");
    cbTestEndOpen = NewBox(stop, "cbTestEndOpen", "辅开断开");
    cbTestEndVoltage = NewBox(stop, "cbTestEndVoltage", "额定电压");
    // The three stop conditions are independent check boxes laid out in one row.
    for (TCheckBox95* box : {cbTestEndOpenClose, cbTestEndOpen, cbTestEndVoltage}) stopLayout->addWidget(box);
    stopLayout->addStretch(1);
    layout->addWidget(stop, 2, 0, 1, 2);
    // Column 1, holding the ramp settings, takes the spare width.
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(3, 1);
    return page;
}

QWidget* TFrmSetParam::CreateParamDisplayPage()
{
    auto* page = TSParamDisplay = new QWidget;
    page->setObjectName(QStringLiteral("TSParamDisplay"));
    auto* layout = new QVBoxLayout(page);

    QGroupBox* others = NewGroup(page, "其它");
    auto* othersGrid = new QGridLayout(others);
    const struct {
        TCheckBox95* TFrmSetParam::*box;
        const char* name;
        const char* caption;
    } results[] = {
        {&TFrmSetParam::cbSwitchTimeDisplay, "cbSwitchTimeDisplay", "辅开切时"},
        {&TFrmSetParam::cbAllDistanceDisplay, "cbAllDistanceDisplay", "总行程"},
        {&TFrmSetParam::cbOpenDistanceDisplay, "cbOpenDistanceDisplay", "开距"},
        {&TFrmSetParam::cbOverDistanceDisplay, "cbOverDistanceDisplay", "超行程"},
        {&TFrmSetParam::cbExcessDistanceDisplay, "cbExcessDistanceDisplay", "过冲行程"},
        {&TFrmSetParam::cbReboundDistanceDisplay, "cbReboundDistanceDisplay", "反弹行程"},
        {&TFrmSetParam::cbSpeedDisplay, "cbSpeedDisplay", "速度"},
        {&TFrmSetParam::cbMaxSpeedDisplay, "cbMaxSpeedDisplay", "最大速度"},
    };
    // i places the eight result boxes in two rows of four in array order; for example i = 6
    // (speed) goes to row 1, column 2.
    int i = 0;
    for (const auto& r : results) {
        this->*r.box = NewBox(others, r.name, r.caption);
        othersGrid->addWidget(this->*r.box, i / 4, i % 4);
        ++i;
    }
    layout->addWidget(others);

    QGroupBox* breaks = NewGroup(page, "断口");
    auto* breaksGrid = new QGridLayout(breaks);
    // captions is read with the same index k as BreakBoxes, so it needs an entry for every box.
    const char* const captions[] = {"A1", "A2", "A3", "A4", "B1", "B2", "B3", "B4", "C1", "C2", "C3", "C4"};
    for (std::size_t k = 0; k < BreakBoxes.size(); ++k) {
        // Object names count from 1; for example k = 4 gives "cbTimeDisplay5" with caption B1 at
        // row 1, column 0.
        const QByteArray name = "cbTimeDisplay" + QByteArray::number(static_cast<int>(k + 1));
        BreakBoxes[k] = NewBox(breaks, name.constData(), captions[k]);
        breaksGrid->addWidget(BreakBoxes[k], static_cast<int>(k / 4), static_cast<int>(k % 4));
    }
    layout->addWidget(breaks);
    layout->addStretch(1);
    return page;
}
