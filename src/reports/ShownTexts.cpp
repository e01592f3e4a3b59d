#include "ShownTexts.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "analysis/TResultModel.h"
#include "core/UDataCenter.h"
#include "ui/UMain.h"
#include "ui/UResultTable.h"

namespace {

const std::string& Lookup(const std::map<std::string, std::string>& texts, const std::string& name)
{
    static const std::string empty;
    const auto it = texts.find(name);
    return it == texts.end() ? empty : it->second;
}

}  // namespace

const std::string& TShownTexts::Edit(const std::string& name) const { return Lookup(edits, name); }

const std::string& TShownTexts::Caption(const std::string& name) const { return Lookup(captions, name); }

const std::string& TShownTexts::BreakCell(const std::string& column, int k) const
{
    return Edit(TResultModel::ChanEdit(column, k));
}

TShownTexts ShownTexts(const TFrmMain& form)
{
    const TResultTablePage& table = *form.ResultTable();
    TShownTexts shown;
    for (const std::string& name : table.Names()) {
        if (const QLineEdit* edit = table.Edit(name)) shown.edits[name] = edit->text().toStdString();
    }
    shown.edits["MemoRemark"] = table.Remark()->toPlainText().toStdString();
    for (const char* name : {"lblg", "lblts", "lbltc", "lbltx", "lblSingleJD"})
        shown.captions[name] = table.Label(name)->text().toStdString();
    shown.touchType = gTestParam.iTouchType;
    shown.operateMode = gTestParam.iOperateMode;
    return shown;
}
