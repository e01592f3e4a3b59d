/*
 * Backs the result edits with a name-to-text map and holds the fixed lists of cell names that
 * ClearResults empties.
 */
#include "TResultModel.h"

const std::string& TResultModel::Text(const std::string& name) const
{
    // A missing name returns this static empty string, so the returned reference stays valid after
    // the call.
    static const std::string empty;
    auto it = texts_.find(name);
    return it == texts_.end() ? empty : it->second;
}

const std::vector<std::string>& TResultModel::ChanColumns()
{
    static const std::vector<std::string> columns{"G", "Ts", "Tc", "Tx", "Jd"};
    return columns;
}

const std::vector<std::string>& TResultModel::SummaryNames()
{
    static const std::vector<std::string> names{
        "EdtVoltage",       "EdtTrigCurrent",  "EdtTrigR",          "EdtFk",
        "EdtAlldistance",   "EdtOpenDistance", "EdtOverDistance",   "EdtExcessDistance",
        "EdtReboundDistance", "EdtSpeed",      "EdtMaxSpeed",       "EdtAx",
        "EdtBx",            "EdtCx",           "Edt3x",             "EdtJDTime",
        "EdtWLTime",        "EdtFh",           "EdtcH",             "EdtCFTime",
        "EdtHZTime",        "EdtZFTime"};
    return names;
}

void TResultModel::ClearResults()
{
    // Erases 22 summary names plus 5 columns for each of the 12 breaks; erasing a name that was
    // never set does nothing.
    for (const std::string& name : SummaryNames()) ClearText(name);
    for (int k = 1; k <= 12; ++k)
        for (const std::string& column : ChanColumns()) ClearText(ChanEdit(column, k));
}
