#pragma once

#include <QColor>
#include <QRectF>
#include <QString>

class QPainter;

// Drawn spare parts: the illustrations of stock pictures and advertisements.
namespace assets {

enum class PartKind { BrakeDisc, BrakePad, OilFilter, Bulb, Bearing, SparkPlug, WiperBlade, RibbedBelt };
inline constexpr int PartKindCount = 8;

/// The part a description names ("ÖN DİSK BALATA" is a pad, "YAĞ FİLTRESİ" a filter, in any
/// letter case and with or without Turkish letters); when it names none, the kind chosen by `seed`.
PartKind partKindFor(const QString &description, quint32 seed);

/// Draws the part centred in `box`, as large as fits. `accent` colours painted bodies (a filter's
/// can, a bulb's cap); `label` is printed where the part carries one (the filter's band).
void drawPart(QPainter &painter, PartKind kind, const QRectF &box, const QColor &accent, const QString &label = {});

} // namespace assets
