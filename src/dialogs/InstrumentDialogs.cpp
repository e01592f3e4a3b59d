/*
 * Binds seven main-window commands to dialogs, each built on the stack for a single modal showing.
 * The four memory commands share one transfer dialog and differ only in the mode it is given.
 */
#include "InstrumentDialogs.h"

#include "UDlgComm.h"
#include "UDlgGetRecord.h"
#include "UDlgSystem.h"
#include "UDlgVoltageCheck.h"
#include "ui/UMain.h"

namespace {

// Created for one showing, modal over the main window, gone when closed.
template <class TDialog>
void ShowModal(TFrmMain& main)
{
    TDialog dialog(main, &main);
    dialog.exec();
}

void ShowTransfer(TFrmMain& main, int mode)
{
    TFrmGetRecordData dialog(main, &main);
    // The dialog starts in record-reading mode, so SetMode is called only for the other modes.
    // SetMode would relabel the number and widen its range.
    if (mode != TFrmGetRecordData::ReadRecordMode) dialog.SetMode(mode);
    dialog.exec();
}

}  // namespace

void InstallInstrumentDialogs(TFrmMain& main)
{
    // The lambdas capture main by reference, so the main window must outlive its installed
    // commands.
    main.InstallCommand(TMainCommand::UpTestRecord, [&main] { ShowTransfer(main, TFrmGetRecordData::ReadRecordMode); });
    main.InstallCommand(TMainCommand::UpSwitchType, [&main] { ShowTransfer(main, TFrmGetRecordData::UploadMode); });
    main.InstallCommand(TMainCommand::DownSwitchType, [&main] { ShowTransfer(main, TFrmGetRecordData::DownloadMode); });
    main.InstallCommand(TMainCommand::DeleteSwitchType, [&main] { ShowTransfer(main, TFrmGetRecordData::DeleteMode); });
    main.InstallCommand(TMainCommand::Led, [&main] { ShowModal<TFrmSystem>(main); });
    main.InstallCommand(TMainCommand::VoltageCheck, [&main] { ShowModal<TFrmVoltageCheck>(main); });
    main.InstallCommand(TMainCommand::Comm, [&main] { ShowModal<TFrmComm>(main); });
}
