// The record and switch-type transfer dialog against the stand-in instrument on a pseudo-terminal:
// stored records read into test files that open again, switch types uploaded, downloaded and deleted,
// and every way a transfer ends early.
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QWindow>
#include <QToolButton>

#include <algorithm>

#include "FastClock.h"
#include "InstrumentFixture.h"
#include "MessageLog.h"
#include "QtChecks.h"
#include "SlowClock.h"
#include "core/RecordFields.h"
#include "core/SwitchFile.h"
#include "core/TestFile.h"
#include "core/UDataCenter.h"
#include "dialogs/InstrumentDialogs.h"
#include "dialogs/UDlgGetRecord.h"
#include "dialogs/UUpDown.h"
#include "link/SerialComm.h"
#include "ui/UQtMainThread.h"
#include "ui/UStatusPanel.h"

using namespace std::chrono_literals;

namespace {

// Builds the folder that saved records are expected in by appending its name straight onto
// ProgramFolder(), so that string must already end in a separator.
QString TestFolder() { return QString::fromStdString(ProgramFolder()) + QStringLiteral("测试记录"); }

// Lists files only, but hidden and system ones too, so a leftover temporary or partial file also
// counts as a new saved record and fails the size checks.
QStringList SavedRecords() { return QDir(TestFolder()).entryList(QDir::Files | QDir::Hidden | QDir::System); }

// A record as the stand-in keeps it, against the test file in memory after it was opened again:
// the parameters by the names of the instrument's own table, and every curve where a live test would
// have it (samples 0 and 1 of current and voltage repaired from samples 3 and 4).
[[nodiscard]] bool CompareWithStoredRecord(const sim::TStoredRecord& stored)
{
    // Each parameter slot is matched by name against RecordFields(). A name the table lacks fails
    // the check and names the slot rather than reading past the end of the table.
    for (const sim::TParameterSlot& slot : sim::RecordParameterSlots()) {
        const auto field = std::find_if(RecordFields().begin(), RecordFields().end(),
                                        [&](const TRecordField& f) { return std::string(f.name) == slot.field; });
        VERIFY2_OR_FALSE(field != RecordFields().end(), slot.field);
        VERIFY2_OR_FALSE(FieldNumber(gTestParam, *field) == stored.Value(slot.field), slot.field);
    }
    // The curve length comes from the stored test time, 1000 samples per unit. For example, a test
    // time of 5 gives n = 5000, so each current or voltage buffer must hold 5004 bytes.
    const std::size_t n = stored.Value("iM3TestTime") * 1000u;
    // Holds references only. The braced list below builds temporaries that live for the whole
    // loop, so the referenced buffers must outlive it.
    struct TCurve {
        const TByteBuffer& buffer;
        const std::vector<std::uint8_t>& samples;
        std::uint8_t code;
    };
    // Curve layout expected by the checks below: two zero bytes, then sample i at index i + 3 for
    // i >= 2. Samples 0 and 1, at indexes 3 and 4, are replaced by samples 3 and 4, and index 2
    // holds sample 2. The last byte is the sum. With n = 0 this leaves {0, 0, code, code}.
    for (const TCurve& c : {TCurve{gCurrData, stored.curves.current, 'L'}, TCurve{gVoltData, stored.curves.voltage, 'M'}}) {
        COMPARE_OR_FALSE(c.buffer.size(), n + 4);
        COMPARE_OR_FALSE(c.buffer[0], std::uint8_t{0});
        COMPARE_OR_FALSE(c.buffer[1], std::uint8_t{0});
        COMPARE_OR_FALSE(c.buffer[2], c.samples[2]);  // the code's place took sample 2
        COMPARE_OR_FALSE(c.buffer[3], c.samples[3]);
        COMPARE_OR_FALSE(c.buffer[4], c.samples[4]);
        VERIFY_OR_FALSE(std::equal(c.samples.begin() + 2, c.samples.end(), c.buffer.begin() + 5));
        // The sum starts at the part's code byte and adds every stored sample, including samples 0
        // and 1 as the instrument sent them, wrapping modulo 256.
        std::uint8_t sum = c.code;
        for (std::uint8_t s : c.samples) sum = static_cast<std::uint8_t>(sum + s);
        COMPARE_OR_FALSE(c.buffer.back(), sum);
    }
    // Travel uses two bytes per sample: two leading bytes, the code 'N' at index 2, then sample i
    // low byte at 2i + 3 and high byte at 2i + 4, and the final byte last. The total is 2n + 4.
    COMPARE_OR_FALSE(gTravelData.size(), 2 * n + 4);
    COMPARE_OR_FALSE(gTravelData[2], std::uint8_t{'N'});
    for (std::size_t i = 0; i < n; ++i)
        COMPARE_OR_FALSE(gTravelData[2 * i + 3] | (gTravelData[2 * i + 4] << 8), static_cast<int>(stored.curves.travel[i]));
    // The contact channels are indexed 1 to 12, so gChanData[0] is never checked. Each channel is
    // four zero bytes, then the n contact samples, then one more byte: n + 5 in all.
    for (std::size_t k = 1; k <= 12; ++k) {
        const TByteBuffer& channel = gChanData[k];
        COMPARE_OR_FALSE(channel.size(), n + 5);
        VERIFY_OR_FALSE(std::all_of(channel.begin(), channel.begin() + 4, [](std::uint8_t b) { return b == 0; }));
        VERIFY_OR_FALSE(std::equal(stored.curves.contacts[k - 1].begin(), stored.curves.contacts[k - 1].end(), channel.begin() + 4));
    }
    return true;
}

// The stand-in's view of one slot, by its own table: name and the ten parameter bytes.
struct TSlotContent {
    // False for a slot the instrument reports as empty. The name and parameters are still filled
    // from whatever the slot holds.
    bool used;
    // Decoded from the slot's codes by sim::DecodeName, so it is compared as that function returns
    // it; the tests below expect lower-case type names.
    std::string name;
    std::array<std::uint8_t, 10> params;
};

// Reads a fresh snapshot on every call, so tests that wait for a write or delete call this
// repeatedly inside WaitUntil.
TSlotContent SlotOf(const TInstrumentSession& sim, int slot)
{
    const sim::TSwitchSlot s = sim.Snapshot().Slot(slot);
    return {s.used, sim::DecodeName(s.codes), s.params};
}

}  // namespace

class TransferDialogTest : public QObject {
    Q_OBJECT
    TQtMainThread mainThread;

private slots:
    // Registers this object's main-thread helper before any test runs; cleanupTestCase clears it
    // so nothing keeps the pointer after the object is gone.
    void initTestCase() { SetMainThread(&mainThread); }
    void cleanupTestCase() { SetMainThread(nullptr); }

    void recordAndSlotNumbersAreChecked_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("text");
        // A refused entry is marked by 0, which is never a valid record or slot number.
        QTest::addColumn<int>("number");  // 0: refused
        QTest::newRow("record 1") << 1 << "1" << 1;
        QTest::newRow("record 7 with blanks") << 1 << " 7 " << 7;
        QTest::newRow("record 8") << 1 << "8" << 0;
        QTest::newRow("record 0") << 1 << "0" << 0;
        QTest::newRow("record not a number") << 1 << "1a" << 0;
        QTest::newRow("upload slot 40") << 2 << "40" << 40;
        QTest::newRow("download slot 41") << 3 << "41" << 0;
        QTest::newRow("delete slot not a number") << 4 << "x" << 0;
        QTest::newRow("delete slot empty") << 4 << "" << 0;
    }
    void recordAndSlotNumbersAreChecked()
    {
        QFETCH(int, mode);
        QFETCH(QString, text);
        QFETCH(int, number);
        TInstrumentBench bench;
        TFrmGetRecordData dialog(*bench.frm);
        // The dialog starts in record mode (1), so only other modes need SetMode.
        if (mode != 1) dialog.SetMode(mode);
        // Preset to a value no accepted entry produces, so a refused entry can be shown to leave
        // gRecordNo untouched.
        gRecordNo = 99;
        dialog.EdtRecord->setText(text);
        // CheckRecordNo trims blanks (" 7 " gives 7) and allows 1 to 7 in record mode and 1 to 40
        // in the slot modes. An accepted number is stored in gRecordNo with no message.
        QCOMPARE(dialog.CheckRecordNo(), number != 0);
        if (number != 0) {
            QCOMPARE(gRecordNo, number);
            QVERIFY(bench.recorder.Messages().empty());
            return;
        }
        QCOMPARE(gRecordNo, 99);
        // The refusal text differs only in its upper bound, chosen by mode: 7 for records, 40 for
        // switch-type slots.
        const std::string expected = mode == 1 ? "“下位机编号”范围在1~7之间！\r\r请重新输入！"
                                               : "“下位机编号”范围在1~40之间！\r\r请重新输入！";
        QCOMPARE(bench.Texts(), std::vector<std::string>{expected});
        QCOMPARE(bench.recorder.Messages()[0].icon, TMsgIcon::Information);
        QCOMPARE(bench.recorder.Messages()[0].caption, std::string("TavmeterV1.2"));
    }

    void aRefusedNumberSendsNothing()
    {
        TInstrumentBench bench;
        TFrmGetRecordData dialog(*bench.frm);
        dialog.SetMode(TFrmGetRecordData::DeleteMode);
        dialog.EdtRecord->setText(QStringLiteral("41"));
        // Slot 41 is out of range, so this first click must send nothing; only the second click,
        // with slot 40, reaches the instrument.
        dialog.BtnTestClick();
        dialog.EdtRecord->setText(QStringLiteral("40"));
        dialog.BtnTestClick();
        QVERIFY(WaitUntil([&] { return !bench.sim->Snapshot().Slot(40).used; }));
        // Exactly one accepted frame shows that the refused click put nothing on the line.
        QCOMPARE(bench.sim->Stats().framesAccepted, 1u);  // the delete of slot 40 alone
    }

    void upDownStepsWithinTheModesRange()
    {
        TInstrumentBench bench;
        TFrmGetRecordData dialog(*bench.frm);
        QCOMPARE(dialog.EdtRecord->text(), QStringLiteral("1"));
        dialog.EdtRecord->setText(QStringLiteral("6"));
        // Three clicks up from 6 stop at the record-mode maximum of 7.
        for (int i = 0; i < 3; ++i) dialog.UpDown1->BtnUp->click();
        QCOMPARE(dialog.EdtRecord->text(), QStringLiteral("7"));
        // Changing mode resets the entry to 1. The down button at 1 stays at 1, and from 39 three
        // clicks up stop at the slot maximum of 40.
        dialog.SetMode(TFrmGetRecordData::UploadMode);
        QCOMPARE(dialog.EdtRecord->text(), QStringLiteral("1"));
        dialog.UpDown1->BtnDown->click();
        QCOMPARE(dialog.EdtRecord->text(), QStringLiteral("1"));
        dialog.EdtRecord->setText(QStringLiteral("39"));
        for (int i = 0; i < 3; ++i) dialog.UpDown1->BtnUp->click();
        QCOMPARE(dialog.EdtRecord->text(), QStringLiteral("40"));
    }

    // Records with a name, with a path separator in it, without a name, and one read twice: each is
    // saved under a name that stays in the test folder and replaces nothing, and the operator is told.
    void storedRecordsAreSavedAndOpenAgain()
    {
        TInstrumentBench bench;
        const TInstrument instrument = bench.sim->Snapshot();
        TFrmGetRecordData dialog(*bench.frm);
        struct TCase {
            int record;
            QString pattern;
        };
        // Expected file names per case: record 1 keeps its name with its blank, record 5's name
        // becomes the pattern shown, unnamed record 6 gets a name with an eight-digit and a
        // six-digit group, and reading record 1 a second time adds " (2)" instead of replacing the
        // first file.
        const std::vector<TCase> cases = {
            {1, QStringLiteral("^zn63-12 a\\.ruv$")},
            {5, QStringLiteral("^zw32-40\\.ruv$")},
            {6, QStringLiteral("^记录6_\\d{8}-\\d{6}\\.ruv$")},
            {1, QStringLiteral("^zn63-12 a \\(2\\)\\.ruv$")},
        };
        for (const TCase& c : cases) {
            // The folder listing before each read lets the loop find the one file that read added,
            // whatever files earlier cases left.
            const QStringList before = SavedRecords();
            bench.recorder.Clear();
            dialog.EdtRecord->setText(QString::number(c.record));
            dialog.BtnTestClick();
            // After a finished read the OK button is enabled again and no progress window remains.
            QVERIFY(dialog.BtnTest->isEnabled());
            QVERIFY(!dialog.Process());
            QStringList added = SavedRecords();
            for (const QString& old : before) added.removeOne(old);
            QCOMPARE(added.size(), 1);
            QVERIFY2(QRegularExpression(c.pattern).match(added[0]).hasMatch(), qPrintable(added[0]));
            QCOMPARE(bench.Texts(), std::vector<std::string>{"测试记录已保存为“" + added[0].toStdString() + "”！"});
            QCOMPARE(bench.recorder.Messages()[0].icon, TMsgIcon::Information);

            // Clears the globals the read just filled, so the comparison below sees only what
            // LoadTestFile put back from disk.
            ResetSharedState();
            QVERIFY(LoadTestFile((TestFolder() + QLatin1Char('/') + added[0]).toStdString()));
            // Compares against the snapshot taken before any read, so the instrument's own record
            // is the reference and not what the dialog received.
            QVERIFY(CompareWithStoredRecord(instrument.Record(c.record)));
        }
        // Four reads leave four files, so the second read of record 1 replaced nothing.
        QCOMPARE(SavedRecords().size(), 4);
    }

    // A record that is all edges: no samples at all and a name that is only a path separator.
    void aRecordWithoutSamplesIsSavedSafely()
    {
        TInstrumentBench bench;
        // Record 4 is given the name "/", a test time of 0 and empty curves, so the saved name and
        // every curve length meet their smallest case.
        bench.sim->Change([](TInstrument& instrument) {
            sim::TStoredRecord& record = instrument.Record(4);
            record.name = "/";
            record.values["iM3TestTime"] = 0;
            record.curves = {};
        });
        TFrmGetRecordData dialog(*bench.frm);
        dialog.EdtRecord->setText(QStringLiteral("4"));
        dialog.BtnTestClick();
        // The name "/" becomes "-", and the result is the only file in the folder.
        QCOMPARE(SavedRecords(), QStringList{QStringLiteral("-.ruv")});
        QCOMPARE(bench.Texts(), std::vector<std::string>{"测试记录已保存为“-.ruv”！"});
        ResetSharedState();
        QVERIFY(LoadTestFile((TestFolder() + QStringLiteral("/-.ruv")).toStdString()));
        QCOMPARE(gTestParam.iM3TestTime, std::uint8_t{0});
        // With n = 0 each curve is only its frame: two zeros, the code and a sum equal to the
        // code. Channel 12 keeps its five bytes.
        QCOMPARE(gCurrData, (TByteBuffer{0, 0, 'L', 'L'}));
        QCOMPARE(gTravelData, (TByteBuffer{0, 0, 'N', 'N'}));
        QCOMPARE(gChanData[12].size(), std::size_t{5});
    }

    void aPartWithABadSumIsSavedAndNamed()
    {
        TSessionOptions options;
        // Checksum faults on parts 'M' and 'K'. The record is still saved under its name, and a
        // second message with an error icon follows the one about the saved file.
        options.faults.push_back({TFault::TKind::CorruptChecksum, 'M', 0, 0, 0ms});
        options.faults.push_back({TFault::TKind::CorruptChecksum, 'K', 0, 0, 0ms});
        TInstrumentBench bench(options);
        TFrmGetRecordData dialog(*bench.frm);
        dialog.EdtRecord->setText(QStringLiteral("2"));
        dialog.BtnTestClick();
        QCOMPARE(SavedRecords(), QStringList{QStringLiteral("zn63-12 b.ruv")});
        QCOMPARE(bench.Texts(), (std::vector<std::string>{"测试记录已保存为“zn63-12 b.ruv”！", "断口、电压、出错！"}));
        QCOMPARE(bench.recorder.Messages()[1].icon, TMsgIcon::Error);
    }

    // Cancel while part 2 is arriving, by the progress window's button, by closing the progress
    // window (as the window manager does) or by closing the dialog: the progress window goes, nothing
    // is saved, nothing is said, and what came stays in memory.
    void cancelDuringATransferSavesNothing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("cancel button") << "button";
        QTest::newRow("progress window closed") << "progress";
        QTest::newRow("closing the dialog") << "dialog";
    }
    void cancelDuringATransferSavesNothing()
    {
        QFETCH(QString, how);
        // Only closing the dialog itself should hide it; the other two ways leave it visible.
        const bool byClosing = how == "dialog";
        TSessionOptions options;
        // Holds part 'M' after 100 bytes, so the transfer stops at a known point while the
        // progress window is up.
        options.holds.push_back({'M', 100});
        TInstrumentBench bench(options);
        TFrmGetRecordData dialog(*bench.frm);
        dialog.show();
        // A QPointer, because the progress window may be deleted when it closes; isNull then
        // counts as gone.
        QPointer<TFrmProcess> process;
        // Fires once the receiver is in state 26 with 100 bytes counted, which is where the hold
        // stops part 'M'.
        WhenTrue([] { return gRxState == 26 && gRxCount == 100; },
                 [&] {
                     process = dialog.Process();
                     // A QVERIFY failure here only returns from the lambda, which is why the test
                     // checks currentTestFailed after the click.
                     QVERIFY(process && process->isVisible());
                     if (how == "dialog")
                         dialog.reject();
                     else if (how == "progress")
                         process->windowHandle()->close();
                     else
                         process->BtnCancel->click();
                 });
        // BtnTestClick returns only after the transfer has ended, so everything after it sees the
        // final state.
        dialog.BtnTestClick();
        if (QTest::currentTestFailed()) return;
        QVERIFY(process.isNull() || !process->isVisible());
        QVERIFY(SavedRecords().isEmpty());
        QVERIFY(bench.recorder.Messages().empty());
        // What came stays in memory: part 0 whole (3192 bytes), the current curve whole (5000
        // samples + 4) and 102 bytes of voltage.
        QCOMPARE(gRecordData.size(), std::size_t{3192});
        QCOMPARE(gCurrData.size(), std::size_t{5004});
        QCOMPARE(gVoltData.size(), std::size_t{102});
        QCOMPARE(dialog.isVisible(), !byClosing);
        // Lets the held part go so nothing is left waiting when the bench is destroyed.
        bench.sim->Release();
    }

    // The adapter pulled while the current part arrives: the wait ends as Cancel would, the link shows
    // as down, and neither part 0 nor the bytes of part 1 that came are thrown away.
    void aHangUpDuringATransferEndsItAndKeepsWhatCame()
    {
        TSessionOptions options;
        // Holds part 'L' at 1000 bytes and puts a hang-up fault at the same count, so the link
        // drops in the middle of the current curve once the hold is released.
        options.holds.push_back({'L', 1000});
        options.faults.push_back({TFault::TKind::HangUp, 'L', 1000, 0, 0ms});
        TInstrumentBench bench(options);
        // Collects the lines logged during the test; exactly one link-lost line is expected.
        TMessageLog log;
        TFrmGetRecordData dialog(*bench.frm);
        // Release happens only when the receiver sits in state 25 with 1000 bytes, so the hang-up
        // meets the transfer mid-part.
        WhenTrue([] { return gRxState == 25 && gRxCount == 1000; }, [&] { bench.sim->Release(); });
        dialog.BtnTestClick();
        QVERIFY(!bench.frm->PortOpen());
        QCOMPARE(bench.frm->StatusPanel()->Text(), QStringLiteral("联机状态：未联机！"));
        QVERIFY(!dialog.Process());
        QVERIFY(SavedRecords().isEmpty());
        QCOMPARE(log.Lines(), std::vector<std::string>{LinkLostLine("记录没有读完，没有保存文件；测试仪中的记录没有改动，可在重新联机后再读取。")});
        QCOMPARE(gRecordData.size(), std::size_t{3192});
        // 1002 bytes of current are kept, and part 0's test time of 5 is still in gTestParam.
        QCOMPARE(gCurrData.size(), std::size_t{1002});
        QCOMPARE(gTestParam.iM3TestTime, std::uint8_t{5});
    }

    // A switch-type transfer whose line hangs up during its wait, and a record read or an upload
    // whose reply never comes: each ends with one message, after its progress window went, and
    // neither the library nor the test folder nor any slot of the instrument changed.
    void aTransferEndedEarlyIsSaidOnce_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("hangUp");  // else the reply is held back until the wait runs out
        QTest::addColumn<QString>("message");
        QTest::newRow("upload, line lost")
            << 2 << true << QString::fromStdString(LinkLostLine("没有写入开关型号文件，测试仪中该位置没有改动。"));
        QTest::newRow("download, line lost")
            << 3 << true << QString::fromStdString(LinkLostLine("开关型号没有发送，测试仪中该位置没有改动。"));
        QTest::newRow("record read, no reply") << 1 << false << "error|TavmeterV1.2|读取记录超时！";
        QTest::newRow("upload, no reply") << 2 << false << "error|TavmeterV1.2|读取开关型号超时！";
    }
    void aTransferEndedEarlyIsSaidOnce()
    {
        QFETCH(int, mode);
        QFETCH(bool, hangUp);
        QFETCH(QString, message);
        // Record mode waits on part 'K' first; the slot modes wait on the 0x17 reply.
        const std::uint8_t code = mode == 1 ? 'K' : 0x17;  // part 0 of a record, or the slot
        TSessionOptions options;
        if (hangUp)
            options.faults.push_back({TFault::TKind::HangUp, code, 0, 0, 0ms});
        else
            options.holds.push_back({code, 0});
        TInstrumentBench bench(options);
        QVERIFY(QDir().mkpath(QString::fromStdString(SwitchTypeFolder())));
        // A library file named like the typed type, so upload and download get past their checks
        // on the chosen type and reach the instrument.
        QVERIFY(WriteSwitchFile(SwitchTypeFolder() + "ZN28-12.switch", TSwitchType{}));
        // All 40 slots are captured as tuples before and after, so a change in any slot's use
        // flag, name or parameter bytes fails the comparison.
        auto slotStates = [&] {
            std::vector<std::tuple<bool, std::string, std::array<std::uint8_t, 10>>> all;
            for (int slot = 1; slot <= 40; ++slot) {
                const TSlotContent content = SlotOf(*bench.sim, slot);
                all.emplace_back(content.used, content.name, content.params);
            }
            return all;
        };
        const auto slotsBefore = slotStates();

        TFrmGetRecordData dialog(*bench.frm);
        if (mode != 1) dialog.SetMode(mode);
        dialog.EdtRecord->setText(QStringLiteral("5"));
        dialog.cbSpeedFile->setEditText(QStringLiteral("ZN28-12"));
        TMessageLog log;
        TFastClock fastClock;  // runs the wait out once the request is out
        TSlowClock slowClock;  // gives the hang-up time to come within the download's 1 s
        if (!hangUp)
            WhenTrue([&] { return gWaitReply == 1 && dialog.Process(); }, [&] { fastClock.Start(); });
        if (mode == TFrmGetRecordData::DownloadMode) slowClock.Start();
        dialog.BtnTestClick();

        // Exactly one line, so the early end is reported once and not again by the dialog's own
        // error path.
        QCOMPARE(log.Lines(), std::vector<std::string>{message.toStdString()});
        QVERIFY(!dialog.Process());
        QVERIFY(dialog.BtnTest->isEnabled());
        // A hang-up leaves the status showing no link; a timeout keeps the link up.
        QCOMPARE(bench.frm->StatusPanel()->Text(), hangUp ? QStringLiteral("联机状态：未联机！") : QStringLiteral("联机状态：已联机！"));
        QVERIFY(SavedRecords().isEmpty());
        // The library still holds only the one file written above, so an upload that ended early
        // wrote nothing.
        QCOMPARE(ListSwitchTypes(SwitchTypeFolder()), std::vector<std::string>{"ZN28-12"});
        QVERIFY(slotStates() == slotsBefore);
        bench.sim->Release();
    }

    void withoutALinkNothingCanBeAsked()
    {
        TInstrumentBench bench;
        // Stops the link before the dialog opens, so each mode's first send fails at once.
        bench.frm->Comm().StopComm();
        TFrmGetRecordData dialog(*bench.frm);
        dialog.BtnTestClick();
        QVERIFY(!dialog.Process());
        QCOMPARE(bench.Texts(), std::vector<std::string>{"发送获取文件命令失败！"});
        QCOMPARE(bench.recorder.Messages()[0].icon, TMsgIcon::Error);
        QVERIFY(QDir().mkpath(QString::fromStdString(SwitchTypeFolder())));
        QVERIFY(WriteSwitchFile(SwitchTypeFolder() + "x.switch", TSwitchType{}));
        for (int mode : {2, 3, 4}) {
            bench.recorder.Clear();
            TFrmGetRecordData transfer(*bench.frm);
            transfer.SetMode(mode);
            transfer.cbSpeedFile->setEditText(QStringLiteral("x"));
            transfer.BtnTestClick();
            // Indexed by mode; the loop runs over modes 2 to 4, so entries 0 and 1 are never read.
            const char* expected[] = {"", "", "发送获取开关型号失败！", "发送获取开关型号命令失败！", "删除失败！"};
            QCOMPARE(bench.Texts(), std::vector<std::string>{expected[mode]});
        }
    }

    void switchTypesUploadIntoTheLibrary()
    {
        TInstrumentBench bench;
        TFrmGetRecordData dialog(*bench.frm);
        dialog.SetMode(TFrmGetRecordData::UploadMode);
        struct TCase {
            int slot;
            const char* file;
            TSwitchType type;  // the numbers the slot holds, by the stand-in's table
        };
        TSwitchType lw;
        // The values slot 2 holds in the instrument's table; the read-back file must match them
        // field for field.
        lw.iHeFenDian = 1, lw.iChaoCheng = 41, lw.iCloseVMode = 1, lw.iOpenVMode = 2, lw.iClosePreS = 37,
        lw.iOpenLastS = 301, lw.iCloseStartPer = 20, lw.iOpenEndPer = 80;
        TSwitchType vs;
        vs.iHeFenDian = 2, vs.iChaoCheng = 42, vs.iCloseVMode = 2, vs.iOpenVMode = 1, vs.iClosePreS = 512,
        vs.iOpenLastS = 72, vs.iCloseStartPer = 30, vs.iOpenEndPer = 70;
        // Each slot's file name comes from its type name, kept as the instrument has it, including
        // the parentheses in "vs1-12(g)".
        for (const TCase& c : {TCase{2, "lw36-126.switch", lw}, TCase{3, "vs1-12(g).switch", vs}}) {
            dialog.EdtRecord->setText(QString::number(c.slot));
            dialog.BtnTestClick();
            QVERIFY(bench.recorder.Messages().empty());
            TSwitchType read;
            QVERIFY2(ReadSwitchFile(SwitchTypeFolder() + c.file, read), c.file);
            QCOMPARE(read, c.type);
        }
        dialog.EdtRecord->setText(QStringLiteral("5"));
        // Slot 5 is empty, so the upload reports that with no icon and writes no file.
        dialog.BtnTestClick();
        QCOMPARE(bench.Texts(), std::vector<std::string>{"本位置无记录！"});
        QCOMPARE(bench.recorder.Messages()[0].icon, TMsgIcon::None);
        // Only the two uploaded types are in the library; the empty slot added nothing.
        QCOMPARE(ListSwitchTypes(SwitchTypeFolder()), (std::vector<std::string>{"lw36-126", "vs1-12(g)"}));
    }

    // A record or a switch type that cannot be saved names the file and the reason beneath the
    // message; an earlier file stays as it was.
    void aTransferThatCannotBeSavedNamesTheFileAndTheReason()
    {
        TInstrumentBench bench;
        TFrmGetRecordData dialog(*bench.frm);
        {
            // A plain file at the folder's path makes creating the folder fail, so the save must
            // report the file it tried and why.
            QFile blocker(TestFolder());  // a file where the test folder should be
            QVERIFY(blocker.open(QIODevice::WriteOnly));
            blocker.write("not a folder");
        }
        dialog.EdtRecord->setText(QStringLiteral("1"));
        dialog.BtnTestClick();
        QCOMPARE(bench.Texts(), std::vector<std::string>{"保存数据文件失败！\r\r文件：" + TestFolder().toStdString() +
                                                         "/zn63-12 a.ruv\r原因：路径中有一项不是文件夹"});
        QCOMPARE(bench.recorder.Messages()[0].caption, std::string("TavmeterV1.2"));
        QCOMPARE(bench.recorder.Messages()[0].icon, TMsgIcon::Information);

        bench.recorder.Clear();
        const std::string earlier = SwitchTypeFolder() + "lw36-126.switch";
        QVERIFY(QDir().mkpath(QString::fromStdString(SwitchTypeFolder())));
        QVERIFY(WriteSwitchFile(earlier, TSwitchType{}));
        // Read-only for its owner, so writing the uploaded type over it fails while the old
        // content can still be read back.
        QVERIFY(QFile::setPermissions(QString::fromStdString(earlier), QFileDevice::ReadOwner));
        dialog.SetMode(TFrmGetRecordData::UploadMode);
        dialog.EdtRecord->setText(QStringLiteral("2"));
        dialog.BtnTestClick();
        QCOMPARE(bench.Texts(), std::vector<std::string>{"保存开关型号信息失败！\r\r文件：" + earlier + "\r原因：没有写入权限"});
        QCOMPARE(bench.recorder.Messages()[0].caption, std::string("TavmeterV1.2"));
        QCOMPARE(bench.recorder.Messages()[0].icon, TMsgIcon::Information);
        TSwitchType kept;
        QVERIFY(ReadSwitchFile(earlier, kept));
        QCOMPARE(kept, TSwitchType{});
        // With hidden entries listed, only the earlier file remains, so the failed save left no
        // temporary file behind.
        QCOMPARE(QDir(QString::fromStdString(SwitchTypeFolder())).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("lw36-126.switch")});
    }

    void aDownloadGoesOnlyIntoASlotShownFree()
    {
        TSessionOptions options;
        // Every 0x17 slot reply is held at byte 0, and each Release lets one go; the case table
        // uses this to choose which queries are answered.
        options.holds.push_back({0x17, 0});
        TInstrumentBench bench(options);
        TSwitchType type;
        // iClosePreS = 300 (0x01 0x2C) and iCloseStartPer = 260 are chosen so the byte layout
        // checked at the end shows both bytes of a two-byte value and a truncated one.
        // iMaxSpeedMode is set but has no place in the ten bytes.
        type.iHeFenDian = 1, type.iChaoCheng = 44, type.iCloseVMode = 2, type.iOpenVMode = 3, type.iClosePreS = 300,
        type.iOpenLastS = 45, type.iCloseStartPer = 260, type.iOpenEndPer = 85, type.iMaxSpeedMode = 1;
        QVERIFY(QDir().mkpath(QString::fromStdString(SwitchTypeFolder())));
        QVERIFY(WriteSwitchFile(SwitchTypeFolder() + "ZN28-12.switch", type));
        QVERIFY(WriteSwitchFile(SwitchTypeFolder() + "abc.switch", TSwitchType{}));

        TFrmGetRecordData dialog(*bench.frm);
        dialog.SetMode(TFrmGetRecordData::DownloadMode);
        QVERIFY(!dialog.cbSpeedFile->isHidden());
        dialog.EdtRecord->setText(QStringLiteral("5"));
        dialog.BtnTestClick();
        // With no type chosen, OK refuses before anything is sent.
        QCOMPARE(bench.Texts(), std::vector<std::string>{"请先选择开关型号，再进行操作！"});

        // Opening and closing the popup fills the list from the library; ZN28-12 is at index 1.
        dialog.cbSpeedFile->showPopup();
        dialog.cbSpeedFile->hidePopup();
        QCOMPARE(dialog.cbSpeedFile->count(), 2);
        QCOMPARE(dialog.cbSpeedFile->itemText(1), QStringLiteral("ZN28-12"));
        dialog.cbSpeedFile->setCurrentIndex(1);
        // setCurrentIndex does not emit textActivated, so the test emits it to run the dialog's
        // handling of a chosen type.
        emit dialog.cbSpeedFile->textActivated(dialog.cbSpeedFile->currentText());
        QCOMPARE(dialog.ChosenSwitchType().iClosePreS, 300);

        struct TCase {
            int slot;
            int releases;  // of the held slot reply: 0 leaves the slot unanswered
            const char* message;
        };
        // Slot 5 answers as free and is written. Slot 1 answers as used. Slot 6 gets no answer,
        // and a missing answer is treated like a used slot.
        for (const TCase& c : {TCase{5, 1, "发送成功！"}, TCase{1, 1, "该位置记录非空，不可写！"}, TCase{6, 0, "该位置记录非空，不可写！"}}) {
            bench.recorder.Clear();
            for (int i = 0; i < c.releases; ++i) bench.sim->Release();
            dialog.EdtRecord->setText(QString::number(c.slot));
            dialog.BtnTestClick();
            QCOMPARE(bench.Texts(), std::vector<std::string>{c.message});
            // Only success is shown without an icon; both refusals use the error icon.
            QCOMPARE(bench.recorder.Messages()[0].icon, c.slot == 5 ? TMsgIcon::None : TMsgIcon::Error);
        }
        // The written slot holds the type, the used one is as it was, the silent one stays free.
        QVERIFY(WaitUntil([&] { return SlotOf(*bench.sim, 5).used; }));
        const TSlotContent written = SlotOf(*bench.sim, 5);
        QCOMPARE(written.name, std::string("zn28-12"));
        // Bytes in order: the first four fields, iClosePreS high then low (0x01 0x2C), iOpenLastS
        // 0x00 45, the low byte of 260 (0x04), and iOpenEndPer 85.
        QCOMPARE(written.params, (std::array<std::uint8_t, 10>{1, 44, 2, 3, 0x01, 0x2C, 0x00, 45, 0x04, 85}));
        // Slot 1 keeps its old type and slot 6, never answered, stays empty.
        QCOMPARE(SlotOf(*bench.sim, 1).name, std::string("zn63-12"));
        QVERIFY(!SlotOf(*bench.sim, 6).used);
        bench.sim->Release();
    }

    // Only a type whose file is in the library and reads whole goes to the instrument: a typed name
    // without a file (first thing, or after another type was chosen), a file too short, a folder or a
    // path is refused with its message, and no frame is sent.
    void aDownloadSendsOnlyATypeReadFromItsFile()
    {
        TInstrumentBench bench;
        const std::string library = SwitchTypeFolder();
        // A folder named like a type file, which must be refused as unreadable rather than read.
        QVERIFY(QDir().mkpath(QString::fromStdString(library) + QStringLiteral("dir.switch")));
        TSwitchType type;
        type.iChaoCheng = 44, type.iClosePreS = 300;
        QVERIFY(WriteSwitchFile(library + "ZN28-12.switch", type));
        {
            QFile shortFile(QString::fromStdString(library) + QStringLiteral("short.switch"));
            QVERIFY(shortFile.open(QIODevice::WriteOnly));
            // Ten bytes, too short for a whole type, so reading it must fail.
            QCOMPARE(shortFile.write(QByteArray(10, '\x01')), qint64{10});
        }
        struct TCase {
            const char* earlier;  // chosen from the list first, or nothing
            const char* typed;
            const char* message;
        };
        const TCase cases[] = {
            {nullptr, "XYZ", "开关型号“XYZ”不存在，请重新选择！"},
            {"ZN28-12", "XYZ", "开关型号“XYZ”不存在，请重新选择！"},
            {"ZN28-12", " 测试型号 ", "开关型号“测试型号”不存在，请重新选择！"},
            {nullptr, "short", "开关型号“short”的文件无法读取，请重新选择！"},
            {nullptr, "dir", "开关型号“dir”的文件无法读取，请重新选择！"},
            {nullptr, "../开关型号/ZN28-12", "开关型号“../开关型号/ZN28-12”不存在，请重新选择！"},
        };
        for (const TCase& c : cases) {
            TFrmGetRecordData dialog(*bench.frm);
            dialog.SetMode(TFrmGetRecordData::DownloadMode);
            dialog.EdtRecord->setText(QStringLiteral("5"));
            if (c.earlier) {
                dialog.cbSpeedFile->showPopup();
                dialog.cbSpeedFile->hidePopup();
                // Choosing a type first checks that a later typed name replaces the earlier choice
                // instead of sending it.
                dialog.cbSpeedFile->setCurrentIndex(dialog.cbSpeedFile->findText(QString::fromUtf8(c.earlier)));
                emit dialog.cbSpeedFile->textActivated(dialog.cbSpeedFile->currentText());
                QCOMPARE(dialog.ChosenSwitchType().iClosePreS, 300);
            }
            dialog.cbSpeedFile->setEditText(QString::fromUtf8(c.typed));
            // setEditText does not emit textEdited, so the test emits it to run the dialog's
            // handling of a typed name.
            emit dialog.cbSpeedFile->lineEdit()->textEdited(dialog.cbSpeedFile->currentText());
            bench.recorder.Clear();
            dialog.BtnTestClick();
            // Blanks around the typed name are trimmed in the message. A name with a path in it is
            // looked up as it stands and reported as not existing.
            QCOMPARE(bench.Texts(), std::vector<std::string>{c.message});
            QCOMPARE(bench.recorder.Messages()[0].icon, TMsgIcon::Error);
            QCOMPARE(bench.recorder.Messages()[0].caption, std::string("TavmeterV1.2"));
        }
        // A frame sent by a refused download would have reached the instrument before this delete.
        TFrmGetRecordData remover(*bench.frm);
        remover.SetMode(TFrmGetRecordData::DeleteMode);
        remover.EdtRecord->setText(QStringLiteral("1"));
        remover.BtnTestClick();
        QVERIFY(WaitUntil([&] { return !SlotOf(*bench.sim, 1).used; }));
        QCOMPARE(bench.sim->Stats().framesAccepted, 1u);
        // Slot 5, the target of every refused download, is still empty.
        QVERIFY(!SlotOf(*bench.sim, 5).used);
    }

    // The type goes out as its file holds it when OK is pressed: a file rewritten after the choice
    // sends its new parameters, never those the dialog read when the type was chosen.
    void aDownloadSendsTheTypeAsItsFileHoldsItWhenSent()
    {
        TInstrumentBench bench;
        QVERIFY(QDir().mkpath(QString::fromStdString(SwitchTypeFolder())));
        const std::string file = SwitchTypeFolder() + "ZN28-12.switch";
        TSwitchType atChoice;
        atChoice.iChaoCheng = 10, atChoice.iCloseVMode = 1, atChoice.iOpenVMode = 1, atChoice.iClosePreS = 20,
        atChoice.iOpenLastS = 30, atChoice.iCloseStartPer = 40, atChoice.iOpenEndPer = 50;
        QVERIFY(WriteSwitchFile(file, atChoice));

        TFrmGetRecordData dialog(*bench.frm);
        dialog.SetMode(TFrmGetRecordData::DownloadMode);
        dialog.cbSpeedFile->showPopup();
        dialog.cbSpeedFile->hidePopup();
        dialog.cbSpeedFile->setCurrentIndex(dialog.cbSpeedFile->findText(QStringLiteral("ZN28-12")));
        emit dialog.cbSpeedFile->textActivated(dialog.cbSpeedFile->currentText());
        // The dialog reads the file when the type is chosen (iClosePreS 20); the rewrite below
        // must replace that for the send.
        QCOMPARE(dialog.ChosenSwitchType().iClosePreS, 20);

        TSwitchType rewritten;
        rewritten.iHeFenDian = 1, rewritten.iChaoCheng = 55, rewritten.iCloseVMode = 3, rewritten.iOpenVMode = 2,
        rewritten.iClosePreS = 515, rewritten.iOpenLastS = 260, rewritten.iCloseStartPer = 263, rewritten.iOpenEndPer = 90;
        // The rewrite comes after the choice and before OK, so the sent bytes show whether the
        // file is read again at send time.
        QVERIFY(WriteSwitchFile(file, rewritten));
        dialog.EdtRecord->setText(QStringLiteral("5"));
        dialog.BtnTestClick();
        QCOMPARE(bench.Texts(), std::vector<std::string>{"发送成功！"});
        QVERIFY(WaitUntil([&] { return SlotOf(*bench.sim, 5).used; }));
        const TSlotContent written = SlotOf(*bench.sim, 5);
        QCOMPARE(written.name, std::string("zn28-12"));
        // 515 = 02 03 and 260 = 01 04, high byte first; of 263 only its low byte 07 goes out.
        QCOMPARE(written.params, (std::array<std::uint8_t, 10>{1, 55, 3, 2, 0x02, 0x03, 0x01, 0x04, 0x07, 90}));
    }

    // A slow instrument: the reply about free slot 6 comes only after slot 1 (in use) was asked. It
    // shows nothing about slot 1, so nothing is written there.
    void aLateReplyAboutAnotherSlotShowsNoSlotFree()
    {
        TSessionOptions options;
        // Slot replies are held so that a query goes unanswered and its reply can be released
        // later.
        options.holds.push_back({0x17, 0});
        TInstrumentBench bench(options);
        QVERIFY(QDir().mkpath(QString::fromStdString(SwitchTypeFolder())));
        QVERIFY(WriteSwitchFile(SwitchTypeFolder() + "ZN28-12.switch", TSwitchType{}));
        TFrmGetRecordData dialog(*bench.frm);
        dialog.SetMode(TFrmGetRecordData::DownloadMode);
        dialog.cbSpeedFile->setEditText(QStringLiteral("ZN28-12"));
        // Emitting textActivated makes the typed name count as chosen without filling the list.
        emit dialog.cbSpeedFile->textActivated(dialog.cbSpeedFile->currentText());

        dialog.EdtRecord->setText(QStringLiteral("6"));
        dialog.BtnTestClick();  // no reply in time
        dialog.EdtRecord->setText(QStringLiteral("1"));
        // Once both queries have been accepted, the first held reply, slot 6's, is let go while
        // the dialog waits for slot 1.
        WhenTrue([&] { return bench.sim->Stats().framesAccepted == 2; }, [&] { bench.sim->Release(); });
        dialog.BtnTestClick();
        QCOMPARE(bench.Texts(), (std::vector<std::string>{"该位置记录非空，不可写！", "该位置记录非空，不可写！"}));
        // The one reply that came is 27 bytes. Byte 2 is 5 for slot 6, one less than the slot
        // number.
        QCOMPARE(gSwitchReply.size(), std::size_t{27});
        QCOMPARE(gSwitchReply[2], std::uint8_t{5});  // the reply that came was slot 6's
        bench.sim->Release();
        QVERIFY(WaitUntil([&] { return bench.sim->Stats().framesAccepted >= 2; }));
        // Still two frames after every reply was let go: the two queries, and no write.
        QCOMPARE(bench.sim->Stats().framesAccepted, 2u);  // the two queries, no write
        QCOMPARE(SlotOf(*bench.sim, 1).name, std::string("zn63-12"));
    }

    void aDeleteEmptiesTheSlot()
    {
        TInstrumentBench bench;
        TFrmGetRecordData dialog(*bench.frm);
        dialog.SetMode(TFrmGetRecordData::DeleteMode);
        dialog.EdtRecord->setText(QStringLiteral("1"));
        dialog.BtnTestClick();
        QCOMPARE(bench.Texts(), std::vector<std::string>{"删除成功！"});
        QCOMPARE(bench.recorder.Messages()[0].icon, TMsgIcon::None);
        QVERIFY(WaitUntil([&] { return !SlotOf(*bench.sim, 1).used; }));
        const sim::TSwitchSlot slot = bench.sim->Snapshot().Slot(1);
        // Every name code of the deleted slot is 0x2E and every parameter byte is 0.
        QVERIFY(std::all_of(slot.codes.begin(), slot.codes.end(), [](std::uint8_t c) { return c == 0x2E; }));
        QVERIFY(std::all_of(slot.params.begin(), slot.params.end(), [](std::uint8_t b) { return b == 0; }));
        // No frame the dialog sent had a bad sum.
        QCOMPARE(bench.sim->Stats().badChecksums, 0u);
    }

    void theMenuActionsOpenTheDialogInTheirModes_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<bool>("typeShown");
        QTest::newRow("record") << "ActUpTestRecord" << "读取文件" << "下位机记录号：" << false;
        QTest::newRow("upload") << "ActUpSwitchType" << "上传开关型号" << "下位机编号：" << false;
        QTest::newRow("download") << "ActDownSwitchType" << "下传开关型号" << "下位机编号：" << true;
        QTest::newRow("delete") << "ActDeleteSwitchType" << "删除开关型号" << "下位机编号：" << false;
    }
    void theMenuActionsOpenTheDialogInTheirModes()
    {
        QFETCH(QString, action);
        QFETCH(QString, caption);
        QFETCH(QString, tip);
        QFETCH(bool, typeShown);
        TInstrumentBench bench;
        // Connects the main window's actions to the dialogs so that triggering one opens the
        // transfer dialog in its mode.
        InstallInstrumentDialogs(*bench.frm);
        QString shownCaption, shownTip;
        // Starts opposite to the expected value, so a dialog that never opened fails the last
        // comparison.
        bool shownType = !typeShown;
        WhenDialogOpens<TFrmGetRecordData>([&](TFrmGetRecordData& dialog) {
            shownCaption = dialog.windowTitle();
            shownTip = dialog.lblTip->text();
            shownType = dialog.cbSpeedFile->isVisible();
            // Cancel closes the dialog, so trigger below returns after the callback has read what
            // was shown.
            dialog.BtnCancel->click();
        });
        // The action is found by object name; a missing or disabled one fails here.
        auto* act = bench.frm->findChild<QAction*>(action);
        QVERIFY(act && act->isEnabled());
        act->trigger();
        QCOMPARE(shownCaption, caption);
        QCOMPARE(shownTip, tip);
        QCOMPARE(shownType, typeShown);
    }
};

QTEST_MAIN(TransferDialogTest)
#include "TransferDialogTest.moc"
