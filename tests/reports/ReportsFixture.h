#pragma once
// Shared ground of the export tests: a main window on a private program folder with every message
// recorded, results put on screen as the analysis puts them, and file-system helpers.

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <sys/fsuid.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Messages.h"
#include "platform/shell/ShellOpen.h"
#include "reports/InstallExports.h"
#include "ui/UMain.h"
#include "ui/UResultTable.h"
#include "ui/UiFixture.h"

// A main window with the exports installed, as the program has it.
struct TExportWindow : TUiTestScope {
    std::unique_ptr<TFrmMain> form;
    QStringList answers;  // what the file dialogs answer, in turn (empty: cancelled)
    QList<TFileDialogRequest> asked;

    QStringList opened;  // what the shell was asked to open
    TShellOpener previousOpener;

    TExportWindow() : previousOpener(SetShellOpener([this](const QString& path) { opened << path; }))
    {
        form = std::make_unique<TFrmMain>();
        recorder.Clear();  // the port failure at start
        InstallExports(*form);
        form->SetFileChooser([this](const TFileDialogRequest& request) {
            asked << request;
            return answers.isEmpty() ? QString() : answers.takeFirst();
        });
    }
    ~TExportWindow()
    {
        form.reset();
        SetShellOpener(std::move(previousOpener));
    }

    // Contact type and operation of the settings, with the columns and captions they give.
    void SetMode(int touchType, int operateMode)
    {
        gTestParam.iTouchType = static_cast<std::uint8_t>(touchType);
        gTestParam.iOperateMode = static_cast<std::uint8_t>(operateMode);
        form->ArrangeResultColumns();
    }
    // A result on screen, as the analysis writes it.
    void Show(const std::string& name, const std::string& text)
    {
        form->Results().SetText(name, text);
        form->ResultTable()->ShowModel();
    }
    // A field as the operator typed it.
    void Type(const std::string& name, const QString& text)
    {
        if (name == "MemoRemark")
            form->ResultTable()->Remark()->setPlainText(text);
        else {
            QLineEdit* edit = form->ResultTable()->Edit(name);
            edit->setText(text);
            emit edit->textEdited(text);  // as a key press would, so the table keeps it
        }
    }
    std::vector<std::string> MessageTexts() const
    {
        std::vector<std::string> texts;
        for (const TMessage& message : recorder.Messages()) texts.push_back(message.text);
        return texts;
    }
};

inline QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every entry of a folder, hidden ones (temporaries) included.
inline QStringList FolderEntries(const QString& path)
{
    return QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// File permissions count while this lives, also for a test run by root, whose file accesses would
// otherwise pass every permission check: the thread then acts on files as the user "nobody".
class TPermissionsApply {
public:
    TPermissionsApply()
    {
        if (geteuid() == 0) FPrevious = setfsuid(kNobody);
    }
    ~TPermissionsApply()
    {
        if (FPrevious >= 0) setfsuid(static_cast<uid_t>(FPrevious));
    }
    TPermissionsApply(const TPermissionsApply&) = delete;
    TPermissionsApply& operator=(const TPermissionsApply&) = delete;

private:
    static constexpr uid_t kNobody = 65534;
    int FPrevious = -1;
};
