#pragma once

class QWidget;

// SIGTERM (and SIGINT, SIGHUP) close the window as the operator would, so the normal closing steps
// run: the question about unsaved data, then settings, recent files and password saved.
void CloseOnTerminationSignals(QWidget* window);
