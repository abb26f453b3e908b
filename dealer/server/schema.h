#pragma once

#include <QString>
#include <functional>

namespace dealer {

/// Creates an empty dealer database (tables, indexes, the stock search index): a new SQLite
/// file in place of an existing one, or on PostgreSQL the server's tables in place of earlier
/// ones (other tables of the database are left alone).
void createDatabase(const QString &path);

/// Whether the database is there: the SQLite file exists, or the PostgreSQL database holds a
/// seeded dealer. Throws when PostgreSQL cannot be reached.
bool databaseExists(const QString &path);

/// Runs `make` unless the database exists. On PostgreSQL the check and `make` hold a lock of
/// the database, so that servers starting together make it once.
void createUnlessExists(const QString &path, const std::function<void()> &make);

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
