#pragma once

class QWidget;

/// The strip that explains the stock status icons, 27 px high: "Durum Açıklaması:" followed by
/// each icon with its words ("Stok mevcut", "Telefon Açınız", "Yolda", "Tedarik Sürecinde",
/// "Özel Sipariş", "Yok"). The main window shows it under its pages, the balance window under
/// its grid. Named "legend".
QWidget *stockStatusLegend(QWidget *parent);
