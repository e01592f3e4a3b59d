/*
 * Converts between the record's GBK bytes and QString by way of UTF-8; for the remark it also
 * swaps the record's CR LF and the edit's LF line breaks.
 */
#include "URecordTexts.h"

#include "core/GbkText.h"

QString FromRecordText(const std::string& gbk) { return QString::fromStdString(GbkToUtf8(gbk)); }

std::string ToRecordText(const QString& text) { return Utf8ToGbk(text.toStdString()); }

QString FromRecordRemark(const std::string& gbk)
{
    QString remark = FromRecordText(gbk);
    remark.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return remark;
}

std::string ToRecordRemark(const QString& text)
{
    QString remark = text;
    remark.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return ToRecordText(remark);
}
