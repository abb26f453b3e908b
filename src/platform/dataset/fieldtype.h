#pragma once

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

} // namespace dataset
