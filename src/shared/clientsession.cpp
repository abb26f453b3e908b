/*
 * Sets up one client's shared state. It creates the two named data sets with the session as their
 * owner, and fills the session record's machine fields from the machine-information helpers. It
 * also gives the connection template its host and fixed port.
 */
#include "clientsession.h"

#include "platform/dataset/clientdataset.h"
#include "platform/machine/machineinfo.h"

namespace {

dataset::ClientDataSet *dataSet(QObject *owner, const char *name)
{
    auto *ds = new dataset::ClientDataSet(owner);
    ds->setObjectName(QString::fromLatin1(name));
    return ds;
}

} // namespace

ClientSession::ClientSession(QObject *parent)
    : QObject(parent), stok(dataSet(this, "stok")), sepet(dataSet(this, "sepet"))
{
    sbilgi.SetBilgiSayarAdi(BilgisayarAdiAl());
    sbilgi.SetBilgisayarKullanici(KullaniciAdiAl());
    sbilgi.SetIcip(IcIpAl());
    sbilgi.SetBILGISAYARID(BilgisayarIdAl());
    // The host follows when the login has chosen it.
    bagc.setParam(datasnap::DataSnapConnection::HostName, sunucuAdresi);
    bagc.setParam(datasnap::DataSnapConnection::Port, QStringLiteral("9090"));
}

ClientSession::~ClientSession() = default;
