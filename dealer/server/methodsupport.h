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

/// The refusal of anything the caller's login may not do or see.
class NotAllowed : public CallError
{
public:
    NotAllowed() : CallError(QStringLiteral("Bu işlem için yetkiniz yok")) {}
    explicit NotAllowed(const QString &text) : CallError(text) {}
};

/// Who may see which customers: a representative of type 1 his own customers, of type 2 all;
/// a customer login only the customer of his login, and a session without a login none. Gives
/// an SQL condition on `alias.carino` together with its bound values.
struct CustomerScope
{
    QString condition;
    QVariantList values;
};
CustomerScope customerScope(const Caller &caller, const QString &alias);

/// Whether the caller may touch customer `carino` (the scope above; type 2 any number, an
/// unknown customer being nobody's to protect).
bool inScope(const Caller &caller, int carino);
/// Throws NotAllowed unless the caller may touch customer `carino`.
void requireInScope(const Caller &caller, int carino);
/// The customer a call works for, named in a bare parameter or a record's CARINO: 0 (no
/// customer chosen yet, plain list prices) or a customer in the caller's scope; anything else
/// throws NotAllowed.
int customerOrNone(const Caller &caller, int carino);
/// Throws NotAllowed when the order, document (invoice, collection) or virtual POS payment
/// exists and belongs to a customer outside the caller's scope. A number that names nothing
/// passes: its answer is empty.
void requireOrderInScope(const Caller &caller, int idno);
void requireDocumentInScope(const Caller &caller, int idno);
void requirePosPaymentInScope(const Caller &caller, int sirano);

/// Throws CallError when the customer does not exist.
void requireCustomer(int carino);

/// Today's date and now as ISO text, the server's local time.
QString nowText();

} // namespace dealer
