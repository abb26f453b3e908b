/*
 * Appends 8-, 16- and 32-bit integers and doubles to a byte array in little-endian order, and
 * overwrites 16- or 32-bit values at a given offset. The patch functions write in place, so the
 * offset plus the value's width must already lie inside the array.
 */
#pragma once

#include <QByteArray>
#include <QtEndian>

// Little-endian appends and patches for the binary Excel and compound-file writers.
namespace xls::le {

inline void put8(QByteArray &out, quint8 v)
{
    out.append(char(v));
}

inline void put16(QByteArray &out, quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

inline void put32(QByteArray &out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

inline void putDouble(QByteArray &out, double v)
{
    char b[8];
    qToLittleEndian(v, b);
    out.append(b, 8);
}

inline void patch16(QByteArray &out, qsizetype at, quint16 v)
{
    qToLittleEndian(v, out.data() + at);
}

inline void patch32(QByteArray &out, qsizetype at, quint32 v)
{
    qToLittleEndian(v, out.data() + at);
}

} // namespace xls::le
