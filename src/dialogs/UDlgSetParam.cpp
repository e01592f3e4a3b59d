/*
 * Builds the eight set-up pages, fills their controls from gTestParam and writes them back, and
 * keeps linked controls in step with each other. InstallSetParamDialog registers a callback that
 * creates the dialog over the active modal window. ShowPage then picks a page and calls
 * LoadFromSettings, and OK runs SaveToSettings, which changes gTestParam only after every check
 * passes. FFocusGuard is set from focus events in eventFilter and decides which of the voltage and
 * percentage edits may rewrite the other, so text the program sets does not bounce back. Ticks set
 * by the program run the same handlers as clicks, so the loading order matters.
 */
#include "UDlgSetParam.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

#include "DecimalText.h"
#include "SetParamRows.h"
#include "UButtonPages.h"
#include "UDropDownCombo.h"
#include "URadioGroup.h"
#include "addbtn95.h"
#include "analysis/Arithmetic.h"
#include "core/UDataCenter.h"
#include "ui/UMain.h"
#include "ui/URecordTexts.h"
#include "ui/USoftKeyboardEdits.h"

namespace {

QString Number(std::int32_t value) { return QString::number(value); }

// A field kept in tenths, shown with one decimal.
QString Tenths(std::int32_t value) { return QString::asprintf("%.1f", value / 10.0); }

// Only the value 1 ticks the box; any other value, such as 2, leaves it unticked.
void Tick(TCheckBox95* box, std::uint8_t flag) { box->setChecked(flag == 1); }

// A stored flag other than 0 or 1 comes back as 0 after loading and saving.
std::uint8_t Flag(const TCheckBox95* box) { return box->isChecked() ? 1 : 0; }

// The edit's number when it is one within Low..High.
std::optional<double> NumberInRange(const QLineEdit* edit, const char* low, const char* high)
{
    // Empty or non-numeric text gives no value, and so does a number outside Low..High; the bounds
    // are given as decimal text.
    const std::optional<TDecimal> number = ReadDecimal(edit->text().trimmed().toStdString());
    if (!number || !InRange(*number, low, high)) return std::nullopt;
    return DecimalValue(*number);
}

// CheckNumber judges the edit against the row. The field is written, cast to its own type, only
// when the check passes; a refusal leaves the field as it was.
template <typename T>
bool Store(const QLineEdit* edit, const TNumberRow& row, T& field)
{
    const std::optional<std::int32_t> value = CheckNumber(edit, row);
    if (value) field = static_cast<T>(*value);
    return value.has_value();
}

// A radio group with no item ticked (the record held an index it does not have) keeps the record's value.
void StoreItemIndex(const TRadioGroup* group, std::uint8_t& field)
{
    // ItemIndex is below 0 when no item is ticked.
    if (group->ItemIndex() >= 0) field = static_cast<std::uint8_t>(group->ItemIndex());
}

}  // namespace

// CreatePages must come first, because the handlers and the click watching below use the controls
// it creates.
TFrmSetParam::TFrmSetParam(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmSetParam"));
    setWindowTitle(QStringLiteral("测试设置 - 新建试验"));
    CreatePages();

    BtnTest = new QPushButton(QStringLiteral("确定"), this);
    BtnTest->setObjectName(QStringLiteral("BtnTest"));
    BtnTest->setDefault(true);
    BtnCancel = new QPushButton(QStringLiteral("取消"), this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    BtnCancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BtnTest);
    buttons->addWidget(BtnCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MyPageCtrl, 1);
    layout->addLayout(buttons);
    // With SetFixedSize the dialog takes its layout's size, and the operator cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    ConnectHandlers();
    WatchClicks();
}

void TFrmSetParam::ConnectHandlers()
{
    connect(BtnTest, &QPushButton::clicked, this, &TFrmSetParam::BtnTestClick);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(EdtVoltagePercent, &QLineEdit::textChanged, this, &TFrmSetParam::EdtVoltagePercentChange);
    connect(EdtVoltageShow, &QLineEdit::textChanged, this, &TFrmSetParam::EdtVoltageShowChange);
    connect(EdtM3TestTime, &QLineEdit::textChanged, this, &TFrmSetParam::EdtM3TestTimeChange);
    // As the class library's radios and boxes do, a tick set by the program runs the click handler too.
    for (QRadioButton* radio : {RBClose, RBOpen, RBCloseOpen, RBOpenClose, RBOpenCloseOpen})
        connect(radio, &QRadioButton::toggled, this, [this, radio](bool ticked) {
            // The radio's "tag" property is the operation RBCloseClick receives: 0 closes, 1
            // opens, and any other value is a compound operation.
            if (ticked) RBCloseClick(radio->property("tag").toInt());
        });
    for (QRadioButton* radio : {RBTestMode1, RBSourceMode1, RBSourceMode2})
        connect(radio, &QRadioButton::toggled, this, [this](bool ticked) {
            // This is the counterpart of cbTestMode0Click, which ticks RBSourceMode0 and moves off
            // RBTestMode1. Choosing either of the other source modes or RBTestMode1 clears the
            // low-voltage box.
            if (ticked) UntickLowVoltage();
        });
    connect(cbTestMode0, &QCheckBox::toggled, this, [this](bool ticked) {
        // Only ticking runs the rule; unticking changes nothing else.
        if (ticked) cbTestMode0Click();
    });
    connect(cbSpeedFile, &TDropDownCombo::DropDown, this, &TFrmSetParam::cbSpeedFileDropDown);
    // The operator's choice or typing; the program's own setting of the text reads no file.
    connect(cbSpeedFile, &QComboBox::textActivated, this, &TFrmSetParam::cbSpeedFileChange);
    connect(cbSpeedFile->lineEdit(), &QLineEdit::textEdited, this, &TFrmSetParam::cbSpeedFileChange);
    connect(BtnSave, &QPushButton::clicked, this, &TFrmSetParam::BtnSaveClick);
    connect(BtnDelete, &QPushButton::clicked, this, &TFrmSetParam::BtnDeleteClick);
    // Only these three edits report focus to eventFilter, which sets and clears FFocusGuard.
    for (QLineEdit* edit : {EdtVoltageShow, EdtVoltagePercent, EdtIniV}) edit->installEventFilter(this);
}

// A click into any edit, the memo or the switch-type list shows or hides the soft keyboard as the
// main window's keyboard button says.
void TFrmSetParam::WatchClicks()
{
    // findChildren reaches the edits on every page, including the line edit inside the editable
    // switch-type combo.
    std::vector<QWidget*> watched;
    for (QLineEdit* edit : findChildren<QLineEdit*>()) watched.push_back(edit);
    // Clicks on a QPlainTextEdit land on its viewport, not on the widget itself.
    watched.push_back(MemoRemark->viewport());
    watched.push_back(cbSpeedFile);
    FollowSoftKeyboard(watched, this);
}

bool TFrmSetParam::eventFilter(QObject* watched, QEvent* event)
{
    // Every focus-in is passed on; LinkedEditEnter ignores objects other than the three linked
    // edits.
    if (event->type() == QEvent::FocusIn) LinkedEditEnter(watched);
    if (event->type() == QEvent::FocusOut && (watched == EdtVoltageShow || watched == EdtVoltagePercent || watched == EdtIniV))
        FFocusGuard = 0;
    // The base filter decides, so the event still reaches the edit.
    return QDialog::eventFilter(watched, event);
}

void TFrmSetParam::LinkedEditEnter(QObject* edit)
{
    // The start-voltage edit sets the guard only while the low-voltage box is ticked; focus there
    // otherwise leaves the guard as it is.
    if (edit == EdtVoltageShow)
        FFocusGuard = 1;
    else if (edit == EdtVoltagePercent)
        FFocusGuard = 2;
    else if (edit == EdtIniV && cbTestMode0->isChecked())
        FFocusGuard = 3;
}

void TFrmSetParam::ShowPage(int PageIndex)
{
    // The page is chosen before the controls are filled, so the ticks set by loading run on the
    // page already shown.
    MyPageCtrl->SetActivePageIndex(PageIndex);
    setWindowTitle(QStringLiteral("测试设置 - ") + QString::fromStdString(gTestFileName));
    LoadFromSettings();
}

void TFrmSetParam::ShowSpeedDefinition(const TSwitchType& type)
{
    QRadioButton* const points[] = {RGHeFenDian0, RGHeFenDian1};
    // iHeFenDian selects one of the two radios by index.
    TickRadio(points, type.iHeFenDian);
    EdtChaoCheng->setText(Number(type.iChaoCheng));
    RGMaxSpeed->SetItemIndex(type.iMaxSpeedMode);
    RGCloseDefine->SetItemIndex(type.iCloseVMode);
    EdtClosePreS->setText(Number(type.iClosePreS));
    EdtCloseStartPer->setText(Number(type.iCloseStartPer));
    RGOpenDefine->SetItemIndex(type.iOpenVMode);
    EdtOpenLastS->setText(Number(type.iOpenLastS));
    EdtOpenEndPer->setText(Number(type.iOpenEndPer));
}

std::vector<TFrmSetParam::TBoxField> TFrmSetParam::TriggerBoxes() const
{
    // Each entry pairs a box with a pointer to its flag. LoadFromSettings and SaveToSettings walk
    // the same list, so the two directions cannot drift apart.
    return {{cbLoopVoltage, &TTestParam::iTrigModeVoltage},
            {cbLoopCurrent, &TTestParam::iTrigModeCurrent},
            {cbSensorSignal, &TTestParam::iTrigModeSensor},
            {cbEntryOpenClose, &TTestParam::iTrigModeCloseOpen}};
}

std::vector<TFrmSetParam::TBoxField> TFrmSetParam::StopAndResultBoxes() const
{
    return {{cbTestEndOpenClose, &TTestParam::iTestEndOpenClose},
            {cbTestEndOpen, &TTestParam::iTestEndOpen},
            {cbTestEndVoltage, &TTestParam::iTestEndVoltage},
            {cbSwitchTimeDisplay, &TTestParam::iSwitchTimeDisplay},
            {cbAllDistanceDisplay, &TTestParam::iAllDistanceDisplay},
            {cbOpenDistanceDisplay, &TTestParam::iOpenDistanceDisplay},
            {cbOverDistanceDisplay, &TTestParam::iOverDistanceDisplay},
            {cbExcessDistanceDisplay, &TTestParam::iExcessDistanceDisplay},
            {cbReboundDistanceDisplay, &TTestParam::iReboundDistanceDisplay},
            {cbSpeedDisplay, &TTestParam::iSpeedDisplay},
            {cbMaxSpeedDisplay, &TTestParam::iMaxSpeedDisplay}};
}

void TFrmSetParam::LoadFromSettings()
{
    const TTestParam& p = gTestParam;
    EdtDuanluAddr->setText(FromRecordText(p.strDuanluAddr));
    EdtDuanluCoop->setText(FromRecordText(p.strDuanluCoop));
    EdtDuanluNum->setText(FromRecordText(p.strDuanluNum));
    EdtDuanluDate->setText(FromRecordText(p.strDuanluDate));
    EdtUserCoop->setText(FromRecordText(p.strUserCoop));
    EdtTestUser->setText(FromRecordText(p.strTestUser));
    MemoRemark->setPlainText(FromRecordRemark(p.strRemark));

    // Setting the text runs EdtM3TestTimeChange, which may untick and disable break boxes. The
    // break boxes are ticked from the record only at the end of this method.
    EdtM3TestTime->setText(Tenths(p.iM3TestTime));  // applies the measuring-time rule
    QRadioButton* const touchTypes[] = {RBTouchType0, RBTouchType1, RBTouchType2};
    // A touch type above 2 shows as the third radio.
    TickRadio(touchTypes, std::min<int>(p.iTouchType, 2));
    (p.iTouchVoltageType != 0 ? RBHz2 : RBhz1)->setChecked(true);
    EdtMinRes->setText(Number(p.iMinRes));
    EdtMaxRes->setText(Tenths(p.iMaxRes));
    EdtMincRes->setText(Tenths(p.iMinCRes));
    EdtMaxcRes->setText(Number(p.iMaxCRes));

    (p.iResSetup != 0 ? RBResSetup1 : RBResSetup0)->setChecked(true);
    EdtResSetup0->setText(Number(p.iTestResLength));
    EdtResSetup1->setText(Tenths(p.iTestResDistance));
    // iM3TestEntry indexes the 13 entry radios; the 13th is the fixed switching time.
    TickRadio(EntryRadios, p.iM3TestEntry);
    // setEditText fires neither textActivated nor textEdited, so no file is read. The speed
    // definition shown comes from the record on the next line.
    cbSpeedFile->setEditText(FromRecordText(p.strSpeedFile));
    ShowSpeedDefinition(p.SwitchType());

    // Ticking an operation applies the operation rule; the boxes are set from the record below.
    QRadioButton* const operations[] = {RBClose, RBOpen, RBCloseOpen, RBOpenClose, RBOpenCloseOpen, RBTestMode1};
    // iTestMode 2 ticks RBTestMode1 (index 5), whatever iOperateMode holds. Otherwise an
    // iOperateMode of 3 ticks RBOpenClose, and values above 5 are clamped to index 5.
    TickRadio(operations, p.iTestMode == 2 ? 5 : std::min<int>(p.iOperateMode, 5));
    EdtCloseLastTime->setText(Number(p.iCloseTime));
    EdtOpenLastTime->setText(Number(p.iOpenTime));
    QRadioButton* const secondCommands[] = {RbHFSetup0, RBHFSetup1, RBHFSetup2};
    TickRadio(secondCommands, std::min<int>(p.iHFSetup, 2));
    EdtHFSetup2->setText(Number(p.iCloseOpenDelay));
    EdtOpenCloseDelay->setText(Number(p.iOpenCloseDelay));
    EdtM2TimeOffset->setText(Number(p.iM2TimeOffSet));
    EdtM2TestNum->setText(Number(p.iM2TestNum));

    (p.iSourceMode == 1 ? RBSourceMode0 : p.iSourceMode == 2 ? RBSourceMode1 : RBSourceMode2)->setChecked(true);
    (p.iSVoltage == 1 ? RBSVoltage0 : RBSVoltage1)->setChecked(true);
    // FFocusGuard is 0 while loading, so both change handlers return at once and the two loaded
    // values do not overwrite each other.
    EdtVoltageShow->setText(Number(p.iSourceShow));
    EdtVoltagePercent->setText(Number(p.iVoltagepercent));

    for (const auto& [box, field] : TriggerBoxes()) Tick(box, p.*field);
    EdtLoopVoltage->setText(Number(p.iTrigVoltage));
    EdtLoopCurrent->setText(Tenths(p.iTrigCurrent));

    // Its rule ticks the internal source; the start voltage is still empty, so no message.
    if (p.iTestMode == 1) cbTestMode0->setChecked(true);
    (p.iM1AutoMode != 0 ? RBM1AutoMode1 : RBM1AutoMode0)->setChecked(true);
    EdtIniV->setText(Number(p.iIniVoltage));
    EdtM1VoltageOffset->setText(Number(p.iM1VoltageOffSet));
    EdtM1TimeOffset->setText(Number(p.iM1TimeOffSet));

    for (const auto& [box, field] : StopAndResultBoxes()) Tick(box, p.*field);
    // BreakBoxes holds break k at index k-1, while TimeDisplay counts from 1.
    for (int k = 1; k <= kBreakCount; ++k) Tick(BreakBoxes[static_cast<std::size_t>(k - 1)], p.TimeDisplay(k));
}

bool TFrmSetParam::GatherSpeedDefinition(TSwitchType& type, bool focusFailing)
{
    // The edits are checked in a fixed order and reading stops at the first refusal. Fields read
    // before that point are already written into type.
    const auto store = [focusFailing](QLineEdit* edit, const TNumberRow& row, auto& field) {
        if (Store(edit, row, field)) return true;
        if (focusFailing) edit->setFocus();
        return false;
    };
    // Anything other than RGHeFenDian0 being ticked stores 1.
    type.iHeFenDian = RGHeFenDian0->isChecked() ? 0 : 1;
    if (!store(EdtChaoCheng, SetParamRows::kChaoCheng, type.iChaoCheng)) return false;
    StoreItemIndex(RGMaxSpeed, type.iMaxSpeedMode);
    StoreItemIndex(RGCloseDefine, type.iCloseVMode);
    StoreItemIndex(RGOpenDefine, type.iOpenVMode);
    return store(EdtClosePreS, SetParamRows::kClosePreS, type.iClosePreS) &&
           store(EdtCloseStartPer, SetParamRows::kCloseStartPer, type.iCloseStartPer) &&
           store(EdtOpenLastS, SetParamRows::kOpenLastS, type.iOpenLastS) &&
           store(EdtOpenEndPer, SetParamRows::kOpenEndPer, type.iOpenEndPer);
}

bool TFrmSetParam::SaveToSettings()
{
    namespace R = SetParamRows;
    // Everything goes into a copy first: a refused check leaves the record as it was, so Cancel
    // after a failed OK stores nothing.
    TTestParam p = gTestParam;
    // The text is trimmed before it is converted to the record's form.
    const auto text = [](const QLineEdit* edit) { return ToRecordText(edit->text().trimmed()); };
    // The remark's line breaks count as the two bytes CR LF they take in the record.
    const bool userInfo = StoreText(text(EdtDuanluAddr), R::kDuanluAddr, p.strDuanluAddr) &&
                          StoreText(text(EdtDuanluCoop), R::kDuanluCoop, p.strDuanluCoop) &&
                          StoreText(text(EdtDuanluNum), R::kDuanluNum, p.strDuanluNum) &&
                          StoreText(text(EdtDuanluDate), R::kDuanluDate, p.strDuanluDate) &&
                          StoreText(text(EdtUserCoop), R::kUserCoop, p.strUserCoop) &&
                          StoreText(text(EdtTestUser), R::kTestUser, p.strTestUser) &&
                          StoreText(ToRecordRemark(MemoRemark->toPlainText().trimmed()), R::kRemark, p.strRemark);
    if (!userInfo) return false;

    if (!Store(EdtM3TestTime, R::kM3TestTime, p.iM3TestTime)) return false;
    // When neither of the first two radios is ticked, the third is assumed.
    p.iTouchType = RBTouchType0->isChecked() ? 0 : RBTouchType1->isChecked() ? 1 : 2;
    // iParamDisplay always follows iTouchType, and iFixedParam is always 25, whatever the controls
    // show.
    p.iParamDisplay = p.iTouchType;
    p.iFixedParam = 25;
    p.iTouchVoltageType = RBhz1->isChecked() ? 0 : 1;
    if (!Store(EdtMinRes, R::kMinRes, p.iMinRes) || !Store(EdtMaxRes, R::kMaxRes, p.iMaxRes) ||
        !Store(EdtMincRes, R::kMinCRes, p.iMinCRes) || !Store(EdtMaxcRes, R::kMaxCRes, p.iMaxCRes))
        return false;

    p.iResSetup = RBResSetup0->isChecked() ? 0 : 1;
    if (!Store(EdtResSetup0, R::kTestResLength, p.iTestResLength) ||
        !Store(EdtResSetup1, R::kTestResDistance, p.iTestResDistance))
        return false;
    // With no entry radio ticked, TickedRadio gives a negative index, which is stored as 0.
    p.iM3TestEntry = static_cast<std::uint8_t>(std::max(TickedRadio(EntryRadios), 0));
    // Only the name typed or chosen is stored; the speed definition is taken from the controls on
    // the next line, not from the file.
    if (!StoreText(ToRecordText(cbSpeedFile->currentText().trimmed()), R::kSpeedFile, p.strSpeedFile)) return false;
    // Focus is not moved here, and the fields are written into the copy, so a refusal leaves
    // gTestParam untouched.
    if (!GatherSpeedDefinition(p.SwitchType(), false)) return false;

    // When none of these is ticked, including when RBTestMode1 is ticked, the value is 0, which is
    // closing.
    p.iOperateMode = RBOpen->isChecked() ? 1 : RBCloseOpen->isChecked() ? 2 : RBOpenClose->isChecked() ? 3
                   : RBOpenCloseOpen->isChecked() ? 4 : 0;
    if (!Store(EdtCloseLastTime, R::kCloseTime, p.iCloseTime) || !Store(EdtOpenLastTime, R::kOpenTime, p.iOpenTime))
        return false;
    p.iHFSetup = RbHFSetup0->isChecked() ? 0 : RBHFSetup1->isChecked() ? 1 : 2;
    if (!Store(EdtHFSetup2, R::kCloseOpenDelay, p.iCloseOpenDelay) ||
        !Store(EdtOpenCloseDelay, R::kOpenCloseDelay, p.iOpenCloseDelay) ||
        !Store(EdtM2TimeOffset, R::kM2TimeOffSet, p.iM2TimeOffSet) || !Store(EdtM2TestNum, R::kM2TestNum, p.iM2TestNum))
        return false;

    // The stored values are 1..3, not indexes; LoadFromSettings maps them back the same way.
    p.iSourceMode = RBSourceMode0->isChecked() ? 1 : RBSourceMode1->isChecked() ? 2 : 3;
    // 1 means the 110 V rating, matching RatedVoltage.
    p.iSVoltage = RBSVoltage0->isChecked() ? 1 : 0;
    if (!Store(EdtVoltagePercent, R::kVoltagepercent, p.iVoltagepercent) ||
        !Store(EdtVoltageShow, R::kSourceShow, p.iSourceShow))
        return false;

    for (const auto& [box, field] : TriggerBoxes()) p.*field = Flag(box);
    if (!Store(EdtLoopVoltage, R::kTrigVoltage, p.iTrigVoltage) || !Store(EdtLoopCurrent, R::kTrigCurrent, p.iTrigCurrent))
        return false;

    // The low-voltage box wins over RBTestMode1. For example, both ticked stores 1, RBTestMode1
    // alone stores 2, and neither stores 3.
    p.iTestMode = cbTestMode0->isChecked() ? 1 : RBTestMode1->isChecked() ? 2 : 3;
    p.iM1AutoMode = RBM1AutoMode0->isChecked() ? 0 : 1;
    if (!Store(EdtIniV, R::kIniVoltage, p.iIniVoltage) ||
        !Store(EdtM1VoltageOffset, R::kM1VoltageOffSet, p.iM1VoltageOffSet) ||
        !Store(EdtM1TimeOffset, R::kM1TimeOffSet, p.iM1TimeOffSet))
        return false;

    for (const auto& [box, field] : StopAndResultBoxes()) p.*field = Flag(box);
    for (int k = 1; k <= kBreakCount; ++k) p.TimeDisplay(k) = Flag(BreakBoxes[static_cast<std::size_t>(k - 1)]);

    // This is the only place the method changes the global record.
    gTestParam = p;
    return true;
}

void TFrmSetParam::BtnTestClick()
{
    if (!SaveToSettings()) return;
    // iM3TestTime is kept in tenths of a second. For example, 5 (0.5 s) gives a margin of 5, and
    // 60 (6.0 s) gives 14.
    gDataEndMargin = gTestParam.iM3TestTime <= 5 ? 5 : 14;
    accept();
}

void TFrmSetParam::EdtVoltagePercentChange()
{
    // Only typing while the percentage edit has the focus recomputes the voltage. For example, 50
    // at the 220 V rating gives 110.
    if (FFocusGuard != 2) return;
    if (const std::optional<double> percent = NumberInRange(EdtVoltagePercent, "1", "110"))
        EdtVoltageShow->setText(Number(RoundHalfEven(RatedVoltage() * *percent / 100)));
}

void TFrmSetParam::EdtVoltageShowChange()
{
    // Only typing while the voltage edit has the focus recomputes the percentage. This stops the
    // two handlers from triggering each other.
    if (FFocusGuard != 1) return;
    // 1 % is 1.1 V of 110 V, 2.2 V of 220 V.
    if (const std::optional<double> volts = NumberInRange(EdtVoltageShow, "1", "250"))
        EdtVoltagePercent->setText(Number(RoundHalfEven(*volts / (RatedVoltage() / 100))));
}

double TFrmSetParam::RatedVoltage() const { return RBSVoltage0->isChecked() ? 110 : 220; }

// Above 6.0 s only A1, B1 and C1 are recorded; a text that is no number counts as not above.
void TFrmSetParam::EdtM3TestTimeChange()
{
    const std::optional<TDecimal> seconds = ReadDecimal(EdtM3TestTime->text().trimmed().toStdString());
    // The comparison is exact in decimal, so "6.0" itself is not above the limit and keeps every
    // box enabled.
    const bool longTest = seconds && CompareDecimal(*seconds, *ReadDecimal("6.0")) > 0;
    for (int k = 1; k <= kBreakCount; ++k) {
        // Indexes 1, 5 and 9 are A1, B1 and C1 in the A1..C4 order of BreakBoxes.
        if (k == 1 || k == 5 || k == 9) continue;
        TCheckBox95* box = BreakBoxes[static_cast<std::size_t>(k - 1)];
        if (longTest) box->setChecked(false);
        // Lowering the time again re-enables the boxes but does not re-tick the ones cleared here.
        box->setEnabled(!longTest);
    }
}

// Close shows the travel figures of a closing, open those of an opening, the compound operations all.
void TFrmSetParam::RBCloseClick(int tag)
{
    // Tag 0 gives closing only and tag 1 gives opening only; any other tag sets both flags. The
    // excess-distance box is not touched.
    const bool closing = tag != 1;
    const bool opening = tag != 0;
    cbAllDistanceDisplay->setChecked(closing);
    cbOpenDistanceDisplay->setChecked(closing);
    cbOverDistanceDisplay->setChecked(closing);
    cbReboundDistanceDisplay->setChecked(opening);
}

void TFrmSetParam::UntickLowVoltage() { cbTestMode0->setChecked(false); }

// The low-voltage run is made with the internal source and is no mechanical-life run.
void TFrmSetParam::cbTestMode0Click()
{
    // RBSourceMode0 has no link back to the low-voltage box, so this tick does not undo itself.
    // Ticking RBClose runs RBCloseClick with its tag.
    RBSourceMode0->setChecked(true);
    if (RBTestMode1->isChecked()) RBClose->setChecked(true);
    // Empty or non-numeric start text shows no message; only a number out of range does.
    const std::optional<TDecimal> start = ReadDecimal(EdtIniV->text().trimmed().toStdString());
    if (start && !InRange(*start, SetParamRows::kLowVoltageStart.low, SetParamRows::kLowVoltageStart.high))
        ShowSetParamMessage(SetParamRows::kLowVoltageStart.message);
}

void InstallSetParamDialog(TFrmMain& frmMain)
{
    // The callback keeps frmMain by reference, so the main window must outlive it.
    frmMain.InstallSetUpDialog([&frmMain](int page) {
        // Over whichever modal window opened it (the test-control dialog), else over the main window.
        QWidget* owner = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : &frmMain;
        // The dialog lives on the stack. exec blocks until it closes, and the dialog is destroyed
        // on return.
        TFrmSetParam dialog(owner);
        dialog.ShowPage(page);
        dialog.exec();
    });
}
