#include "gridcolumn.h"

namespace grid {

QString GridColumn::headerText() const
{
    return captionShown ? caption : QString();
}

const IconItem *GridColumn::iconFor(const QVariant &value) const
{
    if (value.isValid()) {
        for (const IconItem &item : icons) {
            // Numbers compare by value whatever their type (an Integer field against 1, a Float
            // against 1.0); texts compare as texts.
            const bool numeric = value.canConvert<double>() && item.value.canConvert<double>() &&
                                 value.typeId() != QMetaType::QString && item.value.typeId() != QMetaType::QString;
            if (numeric ? value.toDouble() == item.value.toDouble() : value.toString() == item.value.toString())
                return &item;
        }
    }
    if (fallbackIcon >= 0 && fallbackIcon < icons.size())
        return &icons.at(fallbackIcon);
    return nullptr;
}

} // namespace grid
