/*
 * Helpers that method handlers use to require a session and to limit a caller to certain
 * customers. customerScope turns the caller's type into an SQL condition with bound values.
 * inScope applies that condition to one customer number. requireInScope and customerOrNone turn a
 * refusal into NotAllowed. The order, document and POS payment checks look up the owning carino
 * and pass it through the same test.
 */
#include "methodsupport.h"

#include <QDateTime>

namespace dealer {

TSonucBilgisi requireSession(const MethodCall &call, int index)
{
    const std::optional<TSonucBilgisi> session = call.session(index);
    if (!session)
        throw CallError(call.method() + QStringLiteral(": oturum bilgisi gelmedi"));
    return *session;
}

CustomerScope customerScope(const Caller &caller, const QString &alias)
{
    if (caller.type == 2)
        return {QStringLiteral("1 = 1"), {}};
    if (caller.type == 1)
        return {alias + QStringLiteral(".saticino = ?"), {caller.saticino}};
    if (caller.type < 0)
        return {QStringLiteral("0 = 1"), {}};
    // Type 0, and any type above 2, is limited to the caller's own carino.
    return {alias + QStringLiteral(".carino = ?"), {caller.carino}};
}

bool inScope(const Caller &caller, int carino)
{
    // A carino of 0 or below is refused even for type 2, which is why customerOrNone lets 0
    // through before calling here.
    if (caller.type < 0 || carino <= 0)
        return false;
    // Type 2 may see every customer, and a customer that does not exist has nothing to see.
    if (caller.type == 2)
        return true;
    if (caller.type > 2)
        return carino == caller.carino;
    // Example: a type 1 caller with saticino 7 asking for carino 42 runs "cu.carino = ? AND
    // cu.saticino = ?" with {42, 7}. The carino goes first because its placeholder comes first.
    const CustomerScope scope = customerScope(caller, QStringLiteral("cu"));
    QVariantList values{carino};
    values << scope.values;
    return Db::current()
        .scalar(QStringLiteral("SELECT 1 FROM customers cu WHERE cu.carino = ? AND ") + scope.condition, values)
        .isValid();
}

void requireInScope(const Caller &caller, int carino)
{
    if (!inScope(caller, carino))
        throw NotAllowed();
}

int customerOrNone(const Caller &caller, int carino)
{
    // Only 0 skips the check, so a negative number reaches inScope and is refused.
    if (carino != 0)
        requireInScope(caller, carino);
    return carino;
}

namespace {

void requireOwnerInScope(const Caller &caller, const QString &sql, int number)
{
    const QVariant owner = Db::current().scalar(sql, {number});
    // A number with no row passes silently.
    if (owner.isValid())
        requireInScope(caller, owner.toInt());
}

} // namespace

void requireOrderInScope(const Caller &caller, int idno)
{
    requireOwnerInScope(caller, QStringLiteral("SELECT carino FROM orders WHERE idno = ?"), idno);
}

void requireDocumentInScope(const Caller &caller, int idno)
{
    requireOwnerInScope(caller, QStringLiteral("SELECT carino FROM documents WHERE idno = ?"), idno);
}

void requirePosPaymentInScope(const Caller &caller, int sirano)
{
    requireOwnerInScope(caller,
                        QStringLiteral("SELECT d.carino FROM pos_payments p JOIN documents d ON d.idno = p.idno"
                                       " WHERE p.sirano = ?"),
                        sirano);
}

void requireCustomer(int carino)
{
    if (!Db::current().scalar(QStringLiteral("SELECT 1 FROM customers WHERE carino = ?"), {carino}).isValid())
        throw CallError(QStringLiteral("Cari bulunamadı: %1").arg(carino));
}

QString nowText()
{
    return QDateTime::currentDateTime().toString(Qt::ISODateWithMs);
}

} // namespace dealer
