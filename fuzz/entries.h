#pragma once

// What each fuzz target does with one input: it hands the bytes to a decoder the way the
// program does and uses what comes out. A clean rejection is our own error type and is caught
// here; any other exception leaves the function, and a crash or a sanitizer report stops the
// program. The fuzz targets (fuzz/*.cpp) and the test that replays the inputs they found
// (tests/fuzzcases/) share these functions.

#include "dealer/server/request.h"
#include "platform/datasnap/datasnaperror.h"
#include "platform/datasnap/restcall.h"
#include "platform/datasnap/tablecodec.h"
#include "server/baglantiu.h"
#include "server/mobilstokunit.h"
#include "server/recordjson.h"

#include <QByteArrayView>
#include <algorithm>
#include <string>
#include <vector>

namespace fuzzentry {

/// The table decoder, then every cell of the first rows as the grid reads and shows it.
inline void table(QByteArrayView input)
{
    try {
        const dataset::Table t = datasnap::decodeTable(input);
        for (int c = 0; c < t.columnCount(); ++c)
            for (int r = 0; r < std::min(t.rowCount(), 64); ++r) {
                (void)t.value(r, c);
                (void)t.displayText(r, c);
            }
    } catch (const datasnap::DataSnapError &) {
    }
}

/// The JSON text of a record, read as each record the client and the server exchange.
inline void record(QByteArrayView input)
{
    QJsonValue value;
    try {
        value = recordjson::parse(input, TSonucBilgisi::TypeName);
    } catch (const datasnap::DataSnapError &) {
        return;
    }
    const auto each = [&](auto read) {
        try {
            (void)read(value);
        } catch (const datasnap::DataSnapError &) {
        }
    };
    each([](const QJsonValue &v) { return TSonucBilgisi::fromJson(v); });
    each([](const QJsonValue &v) { return TSiparisDipAyrinti::fromJson(v); });
    each([](const QJsonValue &v) { return TTusSonuclari::fromJson(v); });
    each([](const QJsonValue &v) { return TMobilCariBilgisi::fromJson(v); });
    each([](const QJsonValue &v) { return TAcilisEkran::fromJson(v); });
    each([](const QJsonValue &v) { return TAcilisEkranlariki::fromJson(v); });
    each([](const QJsonValue &v) { return TMobilStok::fromJson(v); });
    each([](const QJsonValue &v) { return TMobilSepet::fromJson(v); });
}

/// The body of a server answer: as an error answer, and as a success answer read the ways the
/// proxy reads its calls' outputs (one kind of value after another until the values run out,
/// a stream's size and bytes, a table or a record followed by a number).
inline void result(QByteArrayView input)
{
    const std::string body(input.data(), static_cast<std::size_t>(input.size()));
    (void)datasnap::errorAnswerText(500, body);

    enum Read { String, Int, Int64, Double, Bool, Json, Table, Bytes };
    static const std::vector<std::vector<Read>> plans = {
        {String}, {Int}, {Int64}, {Double}, {Bool}, {Json}, {Table}, {Bytes}, {Int64, Bytes}, {Table, Int}, {Json, Int},
    };
    for (const std::vector<Read> &plan : plans) {
        try {
            datasnap::ResultReader reader(body);
            for (std::size_t i = 0;; ++i) {
                switch (plan[i % plan.size()]) {
                case String:
                    (void)reader.readString();
                    break;
                case Int:
                    (void)reader.readInt();
                    break;
                case Int64:
                    (void)reader.readInt64();
                    break;
                case Double:
                    (void)reader.readDouble();
                    break;
                case Bool:
                    (void)reader.readBool();
                    break;
                case Json:
                    (void)reader.readJson();
                    break;
                case Table:
                    (void)reader.readTable();
                    break;
                case Bytes:
                    (void)reader.readBytes();
                    break;
                }
            }
        } catch (const datasnap::DataSnapError &) {
        }
    }
}

/// A request to the dealer server, written as its request line and body: "VERB target", a line
/// break, then the body (no line break: a GET of the whole input). Read into a method call, then
/// each input read as every kind a method asks for.
inline void request(QByteArrayView input)
{
    const std::string text(input.data(), static_cast<std::size_t>(input.size()));
    std::string verb = "GET", target = text, body;
    if (const std::size_t lineEnd = text.find('\n'); lineEnd != std::string::npos) {
        const std::string line = text.substr(0, lineEnd);
        body = text.substr(lineEnd + 1);
        const std::size_t blank = line.find(' ');
        verb = line.substr(0, blank);
        target = blank == std::string::npos ? std::string() : line.substr(blank + 1);
    }
    try {
        const dealer::DataSnapRequest r = dealer::readDataSnapRequest(target, verb, body);
        const auto each = [](auto read) {
            try {
                (void)read();
            } catch (const dealer::CallError &) {
            }
        };
        for (int i = 0; i < r.call.inputCount(); ++i) {
            each([&] { return r.call.text(i); });
            each([&] { return r.call.integer(i); });
            each([&] { return r.call.number(i); });
            each([&] { return r.call.boolean(i); });
            each([&] { return r.call.session(i); });
        }
    } catch (const dealer::CallError &) {
    }
}

} // namespace fuzzentry
