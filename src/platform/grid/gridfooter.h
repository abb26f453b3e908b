#pragma once

#include "gridcolumn.h"
#include "summaries.h"

#include <QWidget>

namespace grid {

class GridColumnsModel;
class GridFilterProxy;
class GridView;
struct GridStyle;

/// The footer row under a grid's columns. Each summary stands under its column, moving and
/// scrolling with it. Values are computed over the filtered rows from raw values, in one pass,
/// and only when they are read or painted after the rows changed.
class GridFooter final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GridFooter)

public:
    GridFooter(const GridColumnsModel &columns, const GridFilterProxy &proxy, GridView &view, const GridStyle &style,
               QWidget *parent = nullptr);
    ~GridFooter() override;

    void setSummaries(const QList<GridSummary> &summaries);
    const QList<GridSummary> &summaries() const { return m_summaries; }
    /// The values, one per summary (computed now if the rows changed).
    QList<SummaryValue> values() const;
    /// The text shown under a column (several summaries joined by a blank); empty when none.
    QString text(const QString &columnId) const;
    /// The rows changed: recompute before the next read or paint.
    void invalidate();
    /// Where the footer draws the summaries of a column, in footer coordinates (empty when the
    /// column has none or is hidden). A right-aligned value wider than its column takes the
    /// empty footer room to its left, up to the next summary, before it is shrunk or cut.
    QRect boxOf(const QString &columnId) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Box
    {
        int column;
        QString columnId;
        Qt::Alignment alignment;
        QRect rect;
    };
    /// The boxes of the shown summaries, one per column, widened as `boxOf` says.
    QList<Box> boxes() const;

    const GridColumnsModel &m_columns;
    const GridFilterProxy &m_proxy;
    GridView &m_view;
    const GridStyle &m_style;
    QList<GridSummary> m_summaries;
    mutable QList<SummaryValue> m_values;
    mutable bool m_dirty = true;
};

} // namespace grid
