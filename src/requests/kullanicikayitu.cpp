/*
 * Builds a form of fourteen line edits kept in a hash under their object names and lays them out
 * in a grid under two headings. The user name and company name come from the session record, and
 * the rest of the company block comes from the server's record for this machine. The send button
 * checks the required boxes in a fixed order, then passes every box's text to the server's mail
 * call. Both server calls go through ForegroundCall on the window's own cloned connection, one at
 * construction and one per send.
 */
#include "kullanicikayitu.h"

#include "platform/datasnap/dsconnection.h"
#include "platform/machine/machineinfo.h"
#include "server/mobilstokunit.h"
#include "server/proxim.h"
#include "shared/servercalls.h"
#include "shared/style.h"
#include "shared/utils.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The boxes in tab order.
const char *const BoxNames[] = {"firmaadi", "adres1", "adres2",  "ilce",         "sehir", "telefon", "fax",
                                "vd",       "vn",     "yetkili", "kullaniciadi", "sifre", "mail",    "kargoambar"};

// The required boxes in the order they are checked, with their warnings.
const std::pair<const char *, const char *> Required[] = {
    {"firmaadi", "Firma Adı boş olamaz !"},
    {"adres1", "Adres boş olamaz !"},
    {"ilce", "İlçe Adı boş olamaz !"},
    {"sehir", "Şehir Adı boş olamaz !"},
    {"telefon", "Telefon  boş olamaz !"},
    {"yetkili", "Yetkili  boş olamaz !"},
    {"kullaniciadi", "Kullanıcı  boş olamaz !"},
    {"sifre", "Şifre  boş olamaz !"},
    {"mail", "Mail  boş olamaz !"},
};

} // namespace

// The connection is cloned into the owned `con`, and the machine identifier is read once here; the
// label, the lookup and the send all use this same `_idsi`.
Tkullanicikayit::Tkullanicikayit(QWidget *owner, const datasnap::DataSnapConnection &connection,
                                 const TSonucBilgisi &session)
    : QDialog(owner), con(connection.Clone()), Bilgim(session), _idsi(BilgisayarIdAl())
{
    setObjectName(QStringLiteral("kullanicikayit"));
    setFont(tahoma(13, true));
    resize(705, 514);

    // The boxes exist before any layout or tab order is built, since both look them up in
    // `m_boxes` by these same Latin-1 names.
    for (const char *name : BoxNames) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        m_boxes.insert(name, edit);
    }
    lblid = new QLabel(QStringLiteral("Bilgisayar ID: ") + _idsi, this);
    lblid->setObjectName(QStringLiteral("lblid"));

    auto *form = new QGridLayout;
    int row = 0;
    // Both lambdas capture `row` by reference, so each call fills the next grid row; a heading
    // spans all three box columns.
    const auto heading = [&](const char *text) {
        auto *l = new QLabel(QString::fromUtf8(text), this);
        l->setAlignment(Qt::AlignCenter);
        form->addWidget(l, row++, 0, 1, 3);
    };
    // A caption and one box 502 wide, or two boxes of 233 side by side.
    const auto line = [&](const char *caption, const char *first, const char *second = nullptr) {
        form->addWidget(new QLabel(QString::fromUtf8(caption), this), row, 0, Qt::AlignRight | Qt::AlignVCenter);
        if (second) {
            // Every name given to `line` must be one of BoxNames, since an unknown name makes
            // `value` return null.
            m_boxes.value(first)->setFixedWidth(233);
            m_boxes.value(second)->setFixedWidth(233);
            form->addWidget(m_boxes.value(first), row, 1);
            form->addWidget(m_boxes.value(second), row, 2);
        } else {
            m_boxes.value(first)->setFixedWidth(502);
            form->addWidget(m_boxes.value(first), row, 1, 1, 2, Qt::AlignLeft);
        }
        ++row;
    };
    heading("Firma Bilgileri");
    line("Firma Adı:", "firmaadi");
    line("Adres:", "adres1");
    line("Adres2:", "adres2");
    line("İlçe/Şehir:", "ilce", "sehir");
    line("Telefon/Fax:", "telefon", "fax");
    line("Vergi Dairesi / No:", "vd", "vn");
    line("Yetkili:", "yetkili");
    heading("Kullanıcı Bilgileri");
    line("Kullanıcı Adı:", "kullaniciadi");
    line("Şifre:", "sifre"); // shown as typed: the dealer needs to read the wanted password
    line("Mail:", "mail");
    line("Kargo Ambar:", "kargoambar");
    // The empty column 3 takes all spare width, so the fixed-width boxes stay at the left when the
    // window grows.
    form->setColumnStretch(3, 1);

    Button2 = new QPushButton(QStringLiteral("Gönder"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button1 = new QPushButton(QStringLiteral("Kapat"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    for (QPushButton *b : {Button2, Button1}) {
        b->setFixedSize(131, 35);
        // With auto-default off, neither button becomes the default, so Enter in a box sends
        // nothing.
        b->setAutoDefault(false);
    }
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(Button2);
    bottom->addStretch(1);
    bottom->addWidget(Button1);

    auto *column = new QVBoxLayout(this);
    column->addWidget(lblid);
    column->addLayout(form);
    column->addStretch(1);
    column->addLayout(bottom);
    connect(Button2, &QPushButton::clicked, this, &Tkullanicikayit::Button2Click);
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);

    QWidget *previous = nullptr;
    // Each call links the previous box to the next, giving BoxNames' order, then Gönder, then
    // Kapat.
    for (const char *name : BoxNames) {
        if (previous)
            setTabOrder(previous, m_boxes.value(name));
        previous = m_boxes.value(name);
    }
    setTabOrder(previous, Button2);
    setTabOrder(Button2, Button1);

    // fetchCompany never writes these two boxes, so the user name and company name always come
    // from the session record.
    m_boxes.value("kullaniciadi")->setText(Bilgim.ADI());
    m_boxes.value("firmaadi")->setText(Bilgim.CariAdi());
    fetchCompany();
    setWindowTitle(QStringLiteral("Şifre Değiştirme İsteği"));
}

Tkullanicikayit::~Tkullanicikayit() = default;

void Tkullanicikayit::fetchCompany()
{
    const QString machine = _idsi;
    const auto customer = ForegroundCall(*con, [&machine](datasnap::DataSnapConnection &c) {
        return TServerMethods1Client(&c).MobilCariBilgisiGetir(0, machine);
    });
    // The outer optional is empty when the call failed, and the inner one is empty when the server
    // holds no record for this machine. Either way the remaining company boxes stay empty and the
    // window still opens.
    if (!customer || !*customer)
        return;
    const TMobilCariBilgisi &r = **customer;
    // Only these eight boxes come from the record; yetkili, sifre, mail and kargoambar are left to
    // the user.
    const std::pair<const char *, QString> values[] = {
        {"adres1", r.ADRES1()}, {"adres2", r.ADRES2()}, {"ilce", r.ILCE()},       {"sehir", r.SEHIR()},
        {"telefon", r.TEL1()},  {"fax", r.FAX1()},      {"vd", r.VERGIDAIRESI()}, {"vn", r.VERGINO()}};
    for (const auto &[name, value] : values)
        m_boxes.value(name)->setText(value);
}

void Tkullanicikayit::Button2Click()
{
    // The first empty box in Required's order stops the send: with both ilce and mail blank, only
    // the İlçe warning shows and the focus goes to ilce. A box holding only blanks counts as
    // empty, though the texts are sent untrimmed.
    for (const auto &[name, warning] : Required) {
        QLineEdit *edit = m_boxes.value(name);
        if (edit->text().trimmed().isEmpty()) {
            edit->selectAll();
            edit->setFocus();
            MesajGoster(QString::fromUtf8(warning), mtUyari, mbTamamSet, mbTamam);
            return;
        }
    }
    const auto text = [this](const char *name) { return m_boxes.value(name)->text(); };
    // The lambda returns nothing, so `sent` only tells whether ForegroundCall reports that the
    // call went through; on failure no message is shown here.
    const bool sent = ForegroundCall(*con, [&](datasnap::DataSnapConnection &c) {
        TServerMethods1Client(&c).MailGonserCari(_idsi, QStringLiteral("Şifre Değiştirme İsteği"), text("firmaadi"),
                                                 text("adres1"), text("adres2"), text("ilce"), text("sehir"),
                                                 text("telefon"), text("fax"), text("vd"), text("vn"), text("yetkili"),
                                                 text("kullaniciadi"), text("sifre"), text("mail"), text("kargoambar"));
    });
    // The boxes are not cleared, so a second click sends the same form again.
    if (sent)
        MesajGoster(QStringLiteral("İsteğiniz Gönderildi!"), mtBilgi, mbTamamSet, mbTamam);
}
