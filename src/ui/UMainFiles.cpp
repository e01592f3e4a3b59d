// Test files of the main window: save, save as, open, the recent-files entries, the header texts
// gathered into the record, the caption, the question before data in memory is replaced, and the
// unsaved test kept without a question when the program is closed unattended.
#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "UMain.h"
#include "URecordTexts.h"
#include "UResultTable.h"
#include "core/GbkText.h"
#include "core/ProgramFolder.h"
#include "core/RecentFiles.h"
#include "core/TestFile.h"
#include "core/UDataCenter.h"
#include "core/WriteFailure.h"
#include "platform/Messages.h"

namespace {

QString TestFileFilter()
{
    return QStringLiteral("测试数据文件(*%1)").arg(QString::fromUtf8(kTestFileExt));
}

std::string FileNameOnly(const QString& path) { return QFileInfo(path).fileName().toStdString(); }

// A test set aside unattended takes the first of Stem, Stem_2 ... Stem_100 that no file in Folder has;
// should all be taken, it is not written at all rather than searched for without end.
constexpr int kSetAsideNames = 100;

std::vector<std::string> SetAsideNames(const QString& folder, const QString& stem)
{
    std::vector<std::string> names;
    for (int n = 1; n <= kSetAsideNames; ++n) {
        const QString name = n == 1 ? stem : stem + QStringLiteral("_%1").arg(n);
        names.push_back((folder + QLatin1Char('/') + name + QString::fromUtf8(kTestFileExt)).toStdString());
    }
    return names;
}

void SayOnStandardError(std::string text)
{
    std::replace(text.begin(), text.end(), '\r', '\n');  // the message boxes' line breaks
    std::fprintf(stderr, "%s\n", text.c_str());
}

}  // namespace

QString TFrmMain::TestFolder() const
{
    return QString::fromStdString(ProgramFolder()) + QString::fromUtf8(kTestFolder);
}

void TFrmMain::LoadRecentFiles()
{
    ::LoadRecentFiles();
    OldFiles1->clear();
    for (const std::string& path : gRecentFiles) {
        const QString fileName = QString::fromStdString(path);
        QString caption = fileName;
        caption.replace(QLatin1Char('&'), QStringLiteral("&&"));  // no hot keys: the caption is the path
        QAction* item = OldFiles1->addAction(caption);
        connect(item, &QAction::triggered, this, [this, fileName] { OpenHistroyFileClick(fileName); });
    }
    OldFiles1->menuAction()->setVisible(!gRecentFiles.empty());
}

bool TFrmMain::GatherTestInfo()
{
    struct TField {
        const char* edit;
        std::string TTestParam::*field;
        std::size_t limit;
        const char* message;
    };
    static const TField fields[] = {
        {"EdtDuanluAddr", &TTestParam::strDuanluAddr, kShortTextBytes, "“地址/线”字符数应在20个字符以内\r\r请重新输入！"},
        {"EdtDuanluCoop", &TTestParam::strDuanluCoop, kShortTextBytes, "“制造单位”字符数应在20个字符以内\r\r请重新输入！"},
        {"EdtDuanluNum", &TTestParam::strDuanluNum, kShortTextBytes, "“出厂编号”字符数应在20个字符以内\r\r请重新输入！"},
        {"EdtDuanluDate", &TTestParam::strDuanluDate, kShortTextBytes, "“出厂日期”字符数应在20个字符以内\r\r请重新输入！"},
        {"EdtUserCoop", &TTestParam::strUserCoop, kShortTextBytes, "“试验单位”字符数应在20个字符以内\r\r请重新输入！"},
        {"EdtTestUser", &TTestParam::strTestUser, kShortTextBytes, "“试验人员”字符数应在20个字符以内\r\r请重新输入！"},
        {"EdtTestDate", &TTestParam::strTestDate, kShortTextBytes, "“试验日期”字符数应在20个字符以内\r\r请重新输入！"},
        {"MemoRemark", &TTestParam::strRemark, kRemarkBytes, "“备注”字符数应在255个字符以内\r\r请重新输入！"},
    };
    for (const TField& field : fields) {
        const std::string name = field.edit;
        const QString text = name == "MemoRemark" ? ResultTable()->Remark()->toPlainText()
                                                  : ResultTable()->Edit(name)->text();
        const std::string gbk = name == "MemoRemark" ? ToRecordRemark(text.trimmed()) : ToRecordText(text.trimmed());
        if (gbk.size() > field.limit) {
            ShowMessage(field.message, kMsgCaption, TMsgIcon::Information);
            return false;
        }
        gTestParam.*field.field = gbk;
    }
    return true;
}

void TFrmMain::ShowTestInfo()
{
    const auto show = [this](const char* name, const std::string& gbk) { FResults.SetText(name, GbkToUtf8(gbk)); };
    show("EdtDuanluType", gTestParam.strSpeedFile);
    show("EdtDuanluAddr", gTestParam.strDuanluAddr);
    show("EdtDuanluCoop", gTestParam.strDuanluCoop);
    show("EdtDuanluNum", gTestParam.strDuanluNum);
    show("EdtDuanluDate", gTestParam.strDuanluDate);
    show("EdtUserCoop", gTestParam.strUserCoop);
    show("EdtTestUser", gTestParam.strTestUser);
    show("EdtTestDate", gTestParam.strTestDate);
    FResults.SetText("MemoRemark", FromRecordRemark(gTestParam.strRemark).toStdString());
    static const char* const operations[] = {"合闸", "分闸", "合分", "分合", "分合分"};
    std::string actMode;
    if (gTestParam.iTestMode == 1) {
        actMode = "低电压动作";
    } else if (gTestParam.iTestMode == 2) {
        actMode = "机械寿命";
    } else if (gTestParam.iOperateMode <= 4) {
        actMode = operations[gTestParam.iOperateMode];
    }
    FResults.SetText("EdtActMode", actMode);
    ResultTable()->ShowModel();
}

void TFrmMain::UpdateCaption()
{
    if (gDataValid == 1 && gDataSaved == 0) gTestFileName = "未保存数据";
    setWindowTitle(QStringLiteral("TavmeterV1.2 - ") + QString::fromStdString(gTestFileName));
}

bool TFrmMain::AskSaveCurrentData()
{
    if (gDataValid != 1 || gDataSaved != 0) return false;
    if (ShowMessage("要保存当前的测试数据吗？", kMsgCaption, TMsgIcon::Information, TMsgButtons::YesNo) != TMsgResult::Yes)
        return false;
    ActSaveExecute();
    return true;
}

bool TFrmMain::MayReplaceTestInMemory()
{
    // A measurement may not be repeatable: one the operator wanted kept that did not reach a file
    // (the file dialog cancelled, the save failed) stays.
    const bool keptInNoFile = AskSaveCurrentData() && gDataSaved == 0;
    // Closing unattended (a signal came, perhaps while the question was open): nothing new starts.
    return !keptInNoFile && !FUnattended;
}

void TFrmMain::SetAsideUnsavedTest()
{
    if (gDataValid != 1 || gDataSaved != 0) return;
    const QString folder = TestFolder();
    const QString stem = QStringLiteral("未保存数据_") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss"));
    const std::vector<std::string> names = SetAsideNames(folder, stem);
    std::error_code made;
    std::filesystem::create_directories(folder.toStdString(), made);
    int error = made.value();
    int taken = -1;
    if (!made) {
        GatherTestInfo();  // as a save does: a text too long keeps its old value
        taken = SaveNewTestFile(names, &error);
    }
    if (taken < 0) {
        SayOnStandardError(WriteFailureText("未保存的测试数据无法存入！", made ? folder.toStdString() : names.front(), error));
        return;
    }
    gDataSaved = 1;
    gTestFileName = FileNameOnly(QString::fromStdString(names[static_cast<std::size_t>(taken)]));
    UpdateCaption();
    UpdateFileActions();
    SayOnStandardError("未保存的测试数据已存入：" + names[static_cast<std::size_t>(taken)]);
}

void TFrmMain::ActSaveExecute() { SaveTest(false); }

void TFrmMain::ActSaveAsExecute() { SaveTest(true); }

void TFrmMain::SaveTest(bool saveAs)
{
    if (FSaveExport) FSaveExport();
    QDir().mkpath(TestFolder());
    TFileDialogRequest request;
    request.save = true;
    request.title = saveAs ? QStringLiteral("另存为当前测试数据") : QStringLiteral("保存当前测试数据");
    request.folder = TestFolder();
    request.defaultSuffix = QStringLiteral("ruv");
    request.filter = TestFileFilter();
    const QString fileName = FChooseFile(request);
    if (fileName.isEmpty()) return;
    GatherTestInfo();  // a text too long keeps its old value; the save goes ahead
    int error = 0;
    if (!SaveTestFile(fileName.toStdString(), &error)) {
        ShowMessage(WriteFailureText(saveAs ? "另存为数据文件失败！" : "保存数据文件失败！", fileName.toStdString(), error),
                    kMsgCaption, TMsgIcon::Information);
        return;
    }
    gDataSaved = 1;
    gTestFileName = FileNameOnly(fileName);
    UpdateCaption();
    UpdateFileActions();
}

void TFrmMain::ActOpenExecute()
{
    if (!MayReplaceTestInMemory()) return;
    TFileDialogRequest request;
    request.title = QStringLiteral("打开试验数据");
    request.folder = QDir(TestFolder()).exists() ? TestFolder() : QString::fromStdString(ProgramFolder());
    request.defaultSuffix = QStringLiteral("ruv");
    request.filter = TestFileFilter();
    const QString fileName = FChooseFile(request);
    if (!fileName.isEmpty()) {
        if (!LoadTest(fileName)) return;
        AddRecentFile(fileName.toStdString());
    }
    UpdateCaption();
    UpdateFileActions();
    ArrangeResultColumns();
}

void TFrmMain::OpenHistroyFileClick(const QString& fileName)
{
    if (!MayReplaceTestInMemory() || !LoadTest(fileName)) return;
    UpdateCaption();
    UpdateFileActions();
    ArrangeResultColumns();
}

// The file is read whole before anything goes: one that fails leaves the test on screen as it was,
// with its caption and file actions, and says in one message which file it was and why.
bool TFrmMain::LoadTest(const QString& fileName)
{
    std::string reason;
    if (!LoadTestFile(fileName.toStdString(), &reason)) {
        ShowMessage(FileFailureText("打开数据文件失败！", fileName.toStdString(), reason), kMsgCaption, TMsgIcon::Information);
        return false;
    }
    ClearTestDisplay();
    ClearResultFields();
    gDataEndMargin = gTestParam.iM3TestTime <= 5 ? 5 : 14;
    gDataSaved = 1;
    gDataValid = 1;
    gCursorIndex = 0;
    gTestFileName = FileNameOnly(fileName);
    CalculateAndShow();
    DrawChart();
    ShowTestInfo();
    return true;
}
