/*
 * Implements the login dialog and the public address lookup it relies on. The constructor fixes
 * the layout, sets the hooks that open the update, request and customer choice windows, and reads
 * ayar.ini. Enter moves from the name to the password and from there to Button1Click, which looks
 * up the public address on a worker. Devamet then picks the server address and fetches the user
 * record in the background into the session; decide checks name, password and flags to accept,
 * refuse or end the process.
 */
#include "girisformu.h"

#include "platform/config/appconfig.h"
#include "platform/datasnap/dsconnection.h"
#include "platform/datasnap/plainhttp.h"
#include "platform/ui/uihooks.h"
#include "platform/widgets/busyindicator.h"
#include "requests/dosyaindiru.h"
#include "requests/formistekyeniu.h"
#include "sales/seccariu.h"
#include "server/proxim.h"
#include "shared/beklesinu.h"
#include "shared/clientsession.h"
#include "shared/servercalls.h"
#include "shared/style.h"
#include "shared/utils.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSaveFile>
#include <QTextStream>

namespace {

constexpr int OwnVersion = TARVEL_CLIENT_VERSION;
const QString Section = QStringLiteral("kullanici");

// ayar.ini holds one section; its keys are written in UTF-8 as they stand ("hatırla"), which
// QSettings would percent-encode, so the file is read and written here.
QHash<QString, QString> readIni(const QString &path)
{
    // A missing or unreadable file gives an empty hash. Only lines under a section named
    // kullanici, in any case, count; keys are trimmed, and a later duplicate key replaces the
    // earlier one. With [Kullanici] followed by isim=ABC, the hash maps isim to ABC; a line
    // starting with = is skipped.
    QHash<QString, QString> values;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return values;
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    QString section;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith(u'[') && line.endsWith(u']'))
            section = line.mid(1, line.size() - 2);
        else if (const int eq = line.indexOf(u'='); eq > 0 && section.compare(Section, Qt::CaseInsensitive) == 0)
            values.insert(line.left(eq).trimmed(), line.mid(eq + 1));
    }
    return values;
}

// An empty text gives the fallback; 0 and false in any case give false, and every other text, no
// included, gives true.
bool iniBool(const QString &text, bool fallback)
{
    if (text.isEmpty())
        return fallback;
    return text != u"0" && text.compare(u"false", Qt::CaseInsensitive) != 0;
}

// Upper-cases what the user types and keeps the cursor where it was. textEdited fires only for
// user edits, so the setText inside does not loop, and text set by code, such as a remembered
// password, stays as read. QString::toUpper ignores the locale, so a typed i becomes I, not the
// dotted capital.
void upperCaseInput(QLineEdit *edit)
{
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &text) {
        const QString upper = text.toUpper();
        if (upper != text) {
            const int cursor = edit->cursorPosition();
            edit->setText(upper);
            edit->setCursorPosition(cursor);
        }
    });
}

QLabel *captionLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFixedSize(104, 24);
    label->setAutoFillBackground(true);
    label->setStyleSheet(QStringLiteral("QLabel { color: white; background-color: rgb(22, 24, 99); }"));
    return label;
}

// Our own background: the dealer's colours, a soft gradient and the program's name.
QPixmap loginBackground(const QSize &size)
{
    QPixmap pixmap(size);
    QPainter p(&pixmap);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, QColor(0x3D, 0x41, 0x4A));
    g.setColorAt(0.55, QColor(22, 24, 99));
    g.setColorAt(1, QColor(0x1B, 0x1D, 0x28));
    p.fillRect(pixmap.rect(), g);
    p.setFont(tahoma(30, true));
    p.setPen(Qt::white);
    p.drawText(QRect(0, 40, size.width(), 40), Qt::AlignCenter, QStringLiteral("TARVEL OTO"));
    p.setFont(tahoma(15));
    p.setPen(QColor(0xD2, 0xF0, 0xF9));
    p.drawText(QRect(0, 82, size.width(), 24), Qt::AlignCenter, QStringLiteral("B2B Sipariş Programı"));
    return pixmap;
}

} // namespace

// Retries without end, pausing between failed requests, so it blocks until the service answers. A
// body of only whitespace returns an empty string. It is called on worker threads, from
// Button1Click and from GirisKontrol.
QString DisIpAl()
{
    const QUrl service(appconfig::value(appconfig::Key::DisIpServisi));
    for (;;) {
        if (const std::optional<QByteArray> body = datasnap::httpGet(service, 15000, 1500))
            return QString::fromUtf8(*body).trimmed();
        uihooks::sleep(1000);
    }
}

// bagim and Bilgim point into the session, which must outlive the dialog; the login steps fill the
// server's record into the session through Bilgim.
Tgirisform::Tgirisform(ClientSession &session, QWidget *parent)
    : QDialog(parent), m_session(session), bagim(&session.bagc), Bilgim(&session.sbilgi)
{
    setObjectName(QStringLiteral("girisform"));
    setWindowTitle(QStringLiteral("Giriş"));
    setFixedSize(368, 550);
    setFont(tahoma(13, true));

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    // The background label is the first child, so every later sibling is stacked above it.
    Image1->setGeometry(rect());
    Image1->setPixmap(loginBackground(size()));

    auto *nameCaption = captionLabel(QStringLiteral(" Kullanıcı Adı:"), this);
    nameCaption->move(20, 200);
    auto *passwordCaption = captionLabel(QStringLiteral(" Şifre:"), this);
    passwordCaption->move(20, 236);

    adi = new QLineEdit(this);
    adi->setObjectName(QStringLiteral("adi"));
    adi->setGeometry(128, 200, 171, 24);
    sifre = new QLineEdit(this);
    sifre->setObjectName(QStringLiteral("sifre"));
    sifre->setGeometry(128, 236, 171, 24);
    sifre->setEchoMode(QLineEdit::Password);
    upperCaseInput(adi);
    upperCaseInput(sifre);
    adi->installEventFilter(this);
    sifre->installEventFilter(this);

    benihatirla = new QCheckBox(QStringLiteral("Beni hatırla"), this);
    benihatirla->setObjectName(QStringLiteral("benihatirla"));
    benihatirla->setChecked(true);
    benihatirla->setStyleSheet(QStringLiteral("QCheckBox { color: white; }"));
    benihatirla->move(128, 268);

    Button1 = new QPushButton(QStringLiteral("Giriş"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(60, 310, 100, 41);
    Button2 = new QPushButton(QStringLiteral("Vazgeç"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(208, 310, 100, 41);
    for (QPushButton *b : {Button1, Button2})
        b->setAutoDefault(false); // Enter belongs to the boxes' own rules
    RxGIFAnimator1 = new widgets::BusyIndicator(this);
    RxGIFAnimator1->setObjectName(QStringLiteral("RxGIFAnimator1"));
    RxGIFAnimator1->setGeometry(170, 316, 28, 28);
    RxGIFAnimator1->hide();

    RxLabel1 = new QLabel(this);
    RxLabel1->setObjectName(QStringLiteral("RxLabel1"));
    RxLabel1->setGeometry(10, 420, 348, 110);
    RxLabel1->setAlignment(Qt::AlignCenter);
    RxLabel1->setWordWrap(true);
    QFont contact(QStringLiteral("Arial"));
    contact.setPixelSize(15);
    contact.setBold(true);
    RxLabel1->setFont(contact);
    RxLabel1->setStyleSheet(QStringLiteral("QLabel { color: #1B1D28; background: rgba(255,255,255,200); }"));
    RxLabel1->setText(QStringLiteral("Tarvel Oto Yedek Parça\nİvedik OSB 1453. Cadde No: 12 Yenimahalle / ANKARA\n"
                                     "Tel: (0312) 555 12 34  Faks: (0312) 555 12 35"));

    connect(Button1, &QPushButton::clicked, this, &Tgirisform::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &Tgirisform::Button2Click);

    // The three hooks are members so other windows can be substituted. Each default builds its
    // window on the stack and runs it modally; the update window gets the server's version number.
    GuncellemeAc = [this](int version) {
        Tdosyaindir window(this, version);
        window.bag = this->bagim;
        window.exec();
    };
    IstekFormuAc = [this](const QString &address) {
        Tformistekyeni form(this);
        form.setWindowTitle(QStringLiteral("Tarvel Otomotiv B2B İstek Formu"));
        form.Navigate(address);
        form.exec();
    };
    CariSecimAc = [this] {
        Tseccari window(this);
        window.bag = this->bagim;
        window.bilgim = this->Bilgim;
        window.SepetSayisiYaz();
        window.TusSonuclari();
        return window.exec() == QDialog::Accepted;
    };

    // FormCreate runs inside the constructor, so the server address and the saved name and
    // password are in place before the dialog is shown.
    FormCreate();
    adi->setFocus();
}

QString Tgirisform::settingsFile()
{
    return QDir(VeriKlasoruAl()).filePath(QStringLiteral("ayar.ini"));
}

void Tgirisform::FormCreate()
{
    const QString host = appconfig::value(appconfig::Key::SunucuAdresi);
    m_session.sunucuAdresi = host;
    // The web address is the host with the http scheme in front and a slash after it; Devamet
    // rebuilds both when the LAN address is chosen.
    m_session.webAdresi = QStringLiteral("http://") + host + u'/';
    idsi = BilgisayarIdAl();
    AyarOku();
}

void Tgirisform::AyarOku()
{
    if (!QFile::exists(settingsFile()))
        return;
    const QHash<QString, QString> values = readIni(settingsFile());
    // A missing hatırla key counts as checked; name and password are filled only while it is
    // checked.
    benihatirla->setChecked(iniBool(values.value(QStringLiteral("hatırla")), true));
    if (benihatirla->isChecked()) {
        adi->setText(values.value(QStringLiteral("isim")));
        sifre->setText(values.value(QStringLiteral("sifre")));
    }
}

void Tgirisform::AyarKaydet()
{
    // A password the user did not ask to remember is not kept on disk; the file is the user's
    // alone.
    QSaveFile file(settingsFile());
    // QSaveFile writes a temporary file and replaces ayar.ini only at commit, so a failed write
    // leaves the old file. If the file cannot be opened, nothing is saved and no error shows. The
    // name is always written, and hatırla is written as 1 or 0.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QTextStream out(&file);
    out.setEncoding(QStringConverter::Utf8);
    out << '[' << Section << "]\n"
        << "isim=" << adi->text() << '\n'
        << "sifre=" << (benihatirla->isChecked() ? sifre->text() : QString()) << '\n'
        << QStringLiteral("hatırla=") << (benihatirla->isChecked() ? '1' : '0') << '\n';
    out.flush();
    file.commit();
}

bool Tgirisform::eventFilter(QObject *watched, QEvent *event)
{
    // Enter or Return in the name or password box is consumed here, so it never reaches the
    // dialog's own handling; every other event goes on.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == adi)
                return adiKeyDown();
            if (watched == sifre)
                return sifreKeyDown();
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Tgirisform::keyPressEvent(QKeyEvent *event)
{
    // Escape would reject the dialog; leaving the login is only "Vazgeç" or the close box.
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}

bool Tgirisform::adiKeyDown()
{
    // A blank name beeps, warns and keeps the focus on the name; otherwise the password box takes
    // the focus. Both paths return true to consume the key.
    if (adi->text().trimmed().isEmpty()) {
        QApplication::beep();
        uihooks::showPlainMessage(QStringLiteral("Lütfen kullanıcı adını giriniz !"));
        adi->selectAll();
        adi->setFocus();
        return true;
    }
    sifre->selectAll();
    sifre->setFocus();
    return true;
}

bool Tgirisform::sifreKeyDown()
{
    // A non-blank password goes straight to Button1Click, so Enter logs in like the button.
    if (sifre->text().trimmed().isEmpty()) {
        QApplication::beep();
        uihooks::showPlainMessage(QStringLiteral("Lütfen kullanıcı şifresini giriniz !"));
        sifre->selectAll();
        sifre->setFocus();
        return true;
    }
    Button1Click();
    return true;
}

void Tgirisform::Button1Click()
{
    // Enter in the password box calls this directly and bypasses the button, so the disabled
    // button is checked here to stop a second login while one runs.
    if (!Button1->isEnabled())
        return;
    Button1->setText(QStringLiteral("Bağlanıyor..."));
    Button1->setEnabled(false);
    RxGIFAnimator1->show();
    // The worker writes the address into the shared string, and the completion reads it only after
    // the worker has finished. The button stays disabled until a refusal or an empty address
    // enables it again.
    auto i = std::make_shared<QString>();
    AsyncRun(this, [i] { *i = DisIpAl(); })->Await([this, i] {
        Button1->setText(QStringLiteral("Giriş!"));
        RxGIFAnimator1->hide();
        Devamet(*i);
    });
}

void Tgirisform::Button2Click()
{
    uihooks::exitProcess(0);
}

void Tgirisform::Devamet(const QString &i)
{
    // A blank address gets an error and re-enables the button; because DisIpAl retries until it
    // gets a body, this happens only when the body is blank.
    if (i.trimmed().isEmpty()) {
        MesajGoster(QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyiniz !"), mtHata, mbTamamSet, mbTamam);
        Button1->setEnabled(true);
        return;
    }
    // Inside the dealer's network the server is reached at its LAN address.
    if (i == appconfig::value(appconfig::Key::BayiDisIp)) {
        const QString lan = appconfig::value(appconfig::Key::BayiLanAdresi);
        m_session.sunucuAdresi = lan;
        m_session.webAdresi = QStringLiteral("http://") + lan + u'/';
    }
    Bilgim->SetDisip(i);
    bagim->setParam(datasnap::DataSnapConnection::HostName, m_session.sunucuAdresi);
    bagim->setParam(datasnap::DataSnapConnection::Port, appconfig::value(appconfig::Key::Port));

    RxGIFAnimator1->show();
    // The worker fills a record of its own; the session's record changes only here, on the
    // user-interface thread, once the worker has ended.
    auto record = std::make_shared<std::optional<TSonucBilgisi>>();
    BackgroundAction action;
    action.owner = this;
    action.connectFailure = ConnectFailure::Silent;
    action.work = [record, id = idsi](datasnap::DataSnapConnection &connection) {
        *record = GirisKontrol(connection, id);
    };
    // finish ignores its flag and goes by the record: a filled record is copied into the session
    // record before decide, and an empty one reaches decide as a failure.
    action.finish = [this, record](bool) {
        if (record->has_value())
            Bilgim->Kopyala(**record);
        decide(record->has_value());
    };
    StartBackgroundAction(*bagim, std::move(action));
}

std::optional<TSonucBilgisi> Tgirisform::GirisKontrol(datasnap::DataSnapConnection &connection, const QString &id)
{
    // Any failure of the call counts as no record: the login says the connection failed.
    std::optional<TSonucBilgisi> record;
    try {
        record = TServerMethods1Client(&connection).BuyukGetir(id);
    } catch (const std::exception &) {
        return std::nullopt;
    }
    if (!record)
        return std::nullopt;
    // The server's record is completed with this machine's name, user, internal address, id and
    // public address. DisIpAl asks the service again here, and exceptions from these calls are not
    // caught in this method.
    record->SetBilgiSayarAdi(BilgisayarAdiAl());
    record->SetBilgisayarKullanici(KullaniciAdiAl());
    record->SetIcip(IcIpAl());
    record->SetBILGISAYARID(BilgisayarIdAl());
    record->SetDisip(DisIpAl());
    return record;
}

void Tgirisform::refuse(const QString &text, MesajTipi kind)
{
    // Every refusal re-enables the login button and selects the name for retyping.
    MesajGoster(text, kind, mbTamamSet, mbTamam);
    Button1->setEnabled(true);
    adi->selectAll();
    adi->setFocus();
}

void Tgirisform::decide(bool dogrusonuc)
{
    RxGIFAnimator1->hide();
    // The checks run in order. No record refuses; a version other than this build's opens the
    // update window and carries on; an unknown machine opens the request form and ends the
    // process. After that, name and password must match the record exactly, case included.
    if (!dogrusonuc) {
        refuse(QStringLiteral("Bağlantı Kurulamadı !"), mtHata);
        return;
    }
    if (Bilgim->Version() != OwnVersion)
        GuncellemeAc(Bilgim->Version());
    if (!Bilgim->Varmi()) {
        IstekFormuAc(Tformistekyeni::requestAddress(m_session.webAdresi, BilgisayarIdAl()));
        uihooks::exitProcess(0);
        return;
    }
    if (adi->text() == Bilgim->ADI() && sifre->text() == Bilgim->SIFRE()) {
        // The settings are saved once name and password match, before the active flag is checked;
        // a record whose AKTIF is not 1 falls through to the same refusal as a wrong password.
        AyarKaydet();
        if (Bilgim->AKTIF() == 1) {
            const int type = Bilgim->MusteriTipi();
            // Types 1 and 2 must pick a customer before the login is accepted; cancelling that
            // choice ends the process.
            if ((type == 1 || type == 2) && !CariSecimAc()) {
                uihooks::exitProcess(0);
                return;
            }
            accept();
            return;
        }
    }
    refuse(QStringLiteral("Kullanıcı Adı ve Şifre Hatalı Lütfen Tekrar Deneyiniz !"), mtUyari);
}
