#pragma once
// The result table as the operator sees it, taken at one moment: the text of every edit (header,
// remark, per-break cells, summary) and of the column captions, with the contact type and operation
// that pick the columns. The exports write from this, never from the record or the samples.

#include <QString>

#include <map>
#include <string>

class TFrmMain;

struct TShownTexts {
    std::map<std::string, QString> edits;     // by edit name ("EdtDuanluAddr", "gChanEdtTs3")
    std::map<std::string, QString> captions;  // by label name ("lblg" .. "lblSingleJD")
    int touchType = 0;
    int operateMode = 0;

    // "" for a name not shown. The remark's lines are separated by "\n".
    QString Edit(const std::string& name) const;
    QString Caption(const std::string& name) const;
    // Cell of break k (1..12) in a per-break column ("G", "Ts" ...).
    QString BreakCell(const std::string& column, int k) const;
};

// What the main window shows now; the contact type and operation come from the settings record.
TShownTexts ShownTexts(const TFrmMain& form);
