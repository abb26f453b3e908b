#pragma once

#include "catalogue.h"
#include "db.h"
#include "platform/dataset/table.h"

#include <QString>

namespace dealer {

/// A column of an answer table.
inline dataset::FieldDef column(const char *name, dataset::FieldType type, int size = 0)
{
    return dataset::FieldDef{QString::fromUtf8(name), type, size};
}

/// The session record an input carries; a missing record is an error.
TSonucBilgisi requireSession(const MethodCall &call, int index);

/// The login behind a session record, as the server's own records know it: found by the
/// record's user number (`Sirano`); the type, customer and representative the client sends
/// are never used.
struct Caller
{
    int sirano = 0;
    int type = -1; ///< 1, 2 sales representatives (2 may change prices); -1 unknown login
    int carino = 0;
    int saticino = 0;
};
Caller callerOf(const TSonucBilgisi &session);

/// Who may see which customers: a representative of type 1 his own customers, of type 2 all;
/// anyone else only the customer of his login, and an unknown login none. Gives an SQL
/// condition on `alias.carino` together with its bound values.
struct CustomerScope
{
    QString condition;
    QVariantList values;
};
CustomerScope customerScope(const TSonucBilgisi &session, const QString &alias);

/// Throws CallError unless the caller may see customer `carino` (the scope above).
void requireCustomerInScope(const TSonucBilgisi &session, int carino);

/// Throws CallError when the customer does not exist.
void requireCustomer(int carino);

/// Today's date and now as ISO text, the server's local time.
QString nowText();

} // namespace dealer
