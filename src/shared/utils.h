#pragma once

#include "platform/machine/machineinfo.h"

#include <QString>
#include <initializer_list>

namespace dataset {
class ClientDataSet;
}

/// Message box kinds; the kind gives the box its caption.
enum class MesajTipi { Uyari = 0, Hata = 1, Bilgi = 2, Soru = 3 };
inline constexpr MesajTipi mtUyari = MesajTipi::Uyari;
inline constexpr MesajTipi mtHata = MesajTipi::Hata;
inline constexpr MesajTipi mtBilgi = MesajTipi::Bilgi;
inline constexpr MesajTipi mtSoru = MesajTipi::Soru;

/// The buttons a message box can show.
enum class MesajButonu {
    Evet = 0,
    Hayir = 1,
    Tamam = 2,
    Vazgec = 3,
    Iptal = 4,
    Tekrar = 5,
    Atla = 6,
    Tumu = 7,
    TumuneHayir = 8,
    TumuneEvet = 9,
    Yardim = 10,
};
inline constexpr MesajButonu mbEvet = MesajButonu::Evet;
inline constexpr MesajButonu mbHayir = MesajButonu::Hayir;
inline constexpr MesajButonu mbTamam = MesajButonu::Tamam;
inline constexpr MesajButonu mbVazgec = MesajButonu::Vazgec;
inline constexpr MesajButonu mbIptal = MesajButonu::Iptal;
inline constexpr MesajButonu mbTekrar = MesajButonu::Tekrar;
inline constexpr MesajButonu mbAtla = MesajButonu::Atla;
inline constexpr MesajButonu mbTumu = MesajButonu::Tumu;
inline constexpr MesajButonu mbTumuneHayir = MesajButonu::TumuneHayir;
inline constexpr MesajButonu mbTumuneEvet = MesajButonu::TumuneEvet;
inline constexpr MesajButonu mbYardim = MesajButonu::Yardim;

/// A set of buttons: bit n stands for the button with identifier n (the form the message
/// seam carries).
class MesajButonlari
{
public:
    constexpr MesajButonlari(std::initializer_list<MesajButonu> ids)
    {
        for (const MesajButonu id : ids)
            m_bits |= 1 << int(id);
    }
    constexpr bool contains(MesajButonu id) const { return m_bits & (1 << int(id)); }
    constexpr explicit operator int() const { return m_bits; }

private:
    int m_bits = 0;
};

/// {OK}, the set of every warning, error and information box.
inline constexpr MesajButonlari mbTamamSet{mbTamam};
/// {yes, no}, the set of every question.
inline constexpr MesajButonlari mbEvetHayirSet{mbEvet, mbHayir};

/// Result codes callers test.
constexpr int mrTamam = 1;
constexpr int mrEvet = 6;
constexpr int mrHayir = 7;

/// Shows the Turkish message box: caption by kind ("Uyarı", "Hata", "Bilgi", "Soru"), the
/// buttons of the set with their Turkish captions, the default button focused so that Enter
/// presses it. Returns the result code of the button that closed it ("Evet" 6, "Hayır" 7).
int MesajGoster(const QString &text, MesajTipi kind, MesajButonlari buttons, MesajButonu defaultButton);

/// Gives every field of exactly the floating-point type (not currency, not BCD) the amount
/// format "#,###,##0.00"; other fields keep theirs.
void SayiFormatla(dataset::ClientDataSet &dataSet);

/// True when a cart line is marked for ordering (`SEC` = 1). Leaves the cursor on the first
/// marked line, or past the last line when none is marked.
bool SeciliVarMi(dataset::ClientDataSet &cart);

/// Rounds to two decimals the way the amounts are shown: formatted with "#,###,##.00" in the
/// user's regional settings, thousands separators removed, read back (halves away from zero).
double Yuvarla(double value);
