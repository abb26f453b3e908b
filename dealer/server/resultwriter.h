#pragma once

#include "platform/dataset/table.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <string>

namespace dealer {

/// Writes the answer of one call, {"result":[outs..., return]}, value by value in declaration
/// order, streaming with RapidJSON.
class ResultWriter
{
public:
    ResultWriter();
    ~ResultWriter();
    ResultWriter(const ResultWriter &) = delete;
    ResultWriter &operator=(const ResultWriter &) = delete;

    void text(const QString &value);
    void integer(qint64 value);
    void number(double value);
    void boolean(bool value);
    void null();
    /// A value that is already JSON text (a marshalled record).
    void rawJson(const QByteArray &json);
    /// A table in DataSnap's column-major form.
    void table(const dataset::Table &table);
    /// A stream with its announced size before it: [size, [bytes...]] — written as the out
    /// size parameter followed by the stream result.
    void streamWithSize(const QByteArray &bytes);

    /// The finished answer.
    std::string finish();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace dealer
