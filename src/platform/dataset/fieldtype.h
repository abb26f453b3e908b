#pragma once

#include <QString>

namespace dataset {

/// The kinds of column a client data set holds. Float, Currency and Bcd are all 64-bit
/// floating point in memory; they differ in how the server declared them, and only Float
/// fields get the amount display format.
enum class FieldType {
    String,
    Memo,
    Integer,
    LargeInt,
    Boolean,
    Float,
    Currency,
    Bcd,
    Date,
    Time,
    DateTime,
    Blob,
};

/// The definition of one column: its name, kind and, for texts, the declared size.
struct FieldDef
{
    QString name;
    FieldType type = FieldType::String;
    int size = 0;
};

/// True for the kinds shown as numbers (right-aligned, summed in footers).
constexpr bool isNumeric(FieldType type)
{
    switch (type) {
    case FieldType::Integer:
    case FieldType::LargeInt:
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::Bcd:
        return true;
    default:
        return false;
    }
}

} // namespace dataset
