#pragma once

#include <QTableView>

namespace grid {

class GroupingModel;

/// The table view of a grid: read-only, whole-row selection, one row at a time, uniform row
/// heights. Reports every key press, toggles group rows (click on the arrow, double click,
/// +/−/←/→) and searches the focused column's texts while the user types.
class GridView final : public QTableView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GridView)

public:
    explicit GridView(QWidget *parent = nullptr);
    ~GridView() override;

    /// The grouping shown, or null when the view shows plain rows.
    void setGrouping(GroupingModel *grouping) { m_grouping = grouping; }
    /// Typing jumps to the next row whose focused-column text starts with what was typed.
    void setIncrementalSearch(bool on) { m_incrementalSearch = on; }
    bool incrementalSearch() const { return m_incrementalSearch; }

    void keyboardSearch(const QString &search) override;
    /// Lays out the headers and scroll bars again (after the header height or indicator width changed).
    void relayout() { updateGeometries(); }

signals:
    /// Any key pressed while the view has the focus, before the view handles it.
    void keyPressed(int key);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    /// The group whose header row is at `row`, or -1.
    int groupHeaderAt(int row) const;

    GroupingModel *m_grouping = nullptr;
    bool m_incrementalSearch = true;
};

} // namespace grid
