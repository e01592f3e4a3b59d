/*
 * Checks LoadSettings and SaveSettings, which move the port, rate, position adjustments and
 * gTestParam to and from the [Common] section of Ruv.ini in the program folder. Missing or
 * unreadable values fall back to DefaultTestParam, and numbers are fitted to each record field's
 * kind. A save rewrites the known keys in record order while keeping every other line. The tests
 * also cover failed saves, NewTest reloading the file, and a session port that overrides the file
 * without being written back.
 */
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "core/GbkText.h"
#include "core/RecordFields.h"
#include "core/Settings.h"

namespace {

class SettingsTest : public CoreFixture {
protected:
    // Prefixes the section header so every body lands in [Common].
    void WriteIni(const std::string& body) { WriteBytes(Path("Ruv.ini"), "[Common]\r\n" + body); }
};

TEST_F(SettingsTest, NoFileGivesEveryDefault)
{
    LoadSettings();
    EXPECT_EQ(gCommPort, "COM3");
    EXPECT_EQ(gCommRate, 57600);
    EXPECT_EQ(giLRAdjust, 15);
    EXPECT_EQ(giTopAdjust, 0);
    EXPECT_EQ(gTestParam.iTestMode, 3);
    EXPECT_EQ(gTestParam.iM3TestTime, 5);
    EXPECT_EQ(gTestParam.iFixedParam, 25);
    EXPECT_EQ(gTestParam.iChaoCheng, 43);
    EXPECT_EQ(gTestParam.iMaxSpeedMode, 1);
    EXPECT_EQ(gTestParam.iIniVoltage, 60);
    // Only displays 1, 5 and 9 start switched on.
    for (int k = 1; k <= 12; ++k) EXPECT_EQ(gTestParam.TimeDisplay(k), k == 1 || k == 5 || k == 9 ? 1 : 0) << k;
    EXPECT_EQ(gTestParam, DefaultTestParam());
    // A missing file is not an error, so nothing is shown.
    EXPECT_TRUE(messages_.Messages().empty());
}

// A first start writes every key, in record order, with its default: the file the program keeps.
TEST_F(SettingsTest, FirstSaveWritesEveryKeyInOrderWithItsDefault)
{
    // Loading with no file leaves the defaults, so the save writes them all; iFixedParam is not
    // among the keys.
    LoadSettings();
    ASSERT_TRUE(SaveSettings());
    EXPECT_EQ(ReadBytes(Path("Ruv.ini")),
              "[Common]\r\n"
              "Comm=COM3\r\n"
              "CommRate=57600\r\n"
              "giLRAdjust=15\r\n"
              "giTopAdjust=0\r\n"
              "strDuanluType=\r\n"
              "strDuanluAddr=\r\n"
              "strDuanluCoop=\r\n"
              "strDuanluNum=\r\n"
              "strDuanluDate=\r\n"
              "strUserCoop=\r\n"
              "strTestUser=\r\n"
              "strTestDate=\r\n"
              "strRemark=\r\n"
              "iTestMode=3\r\n"
              "iM1AutoMode=1\r\n"
              "iM1StartVoltage=220\r\n"
              "iM1VoltageOffSet=5\r\n"
              "iM1TimeOffSet=5\r\n"
              "iTestEndOpenClose=1\r\n"
              "iTestEndOpen=0\r\n"
              "iTestEndVoltage=1\r\n"
              "iM2TimeOffSet=20\r\n"
              "iM2TestNum=100\r\n"
              "iSourceMode=1\r\n"
              "iSVoltage=1\r\n"
              "iVoltagepercent=100\r\n"
              "iM3TestTime=5\r\n"
              "iM3TestEntry=0\r\n"
              "iTouchType=0\r\n"
              "iTouchVoltageType=0\r\n"
              "iMinRes=100\r\n"
              "iMaxRes=10\r\n"
              "iMinCRes=10\r\n"
              "iMaxCRes=18\r\n"
              "iTestResLength=50\r\n"
              "iTestResDistance=1500\r\n"
              "iResSetup=0\r\n"
              "iTrigModeVoltage=1\r\n"
              "iTrigVoltage=30\r\n"
              "iTrigModeCurrent=1\r\n"
              "iTrigCurrent=5\r\n"
              "iTrigModeSensor=1\r\n"
              "iTrigModeCloseOpen=1\r\n"
              "iTimeDisplay1=1\r\n"
              "iTimeDisplay2=0\r\n"
              "iTimeDisplay3=0\r\n"
              "iTimeDisplay4=0\r\n"
              "iTimeDisplay5=1\r\n"
              "iTimeDisplay6=0\r\n"
              "iTimeDisplay7=0\r\n"
              "iTimeDisplay8=0\r\n"
              "iTimeDisplay9=1\r\n"
              "iTimeDisplay10=0\r\n"
              "iTimeDisplay11=0\r\n"
              "iTimeDisplay12=0\r\n"
              "iParamDisplay=0\r\n"
              "iSwitchTimeDisplay=0\r\n"
              "iCloseOpenTimeDisplay=0\r\n"
              "iAllDistanceDisplay=1\r\n"
              "iOpenDistanceDisplay=1\r\n"
              "iOverDistanceDisplay=1\r\n"
              "iExcessDistanceDisplay=1\r\n"
              "iReboundDistanceDisplay=1\r\n"
              "iSpeedDisplay=1\r\n"
              "iMaxSpeedDisplay=0\r\n"
              "strSpeedFile=\r\n"
              "iHeFenDian=0\r\n"
              "iChaoCheng=43\r\n"
              "iCloseVMode=0\r\n"
              "iClosePreS=36\r\n"
              "iCloseStartPer=10\r\n"
              "iOpenVMode=0\r\n"
              "iOpenLastS=72\r\n"
              "iOpenEndPer=90\r\n"
              "iMaxSpeedMode=1\r\n"
              "iOperateMode=0\r\n"
              "iCloseTime=300\r\n"
              "iOpenTime=300\r\n"
              "iHFSetup=2\r\n"
              "iCloseOpenDelay=200\r\n"
              "iOpenCloseDelay=300\r\n"
              "iSourceShow=110\r\n"
              "iIniVoltage=60\r\n");
}

TEST_F(SettingsTest, SaveThenLoadGivesBackEveryField)
{
    int n = 0;
    for (const TRecordField& field : RecordFields()) {
        ++n;
        // Integer fields get distinct values below -70000, beyond 16 bits, so a narrowed store
        // would show; the other numeric kinds get 200 to 249 from n % 50.
        if (field.kind == TFieldKind::Integer) SetFieldNumber(gTestParam, field, -70000 - n);
        else if (field.kind != TFieldKind::Text) SetFieldNumber(gTestParam, field, 200 + n % 50);
    }
    // The text fields carry backslashes, CR LF, a literal \n, quotes, edge spaces and a GBK trail
    // byte equal to a backslash, and all of these must come back unchanged.
    gTestParam.strDuanluType = Utf8ToGbk("LW36-126");  // no window shows it, yet it is kept
    gTestParam.strDuanluAddr = Utf8ToGbk("錦江变电站\\二号线");  // 錦 is E5 5C in GBK
    gTestParam.strTestUser = "  padded  ";
    gTestParam.strTestDate = "\"quoted\"";
    gTestParam.strRemark = Utf8ToGbk("第一行\r\n第二行\\n 不是换行 錦n\r\nC:\\Data\\\n");
    gTestParam.strSpeedFile = Utf8ToGbk("真空断路器");
    gCommPort = "/dev/ttyUSB0";
    gCommRate = 115200;
    giLRAdjust = -3;
    giTopAdjust = 7;
    const TTestParam saved = gTestParam;

    ASSERT_TRUE(SaveSettings());
    // Resetting between save and load proves that the values come from the file.
    ResetSharedState();
    LoadSettings();

    TTestParam expected = saved;
    // iFixedParam is not saved, so it comes back as its default 25.
    expected.iFixedParam = 25;
    EXPECT_EQ(gTestParam, expected);
    EXPECT_EQ(gTestParam.strRemark, saved.strRemark);
    EXPECT_EQ(gCommPort, "/dev/ttyUSB0");
    EXPECT_EQ(gCommRate, 115200);
    EXPECT_EQ(giLRAdjust, -3);
    EXPECT_EQ(giTopAdjust, 7);
}

TEST_F(SettingsTest, ValuesReadAsTheRecordTypesTakeThem)
{
    const std::string twelveChinese = Utf8ToGbk("一二三四五六七八九十甲乙");
    WriteIni("iM2TimeOffSet=300\r\n"
             "iM2TestNum=300\r\n"
             "iTrigVoltage=abc\r\n"
             "iTestMode=256\r\n"
             "iVoltagepercent=-1\r\n"
             "ICLOSETIME = 120 \r\n"
             "iOpenTime=99999999999\r\n"
             "iSourceShow=12.5\r\n"
             "iFixedParam=7\r\n"
             "iTimeDisplay6=1\r\n"
             "strTestUser=" + twelveChinese + "\r\n"
             "strTestDate=ABCDEFGHIJKLMNOPQRSTU\r\n"
             "strRemark=" + std::string(300, 'r') + "\r\n");
    LoadSettings();
    // Some fields keep only the low byte: 300 - 256 = 44, 256 gives 0 and -1 gives 255, while
    // iM2TestNum holds 300 whole.
    EXPECT_EQ(gTestParam.iM2TimeOffSet, 44);
    EXPECT_EQ(gTestParam.iM2TestNum, 300);
    // A value that is not a number keeps the default.
    EXPECT_EQ(gTestParam.iTrigVoltage, 30);
    EXPECT_EQ(gTestParam.iTestMode, 0);
    EXPECT_EQ(gTestParam.iVoltagepercent, 255);
    // Key matching ignores case and the spaces around the key and the value.
    EXPECT_EQ(gTestParam.iCloseTime, 120);
    // A number too large for 32 bits, and 12.5 below, are rejected and leave the defaults 300 and
    // 110.
    EXPECT_EQ(gTestParam.iOpenTime, 300);
    EXPECT_EQ(gTestParam.iSourceShow, 110);
    // iFixedParam in the file is ignored.
    EXPECT_EQ(gTestParam.iFixedParam, 25);
    EXPECT_EQ(gTestParam.TimeDisplay(5), 1);  // missing: default of a phase's first break
    EXPECT_EQ(gTestParam.TimeDisplay(6), 1);
    EXPECT_EQ(gTestParam.TimeDisplay(7), 0);
    // Text is cut to its field's size in bytes: 24 GBK bytes to 20, 21 letters to 20, and 300 to
    // 255.
    EXPECT_EQ(gTestParam.strTestUser, twelveChinese.substr(0, 20));
    EXPECT_EQ(gTestParam.strTestDate, "ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(gTestParam.strRemark, std::string(255, 'r'));
}

TEST_F(SettingsTest, SaveKeepsWhatTheProgramDoesNotKnow)
{
    // Holds a comment, an unknown key, the known key in capitals, a blank line and a second
    // section.
    WriteIni("; operator's note\r\n"
             "Vendor=" + Utf8ToGbk("厂家") + "\r\n"
             "ITESTMODE=1\r\n"
             "\r\n"
             "[Printer]\r\n"
             "Model=X\r\n");
    LoadSettings();
    EXPECT_EQ(gTestParam.iTestMode, 1);
    gTestParam.iTestMode = 2;
    ASSERT_TRUE(SaveSettings());

    const std::string text = ReadBytes(Path("Ruv.ini"));
    // Position 0 means the earlier lines come first, unchanged, and the key keeps its place but is
    // written in the program's spelling with the new value.
    EXPECT_EQ(text.find("[Common]\r\n; operator's note\r\nVendor=" + Utf8ToGbk("厂家") + "\r\niTestMode=2\r\n"), 0u)
        << text;
    EXPECT_NE(text.find("\r\n\r\n[Printer]\r\nModel=X\r\n"), std::string::npos);
    // A key the save does not write is not added either.
    EXPECT_EQ(text.find("iFixedParam"), std::string::npos);
    // Every line ends in CR LF.
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
        ASSERT_EQ(text[at - 1], '\r');
    // Keys stand in record order.
    EXPECT_LT(text.find("Comm="), text.find("CommRate="));
    EXPECT_LT(text.find("giTopAdjust="), text.find("strDuanluType="));
    EXPECT_LT(text.find("iTimeDisplay12="), text.find("iParamDisplay="));
    EXPECT_LT(text.find("iMaxSpeedDisplay="), text.find("strSpeedFile="));
    EXPECT_LT(text.find("iMaxSpeedMode="), text.find("iOperateMode="));
    EXPECT_LT(text.find("iSourceShow="), text.find("iIniVoltage="));
}

TEST_F(SettingsTest, FailedSaveLeavesTheEarlierFile)
{
    WriteIni("iTestMode=1\r\n");
    const std::string before = ReadBytes(Path("Ruv.ini"));
    // A missing program folder makes the save fail and leaves the file in the real folder as it
    // was.
    SetProgramFolder(Path("no-such-folder"));
    EXPECT_FALSE(SaveSettings());
    EXPECT_EQ(ReadBytes(Path("Ruv.ini")), before);

    // A settings file that exists but cannot be read is not overwritten with what little we know.
    SetProgramFolder(folder_.string());
    std::filesystem::remove(Path("Ruv.ini"));
    // A directory named Ruv.ini is what cannot be read here.
    std::filesystem::create_directory(Path("Ruv.ini"));
    EXPECT_FALSE(SaveSettings());
    EXPECT_TRUE(std::filesystem::is_directory(Path("Ruv.ini")));
}

TEST_F(SettingsTest, GarbageFileLoadsAsDefaults)
{
    std::string garbage;
    // Fills 4096 bytes with a fixed byte pattern, then adds an unclosed header, empty keys and an
    // empty section name.
    for (int i = 0; i < 4096; ++i) garbage += static_cast<char>((i * 7919) % 256);
    WriteBytes(Path("Ruv.ini"), garbage + "\n[Common\n=\n==\n[]\n");
    LoadSettings();
    EXPECT_EQ(gTestParam, DefaultTestParam());
}

TEST_F(SettingsTest, NewTestStartsFromTheSavedSettings)
{
    WriteIni("iM3TestTime=61\r\n");
    gTestParam.iM3TestTime = 3;
    gDataValid = gDataSaved = 1;
    gTestFileName = "old.ruv";
    gVoltData = {1, 2, 3};
    // NewTest reloads the file, so 61 replaces the 3 set in memory; it also clears both flags and
    // names the test anew.
    NewTest();
    EXPECT_EQ(gTestParam.iM3TestTime, 61);
    EXPECT_EQ(gDataValid, 0);
    EXPECT_EQ(gDataSaved, 0);
    EXPECT_EQ(gTestFileName, "新建试验");
    EXPECT_EQ(gVoltData.size(), 3u);  // the buffers are the callers' to clear
}

// A port for this run only (the stand-in instrument's) is used but not saved: the file keeps its port
// unless another one is chosen meanwhile, which is saved as usual.
TEST_F(SettingsTest, SessionPortIsUsedButNotSaved)
{
    struct TNoSessionPortAfterwards {
        // Clears the session port even when an assertion ends the test early, so later tests load
        // the file's port.
        ~TNoSessionPortAfterwards() { SetSessionPort(""); }
    } guard;
    WriteIni("Comm=/dev/ttyUSB0\r\n");
    SetSessionPort("/dev/pts/7");
    LoadSettings();
    EXPECT_EQ(gCommPort, "/dev/pts/7");
    // The save writes back the file's port, not the session port, as the load without it shows.
    ASSERT_TRUE(SaveSettings());
    SetSessionPort("");
    LoadSettings();
    EXPECT_EQ(gCommPort, "/dev/ttyUSB0");

    SetSessionPort("/dev/pts/7");
    LoadSettings();
    // A port chosen after loading differs from the session port and is saved.
    gCommPort = "COM5";
    ASSERT_TRUE(SaveSettings());
    SetSessionPort("");
    LoadSettings();
    EXPECT_EQ(gCommPort, "COM5");
}

}  // namespace
