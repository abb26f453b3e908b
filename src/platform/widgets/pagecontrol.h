#pragma once

#include <QTabBar>
#include <QTabWidget>
#include <QVector>

namespace widgets {

/// A tab bar that wraps its tabs onto further rows when they do not all fit in one, instead of
/// scrolling them behind arrows: every tab stays one click away on any screen width. Each tab
/// keeps its own size and the rows start at the left edge. The rows follow the width of the tab
/// widget that holds the bar.
///
/// The bar paints its tabs itself as flat blocks: a picture at the left, the caption centred in
/// the rest. Colours come from the palette: Dark for a tab, Mid for the current one, BrightText
/// for the captions.
class WrappingTabBar final : public QTabBar
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WrappingTabBar)

public:
    explicit WrappingTabBar(QWidget *parent = nullptr);

    /// The smallest size of a tab; longer captions make their tab wider.
    void setMinimumTabSize(QSize size);
    QSize minimumTabSize() const { return m_minimumTabSize; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    /// Where the tab stands in the wrapped rows (empty for a hidden tab).
    QRect wrappedTabRect(int index) const;
    /// The tab under a point of the bar, or -1.
    int wrappedTabAt(QPoint pos) const;
    /// The number of rows the tabs take at the bar's current width.
    int rowCount() const;

protected:
    QSize tabSizeHint(int index) const override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void tabLayoutChange() override;

private:
    struct Layout
    {
        QVector<QRect> rects; // per tab; empty for hidden tabs
        int rows = 0;
        int height = 0;
    };
    /// The width the rows are laid out for: the holding widget's, else the bar's own.
    int availableWidth() const;
    Layout layoutFor(int width) const;

    QSize m_minimumTabSize{0, 0};
};

/// A tab widget with a WrappingTabBar.
class PageControl final : public QTabWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PageControl)

public:
    explicit PageControl(QWidget *parent = nullptr);

    WrappingTabBar *wrappingTabBar() const { return m_bar; }

private:
    WrappingTabBar *m_bar;
};

} // namespace widgets
