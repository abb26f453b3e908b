#pragma once

#include <QString>

namespace dealer {

/// Creates an empty dealer database (tables, indexes, the stock search index) in a new file;
/// an existing file is replaced.
void createDatabase(const QString &file);

/// A machine identifier and the login the server keeps for it.
struct MachineRegistration
{
    QString machineId;
    QString userName;
    QString password;
    int userType = 5; // 1, 2 sales representatives; 3, 4 restricted customers; others customers
    int customer = 1; // the customer a customer works for (representatives choose later)
    int representative = 0;
    bool active = true;
    int version = TARVEL_CLIENT_VERSION; // the client version the server expects
};

/// Registers (or replaces) a machine. Name and password are kept in upper case: the login
/// window upper-cases what the user types.
void registerMachine(const QString &file, const MachineRegistration &machine);

} // namespace dealer
