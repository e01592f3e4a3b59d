/*
 * Gives the main window its login check for guarded commands and its password command handler.
 */
#include "ULock.h"

#include "UDlgLogin.h"
#include "UDlgPassword.h"
#include "UMain.h"

void InstallLock(TFrmMain& frmMain)
{
    frmMain.InstallLoginCheck([&frmMain] { return CheckLogin(&frmMain); });
    frmMain.InstallCommand(TMainCommand::Password, [&frmMain] { ActPasswordExecute(&frmMain); });
}
