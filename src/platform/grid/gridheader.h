#pragma once

#include <QHeaderView>
#include <functional>

namespace grid {

struct GridStyle;

/// The column header of a grid: the style's colours and bold font, word-wrapped centred
/// captions, the sort arrow and a filter button at the right of each filterable column (lit
/// while the column is filtered). A click on the filter button reports `filterButtonClicked`
/// instead of sorting.
class GridHeader final : public QHeaderView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GridHeader)

public:
    /// Whether a column shows a filter button, and whether its filter is on.
    struct FilterState
    {
        bool button = false;
        bool active = false;
    };

    GridHeader(const GridStyle &style, QWidget *parent = nullptr);
    ~GridHeader() override;

    /// Tells the header which columns have a filter button and which are filtered.
    void setFilterState(std::function<FilterState(int logicalIndex)> state);
    /// The filter button of a column, in header coordinates; empty without a button.
    QRect filterButtonRect(int logicalIndex) const;

    QSize sizeHint() const override;

signals:
    void filterButtonClicked(int logicalIndex);

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    QSize sectionSizeFromContents(int logicalIndex) const override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QRect buttonRect(const QRect &section) const;

    const GridStyle &m_style;
    std::function<FilterState(int)> m_filterState;
    bool m_swallowRelease = false;
};

/// The row indicator: a narrow strip left of the rows in the indicator colour.
class IndicatorHeader final : public QHeaderView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(IndicatorHeader)

public:
    IndicatorHeader(const GridStyle &style, QWidget *parent = nullptr);
    ~IndicatorHeader() override;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const GridStyle &m_style;
};

} // namespace grid
