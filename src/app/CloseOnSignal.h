#pragma once

#include <functional>

// SIGTERM (and SIGINT, SIGHUP) run Close on the main thread, so the program ends the way the operator
// would end it and the normal closing steps run. Install before any window is built: a signal that
// arrives while start-up still shows a message is kept and handled as soon as the event loop runs.
void CloseOnTerminationSignals(std::function<void()> close);
