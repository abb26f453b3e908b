#pragma once

#include <QStringList>

namespace dealer {

/// Runs the command line of tarvel-dealer-server (create, register, serve); returns the exit code.
int runCommandLine(const QStringList &arguments);

} // namespace dealer
