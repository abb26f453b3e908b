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

Caller callerOf(const TSonucBilgisi &session)
{
    Caller caller;
    QSqlQuery q = Db::current().exec(
        QStringLiteral("SELECT sirano, musteritipi, carino, saticino FROM machines WHERE sirano = ?"),
        {session.Sirano()});
    if (q.next())
        caller = {q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt()};
    return caller;
}

CustomerScope customerScope(const TSonucBilgisi &session, const QString &alias)
{
    // From the login's record on the server, so that a client cannot widen its own view by
    // sending another user type, SaticiNo or CARINO.
    const Caller caller = callerOf(session);
    if (caller.type == 2)
        return {QStringLiteral("1 = 1"), {}};
    if (caller.type == 1)
        return {alias + QStringLiteral(".saticino = ?"), {caller.saticino}};
    if (caller.type < 0)
        return {QStringLiteral("0 = 1"), {}};
    return {alias + QStringLiteral(".carino = ?"), {caller.carino}};
}

void requireCustomerInScope(const TSonucBilgisi &session, int carino)
{
    const CustomerScope scope = customerScope(session, QStringLiteral("cu"));
    QVariantList values{carino};
    values << scope.values;
    if (!Db::current()
             .scalar(QStringLiteral("SELECT 1 FROM customers cu WHERE cu.carino = ? AND ") + scope.condition, values)
             .isValid())
        throw CallError(QStringLiteral("Bu müşterinin siparişleri üzerinde yetkiniz yok."));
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
