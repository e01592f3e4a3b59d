#include "InstallExports.h"

#include "ExcelExport.h"
#include "TextExport.h"
#include "WordExport.h"
#include "ui/UMain.h"

void InstallExports(TFrmMain& form)
{
    // A text export that fails says so and the save goes on: the measurement must not be lost.
    form.InstallSaveExport([&form] { ActExportTxtExecute(form); });
    form.InstallCommand(TMainCommand::ExportTxt, [&form] { ActExportTxtExecute(form); });
    form.InstallCommand(TMainCommand::ExportWord, [&form] { ActExportWordExecute(form); });
    form.InstallCommand(TMainCommand::ExportExcel, [&form] { ActExportExcelExecute(form); });
}
