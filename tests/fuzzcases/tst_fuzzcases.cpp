#include "fuzz/entries.h"

#include <QDir>
#include <QTest>

// Each file under tests/fuzzcases/<target>/ is an input that once crashed, hung or upset a
// sanitizer in that fuzz target (table/second-pass-long-keys: columns before "table" with long
// keys, which made the decoder's second pass write past simdjson's string buffer). Replayed
// through the target's own entry, it must end in a result or in our own error and nothing else.
class TestFuzzCases : public QObject
{
    Q_OBJECT

private slots:
    void keptInputs_data();
    void keptInputs();
};

void TestFuzzCases::keptInputs_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QByteArray>("input");
    const QDir top(QStringLiteral(FUZZCASES_DIR));
    for (const QString &target : top.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        for (const QFileInfo &file : QDir(top.filePath(target)).entryInfoList(QDir::Files, QDir::Name)) {
            QFile f(file.filePath());
            QVERIFY(f.open(QIODevice::ReadOnly));
            QTest::addRow("%s/%s", qPrintable(target), qPrintable(file.fileName())) << target << f.readAll();
        }
}

void TestFuzzCases::keptInputs()
{
    QFETCH(QString, target);
    QFETCH(QByteArray, input);
    try {
        if (target == u"table")
            fuzzentry::table(input);
        else if (target == u"record")
            fuzzentry::record(input);
        else if (target == u"result")
            fuzzentry::result(input);
        else if (target == u"request")
            fuzzentry::request(input);
        else
            QFAIL("no such fuzz target");
    } catch (const std::exception &e) {
        QFAIL(qPrintable(QStringLiteral("not our error: ") + QString::fromUtf8(e.what())));
    }
    // The tables kept are malformed: the decoder itself says so.
    if (target == u"table")
        QVERIFY_THROWS_EXCEPTION(datasnap::DataSnapError, datasnap::decodeTable(input));
}

QTEST_GUILESS_MAIN(TestFuzzCases)
#include "tst_fuzzcases.moc"
