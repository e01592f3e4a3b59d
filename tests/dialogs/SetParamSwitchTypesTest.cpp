// The switch-type library on page 2 of the set-up dialog, in a temporary program folder: types saved
// (file bytes laid out by hand), listed, chosen and deleted, and names that would lead out of the
// folder "开关型号" refused for save and delete alike, with nothing written or deleted outside it.
#include <QAbstractItemView>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "QtChecks.h"
#include "SetParamFixture.h"
#include "dialogs/UDropDownCombo.h"
#include "dialogs/URadioGroup.h"

namespace {

const QString kBadName = QStringLiteral("“开关型号”不能含有“/”“\\”或控制字符，也不能是“.”或“..”！\r\r请重新输入！");

QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (const int v : values) bytes.append(static_cast<char>(v));
    return bytes;
}

[[nodiscard]] bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    VERIFY_OR_FALSE(file.open(QIODevice::WriteOnly));
    COMPARE_OR_FALSE(file.write(bytes), bytes.size());
    return true;
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Every file and folder under Root, as paths relative to it.
QStringList Entries(const QString& root)
{
    QStringList entries;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) entries << QDir(root).relativeFilePath(it.next());
    entries.sort();
    return entries;
}

// Picks Text from the drop-down list as an operator does.
[[nodiscard]] bool ChooseFromList(TDropDownCombo* combo, const QString& text)
{
    QTest::mouseClick(combo, Qt::LeftButton, {}, QPoint(combo->width() - 6, combo->height() / 2));
    QAbstractItemView* view = combo->view();
    TRY_VERIFY_OR_FALSE(view->isVisible());
    const int row = combo->findText(text, Qt::MatchExactly);
    VERIFY_OR_FALSE(row >= 0);
    // The pointer over the item, then Enter (a click right after the list opened would be taken
    // for the one that opened it).
    const QRect rect = view->visualRect(view->model()->index(row, 0));
    QTest::mouseMove(view->viewport(), rect.center());
    TRY_COMPARE_OR_FALSE(view->currentIndex().row(), row);
    QTest::keyClick(view, Qt::Key_Return);
    TRY_VERIFY_OR_FALSE(!view->isVisible());
    return true;
}

}  // namespace

class SetParamSwitchTypesTest : public QObject {
    Q_OBJECT

    static QString Types(TSetParamFixture& f) { return f.Folder() + QStringLiteral("开关型号/"); }

    // The speed definition of page 2: 超程 12 mm as the point, 0.1 ms, closing over the last 300 mm,
    // from 15 %, opening over 999 mm after it, to 85 %.
    static void EnterDefinition(TFrmSetParam& d, int closeMode, int openMode)
    {
        QTest::mouseClick(d.RGHeFenDian1, Qt::LeftButton, {}, QPoint(6, d.RGHeFenDian1->height() / 2));
        TSetParamFixture::Type(d.EdtChaoCheng, QStringLiteral("12"));
        d.RGMaxSpeed->SetItemIndex(0);
        d.RGCloseDefine->SetItemIndex(closeMode);
        TSetParamFixture::Type(d.EdtClosePreS, QStringLiteral("300"));
        TSetParamFixture::Type(d.EdtCloseStartPer, QStringLiteral("15"));
        d.RGOpenDefine->SetItemIndex(openMode);
        TSetParamFixture::Type(d.EdtOpenLastS, QStringLiteral("999"));
        TSetParamFixture::Type(d.EdtOpenEndPer, QStringLiteral("85"));
    }

private slots:
    void saveWritesTheTypesFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("nameBytes");
        QTest::newRow("latin") << "ZN63A" << 5;
        QTest::newRow("chinese, counted in bytes") << "真空断路器" << 10;
        QTest::newRow("blanks around are trimmed") << "  VS1-12  " << 6;
    }

    void saveWritesTheTypesFile()
    {
        QFETCH(QString, name);
        QFETCH(int, nameBytes);
        TSetParamFixture f(2);
        QVERIFY(f.Active());
        TFrmSetParam& d = f.Dialog();
        const TTestParam before = gTestParam;
        TSetParamFixture::Type(d.cbSpeedFile->lineEdit(), name);
        EnterDefinition(d, 2, 3);
        QTest::mouseClick(d.BtnSave, Qt::LeftButton);
        QCOMPARE(f.TakeMessage(), QString());
        QCOMPARE(ReadFile(Types(f) + name.trimmed() + QStringLiteral(".switch")),
                 Bytes({nameBytes, 1, 12, 2, 0x2C, 0x01, 0, 0, 15, 0, 0, 0, 3, 0xE7, 0x03, 0, 0, 85, 0}));
        // Saving a type changes neither the set-up nor the list.
        QVERIFY(gTestParam == before);
        QCOMPARE(d.cbSpeedFile->count(), 0);

        // Saved again over it: still 19 bytes, now with the new values.
        d.RGMaxSpeed->SetItemIndex(1);
        QTest::mouseClick(d.BtnSave, Qt::LeftButton);
        const QByteArray again = ReadFile(Types(f) + name.trimmed() + QStringLiteral(".switch"));
        QCOMPARE(again.size(), 19);
        QCOMPARE(int(again[18]), 1);
    }

    // A radio group with nothing ticked keeps the set-up's value in the saved type as well.
    void saveKeepsTheSetUpsValueOfAnEmptyRadioGroup()
    {
        TSetParamFixture f(2, [](TTestParam& p) {
            p.iMaxSpeedMode = 7;
            p.iCloseVMode = 6;
            p.iOpenVMode = 1;
        });
        QVERIFY(f.Active());
        TFrmSetParam& d = f.Dialog();
        TSetParamFixture::Type(d.cbSpeedFile->lineEdit(), QStringLiteral("T1"));
        QTest::mouseClick(d.BtnSave, Qt::LeftButton);
        const QByteArray bytes = ReadFile(Types(f) + QStringLiteral("T1.switch"));
        QCOMPARE(bytes.size(), 19);
        QCOMPARE(int(bytes[3]), 6);
        QCOMPARE(int(bytes[12]), 1);
        QCOMPARE(int(bytes[18]), 7);
    }

    void saveRefusesWithItsMessage()
    {
        TSetParamFixture f(2);
        QVERIFY(f.Active());
        TFrmSetParam& d = f.Dialog();
        // No name: the message, the focus stays.
        TSetParamFixture::Type(d.cbSpeedFile->lineEdit(), QStringLiteral("   "));
        d.EdtChaoCheng->setFocus();
        d.BtnSave->click();
        QCOMPARE(f.TakeMessage(), QStringLiteral("请先输入当前要保存的开关型号的名称！"));
        QVERIFY(d.EdtChaoCheng->hasFocus());
        // 21 bytes: the message, the focus to the list.
        TSetParamFixture::Type(d.cbSpeedFile->lineEdit(), QStringLiteral("真空断路器ZN63A-12345"));
        d.EdtChaoCheng->setFocus();
        d.BtnSave->click();
        QCOMPARE(f.TakeMessage(), QStringLiteral("“开关型号”应在20个字符以内！\r\r请重新输入！"));
        QVERIFY(d.cbSpeedFile->hasFocus());
        // A speed-definition edit out of range: its message, the focus to it.
        TSetParamFixture::Type(d.cbSpeedFile->lineEdit(), QStringLiteral("ZN63A"));
        const struct {
            QLineEdit* edit;
            const char* message;
        } rows[] = {
            {d.EdtChaoCheng, "“超程”范围在1~99mm之间！\r\r请重新输入！"},
            {d.EdtClosePreS, "“前xxx mm”范围在1~999mm之间！\r\r请重新输入！"},
            {d.EdtCloseStartPer, "“全程xxx%--合”范围在1~99之间！\r\r请重新输入！"},
            {d.EdtOpenLastS, "“后xxx mm”范围在1~999mm之间！\r\r请重新输入！"},
            {d.EdtOpenEndPer, "“分--全程xxx%”范围在1~99之间！\r\r请重新输入！"},
        };
        for (const auto& row : rows) {
            const QString kept = row.edit->text();
            TSetParamFixture::Type(row.edit, QStringLiteral("0"));
            d.cbSpeedFile->setFocus();
            d.BtnSave->click();
            QCOMPARE(f.TakeMessage(), QString::fromUtf8(row.message));
            QVERIFY(row.edit->hasFocus());
            row.edit->setText(kept);
        }
        QVERIFY(!QDir(Types(f)).exists() || QDir(Types(f)).isEmpty());
        // The folder cannot be made: a file stands in its place.
        QVERIFY(WriteFile(f.Folder() + QStringLiteral("开关型号"), "not a folder"));
        d.BtnSave->click();
        QCOMPARE(f.TakeMessage(), QStringLiteral("保存开关型号信息失败！\r\r文件：") + f.Folder() +
                                      QStringLiteral("开关型号/ZN63A.switch\r原因：路径中有一项不是文件夹"));
    }

    void hostileNamesAreRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("parent folder") << "../victim";
        QTest::newRow("separator") << "a/victim";
        QTest::newRow("absolute") << "/tmp/victim";
        QTest::newRow("backslash") << "..\\victim";
        QTest::newRow("dot") << ".";
        QTest::newRow("dot dot") << "..";
        QTest::newRow("tab") << "vic\ttim";
        QTest::newRow("control character") << "vic\x01tim";
        QTest::newRow("escape") << "vic\x1btim";
    }

    // Refused before any file is touched: saving writes nothing anywhere, deleting asks nothing and
    // deletes nothing, also where a file of that name lies outside the folder.
    void hostileNamesAreRefused()
    {
        QFETCH(QString, name);
        TSetParamFixture f(2);
        QVERIFY(f.Active());
        TFrmSetParam& d = f.Dialog();
        QVERIFY(QDir().mkpath(Types(f) + QStringLiteral("a")));
        QVERIFY(WriteFile(f.Folder() + QStringLiteral("victim.switch"), Bytes({0, 0, 43})));
        QVERIFY(WriteFile(Types(f) + QStringLiteral("a/victim.switch"), Bytes({0, 0, 43})));
        const QStringList entries = Entries(f.Folder());

        d.cbSpeedFile->setEditText(name);
        d.BtnSave->click();
        QCOMPARE(f.TakeMessage(), kBadName);
        QVERIFY(d.cbSpeedFile->hasFocus());
        QCOMPARE(Entries(f.Folder()), entries);
        QVERIFY(!QFile::exists(QStringLiteral("/tmp/victim.switch")));

        f.Messages().QueueAnswer(TMsgResult::Yes);
        d.BtnDelete->click();
        QCOMPARE(f.TakeMessage(), kBadName);
        QCOMPARE(Entries(f.Folder()), entries);
        QCOMPARE(ReadFile(f.Folder() + QStringLiteral("victim.switch")), Bytes({0, 0, 43}));

        // Typed or chosen, such a name reads no file either.
        const QString shown = d.EdtChaoCheng->text();
        d.cbSpeedFile->lineEdit()->textEdited(name);
        QCOMPARE(d.EdtChaoCheng->text(), shown);
    }

    // The drop-down lists the folder sorted and keeps what was typed; choosing an item or typing a
    // name fills the speed definition from its file; anything else changes nothing and says nothing.
    void listedAndChosen()
    {
        TSetParamFixture f(2);
        QVERIFY(f.Active());
        TFrmSetParam& d = f.Dialog();
        QVERIFY(QDir().mkpath(Types(f)));
        // b: point 0, overtravel 30, close mode 1, 200 mm, 20 %, open mode 4, 100 mm, 80 %, max speed 1.
        QVERIFY(WriteFile(Types(f) + QStringLiteral("b.switch"), Bytes({1, 0, 30, 1, 200, 0, 0, 0, 20, 0, 0, 0, 4, 100, 0, 0, 0, 80, 1})));
        // A: point 1, 9 mm, close mode 3, 1000 mm, 5 %, open mode 2, 880 mm, 95 %, max speed 0.
        QVERIFY(WriteFile(Types(f) + QStringLiteral("A.SWITCH"),
                          Bytes({1, 1, 9, 3, 0xE8, 0x03, 0, 0, 5, 0, 0, 0, 2, 0x70, 0x03, 0, 0, 95, 0})));
        QVERIFY(WriteFile(Types(f) + QStringLiteral("short.switch"), Bytes({5, 1, 2, 3, 4, 5, 6, 7, 8, 9})));
        QVERIFY(WriteFile(Types(f) + QStringLiteral("readme"), "text"));
        QVERIFY(WriteFile(Types(f) + QStringLiteral("c.switch.switch"), Bytes({1})));

        TSetParamFixture::Type(d.cbSpeedFile->lineEdit(), QStringLiteral("zz"));
        const QString before = d.EdtChaoCheng->text();
        QVERIFY(ChooseFromList(d.cbSpeedFile, QStringLiteral("b")));
        QStringList items;
        for (int i = 0; i < d.cbSpeedFile->count(); ++i) items << d.cbSpeedFile->itemText(i);
        QCOMPARE(items, QStringList({"A", "b", "short"}));
        QCOMPARE(d.cbSpeedFile->currentText(), QStringLiteral("b"));
        QVERIFY(d.RGHeFenDian0->isChecked());
        QCOMPARE(d.EdtChaoCheng->text(), QStringLiteral("30"));
        QCOMPARE(d.RGCloseDefine->ItemIndex(), 1);
        QCOMPARE(d.EdtClosePreS->text(), QStringLiteral("200"));
        QCOMPARE(d.EdtCloseStartPer->text(), QStringLiteral("20"));
        QCOMPARE(d.RGOpenDefine->ItemIndex(), 4);
        QCOMPARE(d.EdtOpenLastS->text(), QStringLiteral("100"));
        QCOMPARE(d.EdtOpenEndPer->text(), QStringLiteral("80"));
        QCOMPARE(d.RGMaxSpeed->ItemIndex(), 1);
        QVERIFY(before != d.EdtChaoCheng->text());

        // Dropping the list down again keeps the text typed so far.
        TSetParamFixture::Type(d.cbSpeedFile->lineEdit(), QStringLiteral("ZN"));
        d.cbSpeedFile->showPopup();
        QCOMPARE(d.cbSpeedFile->currentText(), QStringLiteral("ZN"));
        d.cbSpeedFile->hidePopup();

        // Typed: the file of the name's extension in any case.
        TSetParamFixture::Type(d.cbSpeedFile->lineEdit(), QStringLiteral("A"));
        QVERIFY(d.RGHeFenDian1->isChecked());
        QCOMPARE(d.EdtChaoCheng->text(), QStringLiteral("9"));
        QCOMPARE(d.RGCloseDefine->ItemIndex(), 3);
        QCOMPARE(d.EdtClosePreS->text(), QStringLiteral("1000"));
        QCOMPARE(d.EdtOpenLastS->text(), QStringLiteral("880"));
        QCOMPARE(d.RGMaxSpeed->ItemIndex(), 0);

        // A short file, or a name without a file: nothing changes, nothing is said.
        for (const QString& name : {QStringLiteral("short"), QStringLiteral("none")}) {
            TSetParamFixture::Type(d.cbSpeedFile->lineEdit(), name);
            QCOMPARE(d.EdtChaoCheng->text(), QStringLiteral("9"));
            QCOMPARE(d.RGCloseDefine->ItemIndex(), 3);
        }
        QCOMPARE(f.TakeMessage(), QString());
        // Choosing a type changes the set-up only through OK (here with the closing distance of A
        // beyond what a set-up takes).
        QCOMPARE(int(gTestParam.iChaoCheng), 43);
        TSetParamFixture::Type(d.EdtClosePreS, QStringLiteral("999"));
        d.BtnTest->click();
        QCOMPARE(f.TakeMessage(), QString());
        QCOMPARE(int(gTestParam.iChaoCheng), 9);
        QCOMPARE(gTestParam.iOpenLastS, 880);
        QCOMPARE(QString::fromStdString(gTestParam.strSpeedFile), QStringLiteral("none"));
    }

    void deleted()
    {
        TSetParamFixture f(2);
        QVERIFY(f.Active());
        TFrmSetParam& d = f.Dialog();
        QVERIFY(QDir().mkpath(Types(f) + QStringLiteral("kept.switch")));
        QVERIFY(WriteFile(Types(f) + QStringLiteral("ZN63A.switch"), QByteArray(19, '\0')));

        // An empty name asks nothing.
        TSetParamFixture::Type(d.cbSpeedFile->lineEdit(), QStringLiteral("  "));
        d.BtnDelete->click();
        QVERIFY(f.Messages().Messages().empty());

        // No: the file stays.
        TSetParamFixture::Type(d.cbSpeedFile->lineEdit(), QStringLiteral("ZN63A"));
        f.Messages().QueueAnswer(TMsgResult::No);
        d.BtnDelete->click();
        QCOMPARE(f.Messages().Messages().size(), std::size_t(1));
        const TMessage question = f.Messages().Messages()[0];
        QCOMPARE(QString::fromStdString(question.text), QStringLiteral("确定把该开关型号删除吗？"));
        QCOMPARE(question.caption, std::string("TavmeterV1.2"));
        QCOMPARE(question.icon, TMsgIcon::Question);
        QCOMPARE(question.buttons, TMsgButtons::YesNo);
        f.Messages().Clear();
        QVERIFY(QFile::exists(Types(f) + QStringLiteral("ZN63A.switch")));
        QCOMPARE(d.cbSpeedFile->currentText(), QStringLiteral("ZN63A"));

        // Yes: gone, the text emptied.
        f.Messages().QueueAnswer(TMsgResult::Yes);
        d.BtnDelete->click();
        QCOMPARE(f.TakeMessage(), QStringLiteral("确定把该开关型号删除吗？"));
        QVERIFY(!QFile::exists(Types(f) + QStringLiteral("ZN63A.switch")));
        QCOMPARE(d.cbSpeedFile->currentText(), QString());

        // No such file, or an entry that is a folder: the failure is said, the folder stays.
        for (const QString& name : {QStringLiteral("ZN63A"), QStringLiteral("kept")}) {
            TSetParamFixture::Type(d.cbSpeedFile->lineEdit(), name);
            f.Messages().QueueAnswer(TMsgResult::Yes);
            d.BtnDelete->click();
            QCOMPARE(f.Messages().Messages().size(), std::size_t(2));
            QCOMPARE(QString::fromStdString(f.Messages().Messages()[1].text), QStringLiteral("开关型号删除失败！"));
            f.Messages().Clear();
            QCOMPARE(d.cbSpeedFile->currentText(), name);
        }
        QVERIFY(QFileInfo(Types(f) + QStringLiteral("kept.switch")).isDir());
    }
};

QTEST_MAIN(SetParamSwitchTypesTest)
#include "SetParamSwitchTypesTest.moc"
