#pragma once

#include <QStringList>

namespace dealer {

/// Runs the command line of tarvel-dealer-server (create, register, serve, --check-config);
/// returns the exit code. `defaultConfig` is the settings file --check-config reads when no
/// --config is given.
int runCommandLine(const QStringList &arguments, const QString &defaultConfig = QString());

} // namespace dealer
