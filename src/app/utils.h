#pragma once

#include "platform/machine/machineinfo.h"

#include <QString>
#include <initializer_list>

namespace dataset {
class ClientDataSet;
}

/// Message box kinds.
enum MesajTipi { mtUyari = 0, mtHata = 1, mtBilgi = 2, mtSoru = 3 };

/// Button identifiers; a button set is a bit set over them (bit n = identifier n).
enum MesajButonu {
    mbEvet = 0,
    mbHayir = 1,
    mbTamam = 2,
    mbVazgec = 3,
    mbIptal = 4,
    mbTekrar = 5,
    mbAtla = 6,
    mbTumu = 7,
    mbTumuneHayir = 8,
    mbTumuneEvet = 9,
    mbYardim = 10,
};

constexpr int butonlar(std::initializer_list<MesajButonu> ids)
{
    int set = 0;
    for (const MesajButonu id : ids)
        set |= 1 << id;
    return set;
}

/// {OK}, the set of every warning, error and information box.
constexpr int mbTamamSet = 1 << mbTamam;
/// {yes, no}, the set of every question.
constexpr int mbEvetHayirSet = (1 << mbEvet) | (1 << mbHayir);

/// Result codes callers test.
constexpr int mrTamam = 1;
constexpr int mrEvet = 6;
constexpr int mrHayir = 7;

/// Shows the Turkish message box: caption by kind ("Uyarı", "Hata", "Bilgi", "Soru"), the
/// buttons of the set with their Turkish captions, the default button focused so that Enter
/// presses it. Returns the result code of the button that closed it ("Evet" 6, "Hayır" 7).
int MesajGoster(const QString &text, int kind, int buttons, int defaultButton);

/// Gives every field of exactly the floating-point type (not currency, not BCD) the amount
/// format "#,###,##0.00"; other fields keep theirs.
void SayiFormatla(dataset::ClientDataSet &dataSet);

/// True when a cart line is marked for ordering (`SEC` = 1). Leaves the cursor on the first
/// marked line, or past the last line when none is marked.
bool SeciliVarMi(dataset::ClientDataSet &cart);

/// Rounds to two decimals the way the amounts are shown: formatted with "#,###,##.00" in the
/// user's regional settings, thousands separators removed, read back (halves away from zero).
double Yuvarla(double value);

/// Host name or address of the dealer's server, chosen by the login (empty at start).
QString SunucuAdresi();
void SetSunucuAdresi(const QString &address);

/// Base address of the dealer's web forms, ending in "/" (empty at start).
QString WebAdresi();
void SetWebAdresi(const QString &address);
