#pragma once

// Connections to a server on 127.0.0.1 (the dealer server of a test, or a scripted one).

#include "platform/datasnap/dsconnection.h"

#include <memory>

namespace testsupport {

/// Points a connection at a port on 127.0.0.1.
inline void pointAt(datasnap::DataSnapConnection &connection, int port)
{
    connection.setParam(datasnap::DataSnapConnection::HostName, QStringLiteral("127.0.0.1"));
    connection.setParam(datasnap::DataSnapConnection::Port, QString::number(port));
}

/// A new, closed connection to a port on 127.0.0.1.
inline std::unique_ptr<datasnap::DataSnapConnection> connectionTo(int port)
{
    auto connection = std::make_unique<datasnap::DataSnapConnection>();
    pointAt(*connection, port);
    return connection;
}

} // namespace testsupport
