#pragma once

class TFrmMain;

// Puts the text, Word and Excel exports into the main window: the menu entries of "数据导出" and the
// text export that every save of a test writes first.
void InstallExports(TFrmMain& form);
