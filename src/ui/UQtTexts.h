#pragma once
// Qt's own texts (file dialogs, the edit menus of text fields, standard buttons) in Chinese like the
// program's, from the system's Qt translations.

class QTranslator;

// Installs the translation on the application; nullptr when the system has none (Qt then stays English).
QTranslator* InstallChineseQtTexts();
