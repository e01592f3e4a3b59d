/*
 * Runs one of four conversations with the instrument from a modal dialog, chosen by FMode. It can
 * read a record in four parts and save it as a test file, read a switch-type slot into the
 * library, write a library type into a free slot, or delete a slot. Each conversation writes a
 * command frame, arms the receive state machine for the expected reply and waits while the event
 * loop runs. FBusy marks a conversation in progress: a close then only sets FCloseRequested and
 * cancels the wait, and BtnTestClick closes the dialog once the conversation has returned.
 */
#include "UDlgGetRecord.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "LinkLostMessage.h"
#include "RecordFileName.h"
#include "UDropDownCombo.h"
#include "ReplyWait.h"
#include "UUpDown.h"
#include "analysis/SampleAccess.h"
#include "core/GbkText.h"
#include "core/ProgramFolder.h"
#include "core/SwitchFile.h"
#include "core/TestFile.h"
#include "core/UDataCenter.h"
#include "core/WriteFailure.h"
#include "link/Frames.h"
#include "link/InstrumentRecord.h"
#include "link/ReceiveStateMachine.h"
#include "link/SerialComm.h"
#include "link/SwitchTypeWire.h"
#include "platform/Messages.h"
#include "ui/UMain.h"
#include "ui/UProcess.h"

namespace {

constexpr int kRecordSteps = 30000;  // about 300 s a part
constexpr int kSlotSteps = 12000;    // about 120 s
constexpr int kSlotQueryMs = 1000;   // a download's look at the slot

// The frame's sum against its last byte, through gCalcSum and gRecvSum as every transfer checks it.
bool SumMatches(const TByteBuffer& frame)
{
    // Both globals are reset first so that no value from an earlier frame can remain in them when
    // this frame is compared.
    gCalcSum = 0;
    gRecvSum = 0;
    gRecvSum = AccumulateChecksum(frame, true, gCalcSum);
    return gCalcSum == gRecvSum;
}

// A wait that ended without its reply: Cancel ends it quietly, a time-out and a lost link are said.
void SayWhyNoReply(TWaitEnd end, const char* timedOut, const char* kept)
{
    // Arrived and Cancelled say nothing here. Only a time-out or a lost link gets a message.
    if (end == TWaitEnd::TimedOut) ShowMessage(timedOut, kMsgCaption, TMsgIcon::Error);
    if (end == TWaitEnd::LinkLost) ShowLinkLost(kept);
}

enum class TLibraryRead { Read, Missing, Unreadable };

// The parameters of the type Name (UTF-8) as its file in the library holds them now. A typed name is
// looked up in the library only: never a path that leads out of its folder.
TLibraryRead ReadLibraryType(const std::string& name, TSwitchType& type)
{
    if (!IsSwitchTypeName(name)) return TLibraryRead::Missing;
    const std::string file = SwitchTypeFile(SwitchTypeFolder(), name);
    // A valid name without a file is Missing, while a file that fails to read is Unreadable, so
    // callers can word the two cases apart.
    if (!QFileInfo::exists(QString::fromStdString(file))) return TLibraryRead::Missing;
    return ReadSwitchFile(file, type) ? TLibraryRead::Read : TLibraryRead::Unreadable;
}

}  // namespace

TFrmGetRecordData::TFrmGetRecordData(TFrmMain& main, QWidget* parent) : QDialog(parent), FMain(main)
{
    setObjectName(QStringLiteral("FrmGetRecordData"));
    setWindowTitle(QStringLiteral("读取文件"));
    // gRecordNo is reset to match the spin box's first position. CheckRecordNo replaces it when OK
    // is pressed.
    gRecordNo = 1;

    lblCurrentSwitch = new QLabel(QStringLiteral("开关型号："), this);
    auto* combo = new TDropDownCombo(this);  // lists the library afresh each time it drops down
    connect(combo, &TDropDownCombo::DropDown, this, [this] { cbSpeedFileDropDown(); });
    cbSpeedFile = combo;
    cbSpeedFile->setObjectName(QStringLiteral("cbSpeedFile"));
    cbSpeedFile->setEditable(true);
    cbSpeedFile->setInsertPolicy(QComboBox::NoInsert);
    cbSpeedFile->setMinimumWidth(160);
    // Picking from the list and typing both reload FSwitchType; cbSpeedFileChange acts only in
    // download mode.
    connect(cbSpeedFile, &QComboBox::textActivated, this, [this] { cbSpeedFileChange(); });
    connect(cbSpeedFile->lineEdit(), &QLineEdit::textEdited, this, [this] { cbSpeedFileChange(); });
    // The switch-type row stays hidden unless SetMode shows it for downloads. The fixed-size
    // layout then grows to fit.
    lblCurrentSwitch->setVisible(false);
    cbSpeedFile->setVisible(false);

    lblTip = new QLabel(QStringLiteral("下位机记录号："), this);
    EdtRecord = new QLineEdit(this);
    EdtRecord->setObjectName(QStringLiteral("EdtRecord"));
    EdtRecord->setFixedWidth(60);
    UpDown1 = new TUpDown(EdtRecord, this);
    // Records are numbered 1 to 7. SetMode widens the range to the switch slots for the other
    // modes.
    UpDown1->SetRange(1, 7);
    UpDown1->SetPosition(1);

    BtnTest = new QPushButton(QStringLiteral("确定"), this);
    BtnTest->setDefault(true);
    BtnCancel = new QPushButton(QStringLiteral("取消"), this);
    connect(BtnTest, &QPushButton::clicked, this, [this] { BtnTestClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* grid = new QGridLayout;
    grid->addWidget(lblCurrentSwitch, 0, 0, Qt::AlignRight);
    grid->addWidget(cbSpeedFile, 0, 1, 1, 2);
    grid->addWidget(lblTip, 1, 0, Qt::AlignRight);
    auto* number = new QHBoxLayout;
    number->setSpacing(0);
    number->addWidget(EdtRecord);
    number->addWidget(UpDown1);
    number->addStretch();
    grid->addLayout(number, 1, 1, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnTest);
    buttons->addWidget(BtnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 18, 20, 14);
    layout->setSpacing(16);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);  // follows the rows shown
    grid->setColumnMinimumWidth(1, 170);
}

void TFrmGetRecordData::SetMode(int mode)
{
    FMode = mode;
    lblTip->setText(QStringLiteral("下位机编号："));
    // The operator sees slots numbered from 1. Query frames send gRecordNo - 1, so slot 1 goes out
    // as 0.
    UpDown1->SetRange(1, kSwitchSlotCount);
    UpDown1->SetPosition(1);
    if (mode == UploadMode) setWindowTitle(QStringLiteral("上传开关型号"));
    if (mode == DownloadMode) {
        setWindowTitle(QStringLiteral("下传开关型号"));
        lblCurrentSwitch->setVisible(true);
        cbSpeedFile->setVisible(true);
    }
    if (mode == DeleteMode) setWindowTitle(QStringLiteral("删除开关型号"));
}

bool TFrmGetRecordData::CheckRecordNo()
{
    bool ok = false;
    const int number = EdtRecord->text().trimmed().toInt(&ok, 10);
    // The upper bound follows the mode: 7 for records, kSwitchSlotCount for switch slots.
    const int last = FMode == ReadRecordMode ? 7 : kSwitchSlotCount;
    if (!ok || number < 1 || number > last) {
        ShowMessage(FMode == ReadRecordMode ? "“下位机编号”范围在1~7之间！\r\r请重新输入！"
                                            : "“下位机编号”范围在1~40之间！\r\r请重新输入！",
                    kMsgCaption, TMsgIcon::Information);
        return false;
    }
    // gRecordNo changes only on valid input. All four conversations read it from here.
    gRecordNo = number;
    return true;
}

void TFrmGetRecordData::BtnTestClick()
{
    // A wait runs the event loop, so this handler could be entered again during a conversation.
    // FBusy turns such a click away.
    if (FBusy || !CheckRecordNo()) return;
    BtnTest->setEnabled(false);
    FBusy = true;
    switch (FMode) {
    case ReadRecordMode:
        ResetSampleArrays();
        ReadRecord();
        break;
    case UploadMode: UploadSwitchType(); break;
    case DownloadMode: DownloadSwitchType(); break;
    case DeleteMode: DeleteSwitchSlot(); break;
    default: break;
    }
    FBusy = false;
    BtnTest->setEnabled(true);
    // A close asked for during the conversation is carried out only now, when nothing of the
    // dialog is still in use.
    if (FCloseRequested) QDialog::reject();
}

// Escape and closing the window both arrive here. While busy the dialog stays visible, so the
// close is held back until the conversation ends.
void TFrmGetRecordData::reject()
{
    if (!FBusy) {
        QDialog::reject();
        return;
    }
    FCloseRequested = true;
    // A record read or upload ends at the progress window's Cancel. A download has no window and
    // stops when its wait sees FCloseRequested.
    if (FProcess) FProcess->BtnCancel->click();
}

void TFrmGetRecordData::OpenProcess(const QString& tip, int countMax, int progressMax)
{
    FProcess = new TFrmProcess(this);  // a child of the modal dialog, so that its Cancel can be pressed
    if (!tip.isEmpty()) FProcess->SetTip(tip);
    FProcess->SetCountRange(1, countMax);
    FProcess->SetProgressRange(1, progressMax);
    FProcess->show();
}

void TFrmGetRecordData::CloseProcess()
{
    // FProcess is cleared so that later code and reject see no window; every wait checks it before
    // use.
    if (FProcess) FProcess->close();
    FProcess = nullptr;
}

bool TFrmGetRecordData::Write(const std::uint8_t* bytes, std::size_t length)
{
    return FMain.Comm().WriteCommData(bytes, static_cast<std::uint16_t>(length));
}

void TFrmGetRecordData::ReadRecord()
{
    // The count runs over the four parts, and each part gets its own run of up to kRecordSteps
    // progress steps.
    OpenProcess(QString(), 4, kRecordSteps);
    std::string errors;
    std::string name;
    for (std::uint8_t part = 0; part <= 3; ++part) {
        // Each part's frame carries the record number and the part index 0 to 3.
        const TByteBuffer command = CommandFrame(cmdReadRecordPart, {static_cast<std::uint8_t>(gRecordNo), part});
        if (!Write(command.data(), command.size())) {
            CloseProcess();
            ShowMessage("发送获取文件命令失败！", kMsgCaption, TMsgIcon::Error);
            return;
        }
        // The four parts use consecutive receive states starting at rsRecordHeader.
        ArmReceiveState(static_cast<std::uint8_t>(rsRecordHeader + part));
        // What came stays in memory, but nothing is saved of a record not read whole.
        const TWaitEnd end = FProcess ? WaitForReply(FMain, *FProcess, part + 1, kRecordSteps) : TWaitEnd::Cancelled;
        if (end != TWaitEnd::Arrived) {
            CloseProcess();
            SayWhyNoReply(end, "读取记录超时！", "记录没有读完，没有保存文件；测试仪中的记录没有改动，可在重新联机后再读取。");
            return;
        }
        // Only the header part's sum is checked inside the loop, over gRecordData. The three
        // sample buffers are checked after all parts are in.
        if (part == 0) {
            if (!SumMatches(gRecordData)) errors += "断口、";
            DecodeInstrumentRecord(name);  // the record's own test time sizes the parts that follow
        }
    }

    struct TSamplePart {
        TByteBuffer* buffer;
        const char* word;
        bool repairFirstSamples;
    };
    // Current, voltage and travel are checked in that order, and their words join errors in the
    // same order.
    for (const TSamplePart& part : {TSamplePart{&gCurrData, "电流、", true}, TSamplePart{&gVoltData, "电压、", true},
                                    TSamplePart{&gTravelData, "行程、", false}}) {
        TByteBuffer& b = *part.buffer;
        // Bytes 0 and 1 are zeroed before the sum, so they count as zero. A buffer of two bytes or
        // fewer is left as it is.
        if (b.size() > 2) b[0] = b[1] = 0;
        // The check comes before the repair below, so it covers the bytes as received apart from
        // the zeroed pair.
        if (!SumMatches(b)) errors += part.word;
        // Bytes 2..4 take bytes 5..7: samples 0 and 1 repeat samples 3 and 4, the code's place sample 2.
        if (part.repairFirstSamples && b.size() >= 8) std::copy(b.begin() + 5, b.begin() + 8, b.begin() + 2);
    }

    const std::string folder = ProgramFolder() + kTestFolder;
    QDir().mkpath(QString::fromStdString(folder));
    // The record's GBK name becomes UTF-8 for the file name. The record number and the current
    // time are used only when nothing of the name is left.
    const std::string fileName = RecordFileName(
        folder, GbkToUtf8(name), gRecordNo, QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")).toStdString());
    int error = 0;
    // SaveTestFile fills error on failure, and WriteFailureText turns it into the message with the
    // path.
    const bool saved = SaveTestFile(folder + "/" + fileName, &error);
    CloseProcess();
    // The record is saved even when sums failed. The list of failed parts follows the save message
    // as a separate error box.
    if (saved)
        ShowMessage("测试记录已保存为“" + fileName + "”！", kMsgCaption, TMsgIcon::Information);
    else
        ShowMessage(WriteFailureText("保存数据文件失败！", folder + "/" + fileName, error), kMsgCaption, TMsgIcon::Information);
    // Each failed part added its word with a trailing list mark, so the message reads as a list
    // ending in the error word.
    if (!errors.empty()) ShowMessage(errors + "出错！", kMsgCaption, TMsgIcon::Error);
}

void TFrmGetRecordData::UploadSwitchType()
{
    OpenProcess(QStringLiteral("正在读取开关型号，请稍候..."), 2, kSlotSteps);
    const TByteBuffer command = CommandFrame(cmdReadSwitchSlot, {static_cast<std::uint8_t>(gRecordNo - 1)});
    if (!Write(command.data(), command.size())) {
        CloseProcess();
        ShowMessage("发送获取开关型号失败！", kMsgCaption, TMsgIcon::Error);
        return;
    }
    ArmReceiveState(rsSwitchSlot);
    const TWaitEnd end = FProcess ? WaitForReply(FMain, *FProcess, 1, kSlotSteps) : TWaitEnd::Cancelled;
    // The progress window is closed before the outcome is judged, so no message appears over it.
    CloseProcess();
    if (end != TWaitEnd::Arrived) {
        SayWhyNoReply(end, "读取开关型号超时！", "没有写入开关型号文件，测试仪中该位置没有改动。");
        return;
    }
    TSwitchType type;
    // A slot without a name counts as empty, and nothing is saved to the library.
    if (!DecodeSwitchName(type.strSpeedFile)) {
        ShowMessage("本位置无记录！", kMsgCaption, TMsgIcon::None);
        return;
    }
    DecodeSwitchParams(type);
    SaveSwitchType(type);  // says so itself when it fails
}

void TFrmGetRecordData::DownloadSwitchType()
{
    // An empty or blank choice is refused before any file or frame is touched.
    const std::string chosen = cbSpeedFile->currentText().trimmed().toStdString();
    if (chosen.empty()) {
        ShowMessage("请先选择开关型号，再进行操作！", kMsgCaption, TMsgIcon::Error);
        return;
    }
    // Only the type just read from its file goes out, never what an earlier choice left behind.
    TSwitchType type;
    // The name stored is the chosen text in GBK, cut to kShortTextBytes.
    type.strSpeedFile = CutGbk(Utf8ToGbk(chosen), kShortTextBytes);
    switch (ReadLibraryType(chosen, type)) {
    case TLibraryRead::Missing:
        ShowMessage("开关型号“" + chosen + "”不存在，请重新选择！", kMsgCaption, TMsgIcon::Error);
        return;
    case TLibraryRead::Unreadable:
        ShowMessage("开关型号“" + chosen + "”的文件无法读取，请重新选择！", kMsgCaption, TMsgIcon::Error);
        return;
    case TLibraryRead::Read: break;
    }
    // FSwitchType is replaced only after the file has been read successfully.
    FSwitchType = type;
    // The reply buffer is cleared before the query, so a reply to an earlier query cannot pass for
    // this one. After a time-out it stays short and the slot counts as taken.
    gSwitchReply.clear();
    const TByteBuffer query = CommandFrame(cmdReadSwitchSlot, {static_cast<std::uint8_t>(gRecordNo - 1)});
    if (!Write(query.data(), query.size())) {
        ShowMessage("发送获取开关型号命令失败！", kMsgCaption, TMsgIcon::Error);
        return;
    }
    ArmReceiveState(rsSwitchSlot);
    // The wait lasts at most one second without a window. A close request stops it through
    // FCloseRequested.
    const TWaitEnd end = WaitForReplyMs(FMain, kSlotQueryMs, [this] { return FCloseRequested; });
    if (end == TWaitEnd::LinkLost) ShowLinkLost("开关型号没有发送，测试仪中该位置没有改动。");
    // A time-out is not reported here. It falls through to the free-slot check below, which
    // refuses the empty reply.
    if (end == TWaitEnd::LinkLost || end == TWaitEnd::Cancelled) return;
    // Written only into a slot the instrument has just shown to be free: a late reply about another
    // slot shows nothing about this one.
    if (gSwitchReply.size() < 5 || gSwitchReply[2] != gRecordNo - 1 || gSwitchReply[3] == 1) {
        ShowMessage("该位置记录非空，不可写！", kMsgCaption, TMsgIcon::Error);
        return;
    }
    // The frame builder is given the operator's number gRecordNo, not the zero-based index the
    // query sent.
    const TSwitchSlotFrame frame = BuildSwitchSlotFrame(gRecordNo, FSwitchType);
    // No reply is awaited after the write, so success only means the frame was written to the
    // port.
    if (Write(frame.data(), frame.size()))
        ShowMessage("发送成功！", kMsgCaption, TMsgIcon::None);
    else
        ShowMessage("发送失败！", kMsgCaption, TMsgIcon::Error);
}

void TFrmGetRecordData::DeleteSwitchSlot()
{
    // Deletion sends at once, with neither a confirmation nor a wait for the instrument's reply.
    const TSwitchSlotFrame frame = BuildDeleteSlotFrame(gRecordNo);
    if (Write(frame.data(), frame.size()))
        ShowMessage("删除成功！", kMsgCaption, TMsgIcon::None);
    else
        ShowMessage("删除失败！", kMsgCaption, TMsgIcon::Error);
}

void TFrmGetRecordData::cbSpeedFileDropDown()
{
    // The blocker keeps the box's change signals quiet while the list is rebuilt.
    const QSignalBlocker quiet(cbSpeedFile);
    cbSpeedFile->clear();
    for (const std::string& type : ListSwitchTypes(SwitchTypeFolder())) cbSpeedFile->addItem(QString::fromStdString(type));
    // No item is selected and the text is emptied, so the operator has to pick or type again after
    // each drop-down.
    cbSpeedFile->setCurrentIndex(-1);
    cbSpeedFile->setEditText(QString());
}

void TFrmGetRecordData::cbSpeedFileChange()
{
    // Only downloads keep a chosen type; in other modes the row is hidden and this does nothing.
    if (FMode != DownloadMode) return;
    const std::string chosen = cbSpeedFile->currentText().trimmed().toStdString();
    FSwitchType.strSpeedFile = CutGbk(Utf8ToGbk(chosen), kShortTextBytes);
    // The result is ignored here: DownloadSwitchType reads the file again and refuses a missing or
    // unreadable one.
    ReadLibraryType(chosen, FSwitchType);
}
