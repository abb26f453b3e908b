// The customer's account documents against the dealer server on loopback, for the demo customer.
//
// Statement: a customer with many statement rows (--rows, default 20,000). The running balance
// is computed on the fetch's worker; measured per run:
// - the balance pass over the loaded rows (running balance and marker written into each row);
// - the baseline: a plain loop that only sums debit − credit over the same rows;
// - the longest stall of a 5 ms timer on the user-interface thread while the tab fetches, computes
//   and shows the rows.
// Invoice: one invoice of many lines (--lines, default 500); measured per run:
// - the invoice window opened up to its first paint (the two calls, the load, the best fit of
//   63 columns, the labels and totals);
// - the baseline: the same two calls (answer and decode) on a connection of its own.
//
//   account_documents [--rows 20000] [--lines 500] [--runs 5]

#include "account/ayrintifaturau.h"
#include "account/cariekstrepage.h"
#include "dealer/server/dealerserver.h"
#include "dealer/server/schema.h"
#include "dealer/server/seed.h"
#include "platform/dataset/clientdataset.h"
#include "platform/datasnap/dsconnection.h"
#include "server/proxim.h"
#include "shared/clientsession.h"
#include "stats.h"
#include "uibench.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

using bench::argument;
using bench::median;

namespace {

double msSince(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

// Adds `rows` statement rows to customer 1 and one invoice of `lines` lines; returns the
// invoice's number.
int addDocuments(const QString &file, int rows, int lines)
{
    int invoice = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench"));
        db.setDatabaseName(file);
        db.open();
        db.transaction();
        QSqlQuery doc(db);
        doc.prepare(QStringLiteral("INSERT INTO documents (carino, tarih, turadi, evrak, borc, alacak) VALUES"
                                   " (1, ?, ?, ?, ?, ?)"));
        const QDate first = QDate::currentDate().addDays(-rows / 10);
        for (int i = 0; i < rows; ++i) {
            const bool collection = i % 3 == 2;
            doc.addBindValue(first.addDays(i / 10).toString(Qt::ISODate));
            doc.addBindValue(collection ? QStringLiteral("Tahsilat") : QStringLiteral("Satış Faturası"));
            doc.addBindValue(QStringLiteral("B%1").arg(i));
            doc.addBindValue(collection ? 0.0 : 100.0 + i % 997 * 1.37);
            doc.addBindValue(collection ? 180.0 + i % 89 * 2.11 : 0.0);
            doc.exec();
        }
        doc.addBindValue(QDate::currentDate().toString(Qt::ISODate));
        doc.addBindValue(QStringLiteral("Satış Faturası"));
        doc.addBindValue(QStringLiteral("BUYUK1"));
        doc.addBindValue(0.0);
        doc.addBindValue(0.0);
        doc.exec();
        invoice = doc.lastInsertId().toInt();
        QSqlQuery line(db);
        line.prepare(QStringLiteral("INSERT INTO invoice_lines (idno, stokno, miktar, birimfiyat, ind1, ind2, kdv,"
                                    " irsaliyeno) VALUES (?, ?, ?, 12.5, 10, 5, 20, 'IRS1')"));
        for (int i = 0; i < lines; ++i) {
            line.addBindValue(invoice);
            line.addBindValue(1 + i % 1000);
            line.addBindValue(1 + i % 7);
            line.exec();
        }
        db.commit();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    return invoice;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    const int rows = argument(args, QStringLiteral("--rows"), 20000);
    const int lines = argument(args, QStringLiteral("--lines"), 500);
    const int runs = argument(args, QStringLiteral("--runs"), 5);
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    bench::printMessages();
    uihooks::setErrorReportHandler([](const QString &text) { std::fprintf(stderr, "error: %s\n", qPrintable(text)); });

    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("dealer.sqlite"));
    dealer::createDatabase(db);
    dealer::SeedOptions options;
    options.stockItems = 2000;
    dealer::seedDatabase(db, options);
    const int invoice = addDocuments(db, rows, lines);
    dealer::DealerServer server(db);
    server.bind(QStringLiteral("127.0.0.1"), 0);
    server.start();

    ClientSession session;
    session.bagc.setParam(datasnap::DataSnapConnection::HostName, QStringLiteral("127.0.0.1"));
    session.bagc.setParam(datasnap::DataSnapConnection::Port, QString::number(server.port()));
    session.bagc.Open();
    session.sbilgi = *TServerMethods1Client(&session.bagc).BuyukGetir(QStringLiteral("DEMO-MUSTERI"));
    session.bagc.Close();

    // ---- Statement
    StatementPage page(session);
    page.resize(1350, 700);
    page.show();
    std::vector<double> passMs, sumMs, stallMs, tabMs;
    int statementRows = 0;
    for (int run = 0; run < runs; ++run) {
        bench::StallProbe probe;
        QElapsedTimer t;
        probe.start();
        t.start();
        page.pageShown();
        while (page.isFetching())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        QCoreApplication::processEvents();
        tabMs.push_back(msSince(t));
        stallMs.push_back(probe.worstMs());

        dataset::ClientDataSet copy;
        copy.LoadTable(dataset::Table(page.findChild<dataset::ClientDataSet *>(QStringLiteral("EKSTRE"))->table()));
        statementRows = copy.RecordCount();
        QElapsedTimer s;
        s.start();
        double sum = 0;
        const dataset::Field debit = copy.FieldByName(QStringLiteral("BORC"));
        const dataset::Field credit = copy.FieldByName(QStringLiteral("ALACAK"));
        for (copy.First(); !copy.Eof(); copy.Next())
            sum += debit.AsFloat() - credit.AsFloat();
        sumMs.push_back(msSince(s));
        QElapsedTimer p;
        p.start();
        StatementPage::EkstreBakiyeHesapla(copy);
        passMs.push_back(msSince(p));
        if (sum == 0.123)
            std::puts(""); // keeps the loop
    }

    // ---- Invoice
    std::vector<double> windowMs, callsMs;
    int invoiceLines = 0;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer c;
        c.start();
        const std::unique_ptr<datasnap::DataSnapConnection> own = session.bagc.Clone(); // the same session
        own->Open();
        TServerMethods1Client proxy(own.get());
        invoiceLines = proxy.FaturaGetir(1, invoice).rowCount();
        proxy.FaturaAltGetir(invoice);
        own->Close();
        callsMs.push_back(msSince(c));

        QElapsedTimer w;
        double shownAfter = 0;
        QTimer::singleShot(0, [&] {
            QWidget *window = QApplication::activeModalWidget();
            if (!window)
                return;
            QCoreApplication::processEvents(); // the first paint
            shownAfter = msSince(w);
            window->close();
        });
        w.start();
        Tayrinti_fatura::show(nullptr, session.bagc, 1, invoice);
        windowMs.push_back(shownAfter);
    }

    const double pass = median(passMs), sum = median(sumMs), window = median(windowMs), calls = median(callsMs);
    std::printf("statement of %d rows, invoice of %d lines, %d runs (medians; stall: worst)\n", statementRows,
                invoiceLines, runs);
    std::printf("%-44s %9.2f ms\n", "statement: balance pass", pass);
    std::printf("%-44s %9.2f ms\n", "statement: plain sum loop (baseline)", sum);
    std::printf("%-44s %9.2f   (goal <= 2)\n", "balance pass / plain sum", pass / sum);
    std::printf("%-44s %9.1f ms\n", "statement tab: show to rows shown", median(tabMs));
    std::printf("%-44s %9.1f ms (goal <= 50)\n", "UI stall while the tab fetches",
                *std::max_element(stallMs.begin(), stallMs.end()));
    std::printf("%-44s %9.1f ms\n", "invoice window to first paint", window);
    std::printf("%-44s %9.1f ms\n", "the two calls alone (baseline)", calls);
    std::printf("%-44s %9.2f   (goal < 3)\n", "invoice window / two calls", window / calls);
    server.stop();
    return 0;
}
