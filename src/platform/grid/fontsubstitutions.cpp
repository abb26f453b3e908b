#include "fontsubstitutions.h"

#include <QFont>
#include <QStringList>

namespace grid {

void installFontSubstitutions()
{
    // Liberation fonts have the metrics of Arial and Courier New; Tahoma and MS Sans Serif are
    // closest to DejaVu Sans.
    const QString dejaVu = QStringLiteral("DejaVu Sans");
    const QString liberation = QStringLiteral("Liberation Sans");
    QFont::insertSubstitutions(QStringLiteral("Tahoma"), {dejaVu, liberation});
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), {dejaVu, liberation});
    QFont::insertSubstitutions(QStringLiteral("Arial"), {liberation, dejaVu});
    QFont::insertSubstitutions(QStringLiteral("Courier New"),
                               {QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")});
}

} // namespace grid
