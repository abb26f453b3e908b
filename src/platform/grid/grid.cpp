#include "grid.h"

#include "columnlayout.h"
#include "filterpopup.h"
#include "gridcolumnsmodel.h"
#include "griddelegate.h"
#include "gridfilterproxy.h"
#include "gridfooter.h"
#include "gridheader.h"
#include "gridroles.h"
#include "gridview.h"
#include "groupingmodel.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/datasetmodel.h"
#include "valuekey.h"

#include <QAbstractButton>
#include <QEvent>
#include <QMenu>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace grid {

Grid::Grid(QWidget *parent)
    : QWidget(parent), m_columns(new GridColumnsModel(this)), m_proxy(new GridFilterProxy(this)),
      m_grouping(new GroupingModel(m_proxy, m_columns, this)), m_view(new GridView(this)),
      m_header(new GridHeader(m_style, m_view)), m_delegate(new GridDelegate(*m_columns, m_style, this)),
      m_footer(new GridFooter(*m_columns, *m_proxy, *m_view, m_style, this))
{
    m_proxy->setSourceModel(m_columns);
    m_view->setObjectName(QStringLiteral("gridView"));
    m_footer->setObjectName(QStringLiteral("gridFooter"));
    m_view->setHorizontalHeader(m_header);
    m_view->setVerticalHeader(new IndicatorHeader(m_style, m_view));
    m_view->setItemDelegate(m_delegate);
    setViewModel(m_proxy);
    m_view->setSortingEnabled(false);
    setSortingEnabled(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view);
    layout->addWidget(m_footer);

    m_header->setFilterState([this](int logical) {
        GridHeader::FilterState state;
        if (logical < 0 || logical >= m_columns->columnCount())
            return state;
        const GridColumn &col = m_columns->column(logical);
        state.button = m_filterButtons && col.filterable && !col.field.isEmpty() && col.kind != CellKind::Picture;
        state.active = m_proxy->hasValueFilter(logical);
        return state;
    });
    connect(m_header, &GridHeader::filterButtonClicked, this,
            [this](int logical) { openFilterPopup(m_columns->column(logical).key()); });
    m_header->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_header, &QWidget::customContextMenuRequested, this, &Grid::showColumnMenu);
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_view, &QWidget::customContextMenuRequested, this, &Grid::showContextMenu);
    connect(m_view, &GridView::keyPressed, this, &Grid::keyPressed);
    connect(m_view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.data(RowKindRole).value<RowKind>() == RowKind::Data)
            emit doubleClicked();
    });

    // Pictures are cached by data set row: new rows, new pictures.
    // A width given by anyone but the fit to the view's width is the column's natural width.
    connect(m_header, &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        if (!m_fitting)
            m_naturalWidths.insert(logical, size);
    });
    connect(m_columns, &QAbstractItemModel::modelReset, m_delegate, &GridDelegate::clearPictures);
    connect(m_columns, &QAbstractItemModel::dataChanged, m_delegate, &GridDelegate::clearPictures);
    // The filter buttons light up with their filters.
    const auto headerUpdate = [this] { m_header->viewport()->update(); };
    connect(m_proxy, &QAbstractItemModel::rowsRemoved, m_header, headerUpdate);
    connect(m_proxy, &QAbstractItemModel::rowsInserted, m_header, headerUpdate);
    connect(m_proxy, &QAbstractItemModel::layoutChanged, m_header, headerUpdate);
    connect(m_proxy, &QAbstractItemModel::modelReset, m_header, headerUpdate);

    m_view->viewport()->installEventFilter(this);
    applyStyle();
}

Grid::~Grid()
{
    // The view, its header and the footer paint with m_style, a member that dies before the
    // children the QWidget base deletes: let them go first. A grid going away reports nothing:
    // its window may already be half destroyed.
    blockSignals(true);
    detach();
    delete m_footer;
    // The viewport still sends events while the view's base destructors run: by then the view
    // is no longer a scroll area for the filter to ask.
    m_view->viewport()->removeEventFilter(this);
    delete m_view;
}

// ---- Data

void Grid::setDataSet(dataset::ClientDataSet *dataSet)
{
    detach();
    if (m_dataSet)
        disconnect(m_dataSet, &QObject::destroyed, this, nullptr);
    m_dataSet = dataSet;
    // A data set going away before its grid is most often its window's child, built before the
    // grid and so deleted first, while the window is already half destroyed: the grid lets go
    // without reporting a changed focused row to it. Connected before attach() makes the data
    // set model, so this runs ahead of the model's own reset on the same signal (deleting the
    // model drops that reset).
    if (dataSet)
        connect(dataSet, &QObject::destroyed, this, [this] {
            const QSignalBlocker quiet(this);
            detach();
        });
    attach();
}

void Grid::detach()
{
    if (!m_dataModel)
        return;
    m_columns->setSourceModel(nullptr);
    delete m_dataModel;
    m_dataModel = nullptr;
}

void Grid::attach()
{
    if (m_dataModel || !m_dataSet)
        return;
    m_dataModel = new dataset::DataSetModel(m_dataSet, this);
    m_columns->setSourceModel(m_dataModel);
}

// ---- Columns

int Grid::column(const QString &id) const
{
    return m_columns->columnOf(id);
}

void Grid::setColumns(const QList<GridColumn> &columns)
{
    m_naturalWidths.clear();
    m_wrappedWidths.clear();
    m_columns->setColumns(columns);
    for (int c = 0; c < columns.size(); ++c) {
        const int visual = m_header->visualIndex(c);
        if (visual != c)
            m_header->moveSection(visual, c);
        m_header->setSectionHidden(c, false);
        m_header->resizeSection(c, columns.at(c).width);
        m_header->setSectionHidden(c, !columns.at(c).visible);
    }
}

const QList<GridColumn> &Grid::columns() const
{
    return m_columns->columns();
}

bool Grid::hasColumn(const QString &id) const
{
    return column(id) >= 0;
}

bool Grid::isColumnVisible(const QString &id) const
{
    const int c = column(id);
    return c >= 0 && !m_header->isSectionHidden(c);
}

void Grid::setColumnVisible(const QString &id, bool visible)
{
    if (const int c = column(id); c >= 0)
        m_header->setSectionHidden(c, !visible);
}

bool Grid::isColumnOffered(const QString &id) const
{
    const int c = column(id);
    return c >= 0 && m_columns->column(c).offered;
}

void Grid::setColumnOffered(const QString &id, bool offered)
{
    if (const int c = column(id); c >= 0)
        m_columns->setOffered(c, offered);
}

int Grid::columnWidth(const QString &id) const
{
    const int c = column(id);
    return c >= 0 ? m_header->sectionSize(c) : 0;
}

void Grid::setColumnWidth(const QString &id, int width)
{
    if (const int c = column(id); c >= 0)
        m_header->resizeSection(c, width);
}

void Grid::setColumnCaption(const QString &id, const QString &caption)
{
    if (const int c = column(id); c >= 0)
        m_columns->setCaption(c, caption);
}

QStringList Grid::visibleColumns() const
{
    QStringList ids;
    for (int visual = 0; visual < m_header->count(); ++visual) {
        const int logical = m_header->logicalIndex(visual);
        if (!m_header->isSectionHidden(logical))
            ids.append(m_columns->column(logical).key());
    }
    return ids;
}

void Grid::arrangeByWeight()
{
    QList<int> visible;
    QList<int> weights;
    for (int c = 0; c < m_columns->columnCount(); ++c) {
        if (m_header->isSectionHidden(c))
            continue;
        visible.append(c);
        weights.append(m_columns->column(c).weight);
    }
    const QList<int> widths = weightedWidths(width(), weights);
    beginUpdate();
    for (int i = 0; i < visible.size(); ++i)
        m_header->resizeSection(visible.at(i), widths.at(i));
    endUpdate();
}

void Grid::fitArrangement(const QStringList &fixed)
{
    int room = width() - ArrangementReserve;
    int flexible = 0;
    QList<int> shrinkable;
    for (int c = 0; c < m_columns->columnCount(); ++c) {
        if (m_header->isSectionHidden(c))
            continue;
        if (fixed.contains(m_columns->column(c).key())) {
            room -= m_header->sectionSize(c);
        } else {
            shrinkable.append(c);
            flexible += m_header->sectionSize(c);
        }
    }
    if (flexible <= room || flexible <= 0 || room <= 0)
        return;
    beginUpdate();
    for (const int c : std::as_const(shrinkable))
        m_header->resizeSection(c, qMax(1, int(qint64(m_header->sectionSize(c)) * room / flexible)));
    endUpdate();
}

void Grid::bestFit()
{
    beginUpdate();
    // Text columns are measured straight from the rows (up to the view's precision), not cell
    // by cell through the view's models, and with their footer sums; drawn, picture, icon and
    // check box columns ask the view.
    const int rows = qMin(m_columns->rowCount(), m_view->verticalHeader()->resizeContentsPrecision());
    for (int c = 0; c < m_columns->columnCount(); ++c) {
        if (m_header->isSectionHidden(c))
            continue;
        const GridColumn &column = m_columns->column(c);
        const bool text =
            column.kind == CellKind::Label || column.kind == CellKind::PlainText || column.kind == CellKind::Memo;
        if (column.customText || !text) {
            m_view->resizeColumnToContents(c);
            continue;
        }
        int width = 0;
        const int field = m_columns->fieldIndex(c);
        if (m_columns->fieldIsNumeric(field)) {
            // A number's text grows with its magnitude (digits are all as wide), so the widest
            // cells are those of the largest and of the most negative value: two texts to
            // measure instead of one per row.
            int largest = -1, lowest = -1;
            double high = 0, low = 0;
            for (int r = 0; r < rows; ++r) {
                const QVariant value = m_columns->fieldValue(r, field);
                if (!value.isValid())
                    continue;
                const double v = value.toDouble();
                if (largest < 0 || v > high)
                    high = v, largest = r;
                if (lowest < 0 || v < low)
                    low = v, lowest = r;
            }
            for (const int r : {largest, lowest})
                if (r >= 0)
                    width = qMax(width, m_delegate->textCellWidth(m_columns->fieldText(r, field)));
        } else {
            QString widest;
            for (int r = 0; r < rows; ++r) {
                const QString text = m_columns->data(m_columns->index(r, c)).toString();
                const int w = m_delegate->textCellWidth(text);
                if (w > width)
                    width = w, widest = text;
            }
            // How far the fit to the view's width may narrow the column: its words stay whole and
            // it wraps onto about two lines (a code without blanks cannot wrap at all).
            const QRegularExpression blanks(QStringLiteral("\\s+"));
            int word = 0;
            for (const QStringView part : QStringView(widest).split(blanks))
                word = qMax(word, m_delegate->textCellWidth(part.toString()));
            // The caption wraps at its blanks too, beside its filter button.
            const QFontMetrics header(m_style.headerFont);
            for (const QString &part : column.headerText().split(blanks))
                word = qMax(word, header.horizontalAdvance(part) + m_header->sectionSizeHint(c) -
                                      header.horizontalAdvance(column.headerText()));
            m_wrappedWidths.insert(c, qMax(word, width * 6 / 10));
        }
        if (m_view->showGrid())
            ++width;
        // The footer's sum stays whole too (its box is inset from the column by 2 px a side).
        if (!m_footer->isHidden()) {
            if (const QString sum = m_footer->text(column.key()); !sum.isEmpty())
                width = qMax(width, m_delegate->textCellWidth(sum) + 4);
        }
        m_header->resizeSection(c, qMax(width, m_header->sectionSizeHint(c)));
    }
    if (m_autoWidth)
        fitColumnsToWidth();
    endUpdate();
}

void Grid::setColumnAutoWidth(bool on)
{
    m_autoWidth = on;
    m_header->setStretchLastSection(false);
    if (on)
        fitColumnsToWidth();
}

void Grid::fitColumnsToWidth()
{
    if (m_fitting)
        return;
    const int available = m_view->viewport()->width();
    QList<int> visible;
    QList<int> natural; // the widths the columns want: best fit, or what the user gave them
    int total = 0;
    for (int c = 0; c < m_columns->columnCount(); ++c) {
        if (m_header->isSectionHidden(c))
            continue;
        visible.append(c);
        natural.append(m_naturalWidths.value(c, m_header->sectionSize(c)));
        total += natural.last();
    }
    if (visible.isEmpty() || total <= 0 || available <= 0)
        return;
    QList<qint64> widths(natural.cbegin(), natural.cend());
    if (total > available) {
        // Too narrow: the columns whose text wraps give up room first, so that numbers, dates and
        // codes stay whole as long as possible; then all shrink alike.
        // The room each wrapping column can give: down to its least wrapped width (best fit).
        QList<qint64> spare(visible.size(), 0);
        qint64 wrapping = 0;
        for (int i = 0; i < visible.size(); ++i) {
            const GridColumn &column = m_columns->column(visible[i]);
            const bool text = (column.kind == CellKind::Label || column.kind == CellKind::Memo) && !column.customText;
            if (text && m_wrappedWidths.contains(visible[i]))
                spare[i] = qMax<qint64>(0, widths[i] - m_wrappedWidths.value(visible[i]));
            wrapping += spare[i];
        }
        const qint64 given = qMin<qint64>(total - available, wrapping);
        qint64 now = 0, sofar = 0, spareSoFar = 0;
        for (int i = 0; i < visible.size(); ++i) {
            if (spare[i] > 0) { // shares rounded so that together they are exactly `given`
                spareSoFar += spare[i];
                const qint64 target = given * spareSoFar / wrapping;
                widths[i] -= target - sofar;
                sofar = target;
            }
            now += widths[i];
        }
        if (now > available)
            for (qint64 &w : widths)
                w = w * available / now;
    } else {
        for (qint64 &w : widths)
            w = w * available / total;
    }
    m_fitting = true;
    int used = 0;
    for (int i = 0; i < visible.size(); ++i) {
        const int w = i + 1 == visible.size() ? available - used : int(qMax<qint64>(widths[i], 1));
        m_header->resizeSection(visible[i], qMax(w, 1));
        used += qMax(w, 1);
    }
    m_fitting = false;
}

bool Grid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view->viewport() && event->type() == QEvent::Resize && m_autoWidth)
        fitColumnsToWidth();
    return QWidget::eventFilter(watched, event);
}

// ---- Look and behaviour

void Grid::setGridStyle(const GridStyle &style)
{
    m_style = style;
    applyStyle();
}

void Grid::applyStyle()
{
    m_view->setFont(m_style.font);
    m_header->setFont(m_style.headerFont);
    m_header->setVisible(m_style.headerHeight > 0);
    m_view->verticalHeader()->setVisible(m_style.indicatorWidth > 0);
    m_view->verticalHeader()->setDefaultSectionSize(qMax(1, m_style.rowHeight));
    QPalette palette = m_view->palette();
    palette.setColor(QPalette::Base, m_style.background);
    palette.setColor(QPalette::Window, m_style.background);
    palette.setColor(QPalette::Text, m_style.text);
    m_view->setPalette(palette);
    // The corner over the row indicator belongs with the header row.
    if (auto *corner = m_view->findChild<QAbstractButton *>(); corner) {
        QPalette cornerPalette = corner->palette();
        cornerPalette.setColor(QPalette::Button, m_style.headerBackground);
        cornerPalette.setColor(QPalette::Window, m_style.headerBackground);
        corner->setPalette(cornerPalette);
    }
    m_footer->setFont(m_style.font);
    m_footer->updateGeometry();
    m_view->relayout();
    m_view->viewport()->update();
    m_header->viewport()->update();
    m_footer->update();
}

void Grid::setRowHeight(int pixels)
{
    if (m_style.rowHeight == pixels)
        return;
    m_style.rowHeight = pixels;
    m_view->verticalHeader()->setDefaultSectionSize(qMax(1, pixels));
}

void Grid::setSortingEnabled(bool on)
{
    if (on) {
        // Enabling sorting sorts at once by the indicator's column: point it at no column so
        // the rows keep the data set's order until the user clicks a header.
        m_header->setSortIndicator(-1, Qt::AscendingOrder);
    }
    m_view->setSortingEnabled(on);
    if (!on)
        m_proxy->sort(-1);
}

void Grid::setIncrementalSearch(bool on)
{
    m_view->setIncrementalSearch(on);
}

void Grid::setFilterButtons(bool on)
{
    m_filterButtons = on;
    m_header->viewport()->update();
}

void Grid::setColumnCustomisation(bool on)
{
    m_customisation = on;
}

void Grid::setColumnsMovable(bool on)
{
    m_header->setSectionsMovable(on);
}

void Grid::setColumnsResizable(bool on)
{
    m_header->setSectionResizeMode(on ? QHeaderView::Interactive : QHeaderView::Fixed);
}

void Grid::setPixelScrolling(bool on)
{
    m_view->setVerticalScrollMode(on ? QAbstractItemView::ScrollPerPixel : QAbstractItemView::ScrollPerItem);
}

// ---- Filters

void Grid::setColumnFilter(const QString &id, const QVariantList &values)
{
    if (const int c = column(id); c >= 0)
        m_proxy->setValueFilter(c, values);
}

void Grid::clearColumnFilter(const QString &id)
{
    if (const int c = column(id); c >= 0)
        m_proxy->clearValueFilter(c);
}

void Grid::clearFilters()
{
    m_proxy->clearFilters();
}

bool Grid::hasFilters() const
{
    return m_proxy->hasFilters();
}

FilterPopup *Grid::openFilterPopup(const QString &id)
{
    const int c = column(id);
    if (c < 0 || !isAttached())
        return nullptr;
    auto *popup = new FilterPopup(*m_proxy, c, this);
    const int x = m_header->sectionViewportPosition(c);
    popup->move(m_header->viewport()->mapToGlobal(QPoint(x, m_header->height())));
    popup->show();
    return popup;
}

// ---- Footer and groups

void Grid::setFooterVisible(bool visible)
{
    m_footer->setVisible(visible);
}

bool Grid::isFooterVisible() const
{
    return !m_footer->isHidden();
}

void Grid::setFooterSummaries(const QList<GridSummary> &summaries)
{
    m_footer->setSummaries(summaries);
}

QString Grid::footerText(const QString &columnId) const
{
    return m_footer->text(columnId);
}

void Grid::setGroupBy(const QString &fieldName)
{
    if (fieldName == m_grouping->groupField())
        return;
    m_grouping->setGroupField(fieldName);
    setViewModel(fieldName.isEmpty() ? static_cast<QAbstractItemModel *>(m_proxy) : m_grouping);
}

QString Grid::groupBy() const
{
    return m_grouping->groupField();
}

void Grid::setGroupSummaries(const QList<GridSummary> &summaries)
{
    m_grouping->setGroupSummaries(summaries);
}

void Grid::expandAll()
{
    m_grouping->expandAll();
}

void Grid::collapseAll()
{
    m_grouping->collapseAll();
}

void Grid::setGroupExpanded(const QVariant &value, bool expanded)
{
    const QString key = valueKey(value);
    for (int g = 0; g < m_grouping->groupCount(); ++g) {
        if (valueKey(m_grouping->groupValue(g)) == key)
            m_grouping->setExpanded(g, expanded);
    }
}

void Grid::setViewModel(QAbstractItemModel *model)
{
    if (m_view->model() == model)
        return;
    // The header keeps the user's column order, widths and hidden columns across the switch.
    const QByteArray headerState = m_header->saveState();
    if (QAbstractItemModel *old = m_view->model())
        old->disconnect(this);
    QItemSelectionModel *oldSelection = m_view->selectionModel();
    m_view->setModel(model);
    delete oldSelection; // the view made a new one; the old one would still follow the old model
    m_view->setGrouping(model == m_grouping ? m_grouping : nullptr);
    if (!headerState.isEmpty())
        m_header->restoreState(headerState);
    using M = QAbstractItemModel;
    connect(model, &M::modelReset, this, &Grid::viewRowsChanged);
    connect(model, &M::rowsRemoved, this, &Grid::viewRowsChanged);
    connect(model, &M::layoutChanged, this, &Grid::viewRowsChanged);
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &Grid::focusedRowChanged);
    viewRowsChanged();
}

void Grid::viewRowsChanged()
{
    // A view with rows always has a focused row. When a collapsed group took the focused row
    // away, the focus goes to the group's caption row, never to a footer row.
    const QModelIndex current = m_view->currentIndex();
    if (current.isValid() && m_view->model() == m_grouping &&
        m_grouping->rowKind(current.row()) == RowKind::GroupFooter) {
        const int header = m_grouping->headerRow(m_grouping->groupOfRow(current.row()));
        m_view->setCurrentIndex(m_grouping->index(header, current.column()));
        return;
    }
    if (current.isValid())
        return;
    if (rowCount() > 0)
        focusRow(0);
    else
        emit focusedRowChanged();
}

// ---- Rows

int Grid::rowCount() const
{
    return m_proxy->rowCount();
}

bool Grid::hasFocusedRow() const
{
    const QModelIndex current = m_view->currentIndex();
    return current.isValid() && current.data(SourceRowRole).toInt() >= 0;
}

QVariant Grid::focusedValue(const QString &fieldName) const
{
    const QModelIndex current = m_view->currentIndex();
    if (!current.isValid())
        return QVariant();
    return m_columns->fieldValue(current.data(SourceRowRole).toInt(), m_columns->fieldIndex(fieldName));
}

QString Grid::focusedColumn() const
{
    const QModelIndex current = m_view->currentIndex();
    const QList<GridColumn> &all = columns();
    if (!current.isValid() || current.column() < 0 || current.column() >= all.size())
        return QString();
    return all.at(current.column()).key();
}

QString Grid::focusedText(const QString &fieldName) const
{
    const QModelIndex current = m_view->currentIndex();
    if (!current.isValid())
        return QString();
    return m_columns->fieldText(current.data(SourceRowRole).toInt(), m_columns->fieldIndex(fieldName));
}

void Grid::focusRow(int position)
{
    const QAbstractItemModel *model = m_view->model();
    int row = -1;
    if (model == m_grouping) {
        for (int r = 0, seen = 0; r < m_grouping->rowCount(); ++r) {
            if (m_grouping->rowKind(r) == RowKind::Data && seen++ == position) {
                row = r;
                break;
            }
        }
    } else if (position >= 0 && position < model->rowCount()) {
        row = position;
    }
    if (row < 0)
        return;
    // The focused cell sits in the first visible column, where typing searches.
    int column = 0;
    for (int visual = 0; visual < m_header->count(); ++visual) {
        if (!m_header->isSectionHidden(m_header->logicalIndex(visual))) {
            column = m_header->logicalIndex(visual);
            break;
        }
    }
    m_view->setCurrentIndex(model->index(row, column));
}

void Grid::beginUpdate()
{
    if (m_updateDepth++ == 0)
        setUpdatesEnabled(false);
}

void Grid::endUpdate()
{
    if (m_updateDepth == 0)
        return;
    if (--m_updateDepth == 0) {
        setUpdatesEnabled(true);
        update();
    }
}

void Grid::setContextMenu(QMenu *menu)
{
    m_contextMenu = menu;
}

void Grid::showContextMenu(const QPoint &position)
{
    // A right click focuses the row under the pointer first, so the menu acts on it.
    const QModelIndex index = m_view->indexAt(position);
    if (index.isValid())
        m_view->setCurrentIndex(index);
    if (m_contextMenu)
        m_contextMenu->popup(m_view->viewport()->mapToGlobal(position));
}

QMenu *Grid::createColumnMenu(QWidget *parent)
{
    auto *menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("columnMenu"));
    const QStringList shown = visibleColumns();
    for (int visual = 0; visual < m_header->count(); ++visual) {
        const int logical = m_header->logicalIndex(visual);
        const GridColumn &col = m_columns->column(logical);
        if (!col.offered)
            continue;
        QString text = col.headerText();
        if (text.isEmpty())
            text = col.field.isEmpty() ? col.key() : col.field;
        QAction *action = menu->addAction(text);
        action->setObjectName(col.key());
        action->setCheckable(true);
        const bool visible = !m_header->isSectionHidden(logical);
        action->setChecked(visible);
        // The last visible column stays: a grid without columns could not be given one back.
        action->setEnabled(!(visible && shown.size() == 1));
        const QString id = col.key();
        connect(action, &QAction::toggled, this, [this, id](bool on) { setColumnVisible(id, on); });
    }
    return menu;
}

void Grid::showColumnMenu(const QPoint &position)
{
    if (!m_customisation)
        return;
    QMenu *menu = createColumnMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(m_header->mapToGlobal(position));
}

} // namespace grid
