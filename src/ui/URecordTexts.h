#pragma once
// Texts of the settings record (GBK byte strings) as the windows show and take them.

#include <QString>

#include <string>

QString FromRecordText(const std::string& gbk);
std::string ToRecordText(const QString& text);

// The record keeps the remark's line breaks as CR LF, like every text the program writes; an edit
// shows them as plain line breaks.
QString FromRecordRemark(const std::string& gbk);
std::string ToRecordRemark(const QString& text);
