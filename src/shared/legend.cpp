#include "legend.h"

#include "pictures.h"

#include <QHBoxLayout>
#include <QLabel>
#include <utility>

QWidget *stockStatusLegend(QWidget *parent)
{
    auto *strip = new QWidget(parent);
    strip->setObjectName(QStringLiteral("legend"));
    strip->setFixedHeight(27);
    // On a narrow window the strip is cut at the right rather than widening the window.
    strip->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPixelSize(11);
    f.setBold(true);
    strip->setFont(f);
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(2);
    row->addWidget(new QLabel(QStringLiteral("Durum Açıklaması:    "), strip));
    // Picture and label pairs in the legend's own order.
    const std::pair<int, const char *> pairs[] = {{1, " Stok mevcut  "},      {2, " Telefon Açınız  "}, {3, " Yolda  "},
                                                  {5, " Tedarik Sürecinde "}, {4, " Özel Sipariş  "},   {0, " Yok  "}};
    for (const auto &[code, text] : pairs) {
        auto *icon = new QLabel(strip);
        icon->setPixmap(pictures::stockStatus(code).scaled(20, 20, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        row->addWidget(icon);
        row->addWidget(new QLabel(QString::fromUtf8(text), strip));
    }
    row->addStretch(1);
    return strip;
}
