/*
 * Keeps the fixed label tables of the exports and the small rules that turn a break number or a
 * column pattern into text. Both label tables are function-local statics, built on the first call
 * and shared by every caller. ColumnUnit takes the unit out of a column's pattern, and WithUnit
 * builds a pattern around a unit again for UnitCell.
 */
#include "ExportLabels.h"

const std::array<TExportLabel, 9>& HeaderLabels()
{
    static const std::array<TExportLabel, 9> labels{{
        {"型号规格", "EdtDuanluType", ""},
        {"地点 /线", "EdtDuanluAddr", ""},
        {"制造单位", "EdtDuanluCoop", ""},
        {"出厂编号", "EdtDuanluNum", ""},
        {"出厂日期", "EdtDuanluDate", ""},
        {"试验单位", "EdtUserCoop", ""},
        {"试验人员", "EdtTestUser", ""},
        {"试验日期", "EdtTestDate", ""},
        {"备    注", "MemoRemark", ""},
    }};
    return labels;
}

const std::array<TExportLabel, 23>& SummaryLabels()
{
    static const std::array<TExportLabel, 23> labels{{
        {"A 相同期", "EdtAx", "ms"},
        {"B 相同期", "EdtBx", "ms"},
        {"C 相同期", "EdtCx", "ms"},
        {"三相同期", "Edt3x", "ms"},
        {"辅开切时", "EdtFk", "ms"},
        {"总行程", "EdtAlldistance", "mm"},
        {"开距", "EdtOpenDistance", "mm"},
        {"超行程", "EdtOverDistance", "mm"},
        {"过冲行程", "EdtExcessDistance", "mm"},
        {"反弹行程", "EdtReboundDistance", "mm"},
        {"平均速度", "EdtSpeed", "m/s"},
        {"最大速度", "EdtMaxSpeed", "m/s"},
        {"动作方式", "EdtActMode", ""},
        {"操作电压", "EdtVoltage", "V"},
        {"线圈电流", "EdtTrigCurrent", "A"},
        {"线圈电阻", "EdtTrigR", "Ω"},
        {"无流时间", "EdtWLTime", "ms"},
        {"分合时间", "EdtFh", "ms"},
        {"重合时间", "EdtcH", "ms"},
        {"金短时间", "EdtJDTime", "ms"},
        {"初分时间", "EdtCFTime", "ms"},
        {"合闸时间", "EdtHZTime", "ms"},
        {"再分时间", "EdtZFTime", "ms"},
    }};
    return labels;
}

std::vector<TBreakColumn> ExportColumns(int touchType, int operateMode)
{
    // Any contact type other than 0 or 1 is passed on as 2, so a touchType of 5 gets the columns
    // of type 2.
    return BreakColumns(touchType == 0 || touchType == 1 ? touchType : 2, operateMode);
}

std::string ColumnUnit(const TBreakColumn& column)
{
    // The pattern must begin with the two characters "%s", which are cut without a check. The
    // blanks after them are cut too, so "%s ms" gives "ms" and a bare "%s" gives "".
    std::string_view unit(column.pattern);
    unit.remove_prefix(2);  // "%s"
    while (!unit.empty() && unit.front() == ' ') unit.remove_prefix(1);
    return std::string(unit);
}

std::string BreakName(int k)
{
    // There are four breaks per phase: k = 1 gives "A1", k = 6 gives "B2" and k = 12 gives "C4".
    std::string name(1, static_cast<char>('A' + (k - 1) / 4));
    name += static_cast<char>('1' + (k - 1) % 4);
    return name;
}

QString WithUnit(const QString& text, std::string_view unit, int blanks)
{
    // Builds a pattern of the columns' form: unit "ms" with one blank gives "%s ms", and an empty
    // unit leaves the plain "%s".
    std::string pattern = "%s";
    if (!unit.empty()) pattern.append(static_cast<std::size_t>(blanks), ' ').append(unit);
    return UnitCell(text, pattern.c_str());
}
