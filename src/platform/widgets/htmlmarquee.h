#pragma once

#include "marquee.h"
#include "marqueehtml.h"

#include <QStringList>

namespace widgets {

/// The scrolling text line: items written in a small HTML (see parseMarqueeHtml) scroll one
/// after another, separated by the item spacing. The widget's font is the base font of the
/// HTML. Without items it shows nothing and its timer does not run.
class HtmlMarquee final : public Marquee
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HtmlMarquee)

public:
    explicit HtmlMarquee(QWidget *parent = nullptr);

    /// Appends an item; the line starts again from the right edge.
    void addItem(const QString &html);
    /// Removes every item.
    void clearItems();
    /// Number of items.
    int itemCount() const { return int(m_items.size()); }
    /// The styled runs of an item as they are drawn.
    QList<MarqueeRun> itemRuns(int index) const;

    /// Blank pixels between two items (default 5).
    void setItemSpacing(int pixels);
    int itemSpacing() const { return m_spacing; }

    int contentWidth() const override;

protected:
    void paintContent(QPainter &painter, qreal x) override;
    void changeEvent(QEvent *event) override;

private:
    struct LaidOutRun
    {
        MarqueeRun run;
        qreal width;
    };
    struct Item
    {
        QString html;
        QList<LaidOutRun> runs;
        qreal width = 0;
    };

    void layOut(Item &item) const;

    QList<Item> m_items;
    int m_spacing = 5;
};

} // namespace widgets
