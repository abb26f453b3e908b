#pragma once

#include "methodcall.h"

#include <QString>
#include <optional>
#include <string>

namespace dealer {

/// The DataSnap sessions the server has issued, kept in the database (table `sessions`), so
/// that they survive a restart and could be shared by several server processes. A session is
/// issued by a login (BuyukGetir) and bound to that machine's record; it expires after
/// `TimeoutMs` without a call.
namespace sessions {

constexpr qint64 TimeoutMs = 20 * 60 * 1000;

/// Creates the sessions table in a database made before sessions were kept.
void ensureTable();

/// Issues a new session for the machine identifier: bound to its login when the machine is
/// known, to no login otherwise. Returns the id ("493012.551294.127734", the DataSnap form).
std::string open(const QString &machineId);

/// The caller behind a session id, with its expiry moved on; nothing when the id is unknown or
/// expired.
std::optional<Caller> find(const std::string &id);

/// Ends a session; false when there was none.
bool close(const std::string &id);

/// Makes a session expire now (tests of expiry).
void expire(const std::string &id);

} // namespace sessions
} // namespace dealer
