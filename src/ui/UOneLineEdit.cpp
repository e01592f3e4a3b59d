#include "UOneLineEdit.h"

#include <QLineEdit>
#include <QValidator>

namespace {

// A validator may rewrite what was typed or pasted before the edit takes it.
class TOneLineValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override
    {
        const qsizetype before = input.size();
        input.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        input.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        pos -= static_cast<int>(before - input.size());
        return Acceptable;
    }
};

}  // namespace

void KeepOnOneLine(QLineEdit& edit) { edit.setValidator(new TOneLineValidator(&edit)); }
