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

CustomerScope customerScope(const TSonucBilgisi &session, const QString &alias)
{
    const int type = session.MusteriTipi();
    if (type == 2)
        return {QStringLiteral("1 = 1"), {}};
    if (type == 1) {
        // The representative's number: from his login record on the server, so that a client
        // cannot widen its own view by sending another SaticiNo.
        const QVariant rep =
            Db::current().scalar(QStringLiteral("SELECT saticino FROM machines WHERE sirano = ?"), {session.Sirano()});
        return {alias + QStringLiteral(".saticino = ?"), {rep.isValid() ? rep.toInt() : -1}};
    }
    return {alias + QStringLiteral(".carino = ?"), {session.CARINO()}};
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
