#include <QApplication>

#include "ui/UMain.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TAVTavsystem"));
    QApplication::setApplicationDisplayName(QStringLiteral("TAVTavsystem"));
    TFrmMain frmMain;
    frmMain.show();
    return QApplication::exec();
}
