/*
 * Checks one set-up edit against its row: texts by GBK byte length, and numbers read exactly and
 * held to the row's literal bounds before scaling. Every refusal shows the row's own message.
 */
#include "SetParamRows.h"

#include <QLineEdit>

#include "DecimalText.h"
#include "core/UDataCenter.h"
#include "platform/Messages.h"

void ShowSetParamMessage(const char* text) { ShowMessage(text, kMsgCaption, TMsgIcon::Information); }

bool CheckLength(const std::string& gbk, const TTextRow& row)
{
    if (gbk.size() <= row.limit) return true;
    ShowSetParamMessage(row.message);
    return false;
}

// The field is assigned only after the length passes, so a refused text leaves the old value in
// place.
bool StoreText(std::string gbk, const TTextRow& row, std::string& field)
{
    if (!CheckLength(gbk, row)) return false;
    field = std::move(gbk);
    return true;
}

std::optional<std::int32_t> CheckNumber(const QLineEdit* edit, const TNumberRow& row)
{
    // Surrounding blanks are trimmed here. Blanks inside the number still make ReadDecimal refuse
    // it.
    const std::optional<TDecimal> number = ReadDecimal(edit->text().trimmed().toStdString());
    if (!number || !InRange(*number, row.low, row.high)) {
        ShowSetParamMessage(row.message);
        return std::nullopt;
    }
    return RoundTimes(*number, row.factor);
}
