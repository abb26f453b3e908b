/*
 * Builds a subject line and a non-wrapping memo and checks on send that both hold more than
 * blanks. It then turns the memo into one comma text and hands the sending to a background action
 * on the window's cloned connection. The worker looks up this machine's customer record and sends
 * it with the subject and body. A shared atomic flag carries the outcome to the finish callback,
 * which clears m_sending and shows the result. Button1Click reads m_sending, so Kapat is inert
 * while a send runs.
 */
#include "mailformu.h"

#include "platform/datasnap/dsconnection.h"
#include "platform/machine/machineinfo.h"
#include "server/mobilstokunit.h"
#include "server/proxim.h"
#include "shared/servercalls.h"
#include "shared/utils.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <atomic>

Tmailform::Tmailform(QWidget *owner, const datasnap::DataSnapConnection &connection, const TSonucBilgisi &session)
    : QDialog(owner), con(connection.Clone()), Bilgim(session)
{
    setObjectName(QStringLiteral("mailform"));
    setWindowTitle(QStringLiteral("Mail Gönder"));
    resize(671, 451);

    baslik = new QLineEdit(this);
    baslik->setObjectName(QStringLiteral("baslik"));
    baslik->setFixedWidth(560);
    konu = new QPlainTextEdit(this);
    konu->setObjectName(QStringLiteral("konu"));
    konu->setFixedSize(560, 324);
    konu->setLineWrapMode(QPlainTextEdit::NoWrap); // both scroll bars
    auto *fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("Konu:"), this), 0, 0, Qt::AlignRight | Qt::AlignVCenter);
    fields->addWidget(baslik, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("Mail:"), this), 1, 0, Qt::AlignRight | Qt::AlignTop);
    fields->addWidget(konu, 1, 1);

    Button2 = new QPushButton(QStringLiteral("Gönder"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button1 = new QPushButton(QStringLiteral("Kapat"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    auto *bottom = new QHBoxLayout;
    for (QPushButton *b : {Button2, Button1}) {
        b->setFixedSize(131, 35);
        b->setAutoDefault(false);
    }
    bottom->addWidget(Button2);
    bottom->addStretch(1);
    bottom->addWidget(Button1);

    auto *column = new QVBoxLayout(this);
    column->addLayout(fields);
    column->addStretch(1);
    column->addLayout(bottom);
    connect(Button2, &QPushButton::clicked, this, &Tmailform::Button2Click);
    connect(Button1, &QPushButton::clicked, this, &Tmailform::Button1Click);
    baslik->setFocus();
}

Tmailform::~Tmailform() = default;

QString Tmailform::commaText(const QStringList &lines)
{
    QStringList parts;
    for (const QString &line : lines) {
        // A line is quoted when it holds a blank, comma, double quote or a character 1–31: lines
        // {abc, a b, x"y} give abc,"a b","x""y". An empty line has none of these and stays bare,
        // so {a, , b} gives a,,b.
        const bool quoted = std::any_of(line.cbegin(), line.cend(), [](QChar c) {
            return c == u' ' || c == u',' || c == u'"' || (c.unicode() >= 1 && c.unicode() <= 31);
        });
        if (quoted)
            parts << u'"' + QString(line).replace(u'"', QStringLiteral("\"\"")) + u'"';
        else
            parts << line;
    }
    return parts.join(u',');
}

QStringList Tmailform::memoLines(const QString &text)
{
    if (text.isEmpty())
        return {};
    // Splits on \n only, the separator toPlainText uses. "a\nb\n" gives {a, b}, while "a\n\n"
    // keeps one empty last line, {a, ""}.
    QStringList lines = text.split(u'\n');
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void Tmailform::Button2Click()
{
    // Both checks trim, but the subject and memo are sent as typed.
    if (baslik->text().trimmed().isEmpty()) {
        baslik->selectAll();
        baslik->setFocus();
        MesajGoster(QStringLiteral("Lütfen Başlık Giriniz !"), mtUyari, mbTamamSet, mbTamam);
        return;
    }
    if (konu->toPlainText().trimmed().isEmpty()) {
        konu->selectAll();
        konu->setFocus();
        MesajGoster(QStringLiteral("Lütfen Konu Giriniz !"), mtUyari, mbTamamSet, mbTamam);
        return;
    }
    // What the worker sends: the subject as typed, the memo as comma text.
    const QString machine = BilgisayarIdAl();
    const QString subject = baslik->text();
    const QString body = commaText(memoLines(konu->toPlainText()));
    // Shared so that the worker and the finish callback hold the same flag; atomic because one
    // thread writes it and another reads it.
    auto sent = std::make_shared<std::atomic<bool>>(false);

    BackgroundAction action;
    action.owner = this;
    action.disabledControls = {Button2};
    action.connectFailure = ConnectFailure::ShowBox;
    action.work = [machine, subject, body, sent](datasnap::DataSnapConnection &c) {
        // Any error of the two calls is a failed send and nothing more.
        try {
            const std::optional<TMobilCariBilgisi> customer =
                TServerMethods1Client(&c).MobilCariBilgisiGetir(0, machine);
            // With no record for the machine, an empty TMobilCariBilgisi goes out, so the mail is
            // still sent with blank customer fields.
            const TMobilCariBilgisi r = customer.value_or(TMobilCariBilgisi());
            TServerMethods1Client(&c).MailGonserCariNormal(
                machine, subject, r.CARIADI(), r.ADRES1(), r.ADRES2(), r.ILCE(), r.SEHIR(), r.TEL1(), r.FAX1(),
                r.VERGIDAIRESI(), r.VERGINO(), r.YETKILI(), r.KULLANICIADI(), r.SIFRE(), r.MAIL(), QString(), body);
            *sent = true;
        } catch (...) {
        }
    };
    // The bool argument is not read; which message appears depends on the flag alone.
    action.finish = [this, sent](bool) {
        m_sending = false;
        if (*sent)
            MesajGoster(QStringLiteral("Mail Gönderildi !"), mtBilgi, mbTamamSet, mbTamam);
        else
            MesajGoster(QStringLiteral("Mail Göndermede Hata\r\nLütfen Tekrar Deneyin !"), mtHata, mbTamamSet, mbTamam);
    };
    // Set before the start, so from here until finish runs, Button1Click ignores Kapat.
    m_sending = true;
    StartBackgroundAction(*con, action);
}

void Tmailform::Button1Click()
{
    if (!m_sending)
        reject();
}
