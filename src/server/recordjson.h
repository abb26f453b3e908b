#pragma once

// The generic codec behind the records' toJson/fromJson. A record lists its fields once, in
// wire order, as (JSON member, pointer to member); the templates below walk that table, and the
// non-template parts (the JSON writer and the member readers) live in recordjson.cpp so that
// RapidJSON stays out of every header.

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <memory>
#include <optional>
#include <span>
#include <variant>

namespace recordjson {

/// One field of record T: its JSON member name (with the leading "F") and where it lives.
template <class T> struct Field
{
    const char *name;
    std::variant<QString T::*, qint32 T::*, double T::*, bool T::*> member;
};

/// Streams marshalled objects as compact UTF-8 JSON. Object ids count up from 1 over the
/// lifetime of one writer, which is one marshal call.
class Writer
{
public:
    Writer();
    ~Writer();
    Writer(const Writer &) = delete;
    Writer &operator=(const Writer &) = delete;

    /// Opens {"type":typeName,"id":N,"fields":{ with the next id.
    void beginRecord(const char *typeName);
    /// Closes the fields object and the record object.
    void endRecord();

    /// Writes one member of the open fields object.
    void value(const char *name, const QString &value);
    void value(const char *name, qint32 value);
    /// Non-finite numbers have no JSON form; they are written as null, which a reader skips.
    void value(const char *name, double value);
    void value(const char *name, bool value);

    /// Opens a member holding an array of records; write them with beginRecord/endRecord.
    void beginList(const char *name);
    void endList();

    /// The text written so far; call once, after the outermost record is closed.
    QByteArray take();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

/// Parses JSON text into one value of any kind (null included). Malformed text throws
/// datasnap::DataSnapError naming the record that was expected.
QJsonValue parse(QByteArrayView json, const char *typeName);

/// Checks that value is a marshalled object of typeName and gives its "fields" object; gives
/// nothing for JSON null. Anything else throws datasnap::DataSnapError.
std::optional<QJsonObject> openRecord(const QJsonValue &value, const char *typeName);

/// Reads member name of fields into target. A missing or null member leaves target as it is;
/// a member of the wrong kind throws datasnap::DataSnapError.
void read(const QJsonObject &fields, const char *typeName, const char *name, QString &target);
void read(const QJsonObject &fields, const char *typeName, const char *name, qint32 &target);
void read(const QJsonObject &fields, const char *typeName, const char *name, double &target);
void read(const QJsonObject &fields, const char *typeName, const char *name, bool &target);

/// The array held by member name of fields; empty when missing or null. Throws
/// datasnap::DataSnapError when the member is not an array.
QJsonArray readList(const QJsonObject &fields, const char *typeName, const char *name);

/// Writes record (with the next id of out) and its fields in table order.
template <class T> void write(Writer &out, const T &record, std::span<const Field<T>> fields)
{
    out.beginRecord(T::TypeName);
    for (const Field<T> &field : fields)
        std::visit([&](auto member) { out.value(field.name, record.*member); }, field.member);
    out.endRecord();
}

/// The marshalled form of a record on its own (id 1).
template <class T> QByteArray encode(const T &record, std::span<const Field<T>> fields)
{
    Writer out;
    write(out, record, fields);
    return out.take();
}

/// Reads a record from its marshalled form: defaults for what is missing; nothing for null.
template <class T> std::optional<T> decode(const QJsonValue &value, std::span<const Field<T>> fields)
{
    const std::optional<QJsonObject> members = openRecord(value, T::TypeName);
    if (!members)
        return std::nullopt;
    T record;
    for (const Field<T> &field : fields)
        std::visit([&](auto member) { read(*members, T::TypeName, field.name, record.*member); }, field.member);
    return record;
}

} // namespace recordjson
