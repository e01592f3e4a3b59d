#pragma once
// The checks of the set-up dialog's edits: for each, what it accepts and the message that refuses it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

class QLineEdit;

// A text of at most Limit bytes (GBK; a Chinese character counts two).
struct TTextRow {
    std::size_t limit;
    const char* message;
};

// A number from Low to High as typed, both included, stored times Factor (1 or 10) and rounded half
// to even.
struct TNumberRow {
    const char* low;
    const char* high;
    int factor;
    const char* message;
};

namespace SetParamRows {

inline constexpr TTextRow kDuanluAddr{20, "“地址/线”字符数应在20个字符以内\r\r请重新输入！"};
inline constexpr TTextRow kDuanluCoop{20, "“制造单位”字符数应在20个字符以内\r\r请重新输入！"};
inline constexpr TTextRow kDuanluNum{20, "“出厂编号”字符数应在20个字符以内\r\r请重新输入！"};
inline constexpr TTextRow kDuanluDate{20, "“出厂日期”字符数应在20个字符以内\r\r请重新输入！"};
inline constexpr TTextRow kUserCoop{20, "“试验单位”字符数应在20个字符以内\r\r请重新输入！"};
inline constexpr TTextRow kTestUser{20, "“试验人员”字符数应在20个字符以内\r\r请重新输入！"};
inline constexpr TTextRow kRemark{255, "“备注”字符数应在255个字符以内\r\r请重新输入！"};
inline constexpr TNumberRow kM3TestTime{"0.1", "12.0", 10, "“测量时间”范围在0.1~12.0S之间！\r\r请重新输入！"};
inline constexpr TNumberRow kMinRes{"1", "999", 1, "“合闸电阻下限”范围在1~999Ω之间！\r\r请重新输入！"};
inline constexpr TNumberRow kMaxRes{"0.1", "9.9", 10, "“合闸电阻上限”范围在0.1~9.9KΩ之间！\r\r请重新输入！"};
inline constexpr TNumberRow kMinCRes{"0.1", "9.9", 10, "“石墨电阻下限”范围在0.1~9.9mΩ之间！\r\r请重新输入！"};
inline constexpr TNumberRow kMaxCRes{"1", "99", 1, "“石墨电阻上限”范围在1~99mΩ之间！\r\r请重新输入！"};
inline constexpr TNumberRow kTestResLength{"1", "999", 1, "“标称长度”范围在1~999mm之间！\r\r请重新输入！"};
inline constexpr TNumberRow kTestResDistance{"0.1", "999.9", 10, "“校正行程”范围在0.1~999.9mm之间！\r\r请重新输入！"};
inline constexpr TTextRow kSpeedFile{20, "“开关型号”应在20个字符以内！\r\r请重新输入！"};
inline constexpr TNumberRow kChaoCheng{"1", "99", 1, "“超程”范围在1~99mm之间！\r\r请重新输入！"};
inline constexpr TNumberRow kClosePreS{"1", "999", 1, "“前xxx mm”范围在1~999mm之间！\r\r请重新输入！"};
inline constexpr TNumberRow kCloseStartPer{"1", "99", 1, "“全程xxx%--合”范围在1~99之间！\r\r请重新输入！"};
inline constexpr TNumberRow kOpenLastS{"1", "999", 1, "“后xxx mm”范围在1~999mm之间！\r\r请重新输入！"};
inline constexpr TNumberRow kOpenEndPer{"1", "99", 1, "“分--全程xxx%”范围在1~99之间！\r\r请重新输入！"};
inline constexpr TNumberRow kCloseTime{"1", "9999", 1, "“合闸持续时间”范围在1~9999ms之间！\r\r请重新输入！"};
inline constexpr TNumberRow kOpenTime{"1", "9999", 1, "“分闸持续时间”范围在1~9999ms之间！\r\r请重新输入！"};
inline constexpr TNumberRow kCloseOpenDelay{"1", "999", 1, "“合始延时”范围在1~999ms之间！\r\r请重新输入！"};
inline constexpr TNumberRow kOpenCloseDelay{"1", "999", 1, "“分始延时”范围在1~999ms之间！\r\r请重新输入！"};
inline constexpr TNumberRow kM2TimeOffSet{"1", "99", 1, "“合分间隔”范围在1~99S之间！\r\r请重新输入！"};
inline constexpr TNumberRow kM2TestNum{"1", "999", 1, "“试验次数”范围在1~999之间！\r\r请重新输入！"};
inline constexpr TNumberRow kVoltagepercent{"1", "110", 1, "“调整比例”范围在1%~110%之间！\r\r请重新输入！"};
inline constexpr TNumberRow kSourceShow{"0", "250", 1, "“电压指示”范围在0V~250V之间！\r\r请重新输入！"};
inline constexpr TNumberRow kTrigVoltage{"1", "250", 1, "“线圈电压”范围在1~250V之间！\r\r请重新输入！"};
inline constexpr TNumberRow kTrigCurrent{"0.1", "9.9", 10, "“线圈电流”范围在0.1~9.9A之间！\r\r请重新输入！"};
inline constexpr TNumberRow kIniVoltage{"0", "250", 1, "“起始电压”范围在0V~250V之间！\r\r请重新输入！"};
inline constexpr TNumberRow kM1VoltageOffSet{"1", "9", 1, "“升压幅度”范围在1~9V之间！\r\r请重新输入！"};
inline constexpr TNumberRow kM1TimeOffSet{"1", "9", 1, "“间隔时间”范围在1~9S之间！\r\r请重新输入！"};
// Ticking the low-voltage box checks the start voltage against this.
inline constexpr TNumberRow kLowVoltageStart{"1", "250", 1, "“起始电压”范围在1~250V之间！\r\r请重新输入！"};

}  // namespace SetParamRows

// Whether the text (GBK) keeps to the row; else shows the row's message.
bool CheckLength(const std::string& gbk, const TTextRow& row);

// Field := the text (GBK) when it keeps to the row; else shows the row's message and gives false.
bool StoreText(std::string gbk, const TTextRow& row, std::string& field);

// The edit's number as the row stores it; else shows the row's message and gives none.
std::optional<std::int32_t> CheckNumber(const QLineEdit* edit, const TNumberRow& row);

// Shows a message of the dialog (caption "TavmeterV1.2", information icon).
void ShowSetParamMessage(const char* text);
