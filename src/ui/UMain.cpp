#include "UMain.h"

TFrmMain::TFrmMain(QWidget* parent) : QMainWindow(parent)
{
    setMinimumSize(800, 600);
}
