/*
 * Copies the texts of the result table into a TShownTexts and answers lookups by name from those
 * copies, so that an export reads the table as it stood at one moment.
 */
#include "ShownTexts.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "analysis/TResultModel.h"
#include "core/UDataCenter.h"
#include "ui/UMain.h"
#include "ui/UResultTable.h"

namespace {

QString Lookup(const std::map<std::string, QString>& texts, const std::string& name)
{
    // A name that is not present gives a null QString, which writes as nothing.
    const auto it = texts.find(name);
    return it == texts.end() ? QString() : it->second;
}

}  // namespace

QString TShownTexts::Edit(const std::string& name) const { return Lookup(edits, name); }

QString TShownTexts::Caption(const std::string& name) const { return Lookup(captions, name); }

QString TShownTexts::BreakCell(const std::string& column, int k) const
{
    return Edit(TResultModel::ChanEdit(column, k));
}

TShownTexts ShownTexts(const TFrmMain& form)
{
    const TResultTablePage& table = *form.ResultTable();
    TShownTexts shown;
    // Only names that have a line edit are taken.
    for (const std::string& name : table.Names()) {
        if (const QLineEdit* edit = table.Edit(name)) shown.edits[name] = edit->text();
    }
    // The remark comes from its plain text edit, and the five captions come from their labels,
    // whose existence is assumed unchecked.
    shown.edits["MemoRemark"] = table.Remark()->toPlainText();
    for (const char* name : {"lblg", "lblts", "lbltc", "lbltx", "lblSingleJD"})
        shown.captions[name] = table.Label(name)->text();
    shown.touchType = gTestParam.iTouchType;
    shown.operateMode = gTestParam.iOperateMode;
    return shown;
}
