#pragma once

#include "table.h"

#include <QObject>

namespace dataset {

class ClientDataSet;

/// A handle to one column of a data set, reading and writing the value at the data set's
/// current row. Cheap to copy; valid while the data set keeps its columns.
class Field
{
public:
    Field(ClientDataSet *dataSet, int column) : m_dataSet(dataSet), m_column(column) {}

    QString FieldName() const;
    FieldType DataType() const;
    /// The declared size of a text field (from the server's column description); 0 when unknown.
    int Size() const;
    int Index() const { return m_column; }

    /// The display format ("#,###,##0.00" for amounts); empty means the plain form.
    QString DisplayFormat() const;
    void SetDisplayFormat(const QString &format);

    bool IsNull() const;
    QVariant Value() const;
    void SetValue(const QVariant &value);

    /// The text a grid shows for the value at the current row (see `Table::displayText`).
    QString DisplayText() const;

    QString AsString() const;
    qint64 AsInteger() const;
    double AsFloat() const;
    bool AsBoolean() const;

private:
    ClientDataSet *m_dataSet;
    int m_column;
};

/// An in-memory table with a cursor, stored column by column. Pages load a server answer
/// into one while its grid is detached; the grid reads it through a model afterwards.
///
/// Change notifications (`contentReset`, `valueChanged`) are suppressed between
/// `DisableControls` and the matching `EnableControls`; one `contentReset` then follows if
/// anything changed in between, so a load never repaints a grid row by row.
class ClientDataSet : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ClientDataSet)

public:
    explicit ClientDataSet(QObject *parent = nullptr);
    ~ClientDataSet() override;

    /// Defines the columns, empties the rows and opens the data set.
    void CreateDataSet(const QList<FieldDef> &fields);
    /// Closes the data set: no columns, no rows.
    void Close();
    /// True while the data set holds a table (after CreateDataSet, until Close).
    bool Active() const { return m_active; }
    /// Takes over a whole table (columns and rows) and opens the data set on its first row.
    void LoadTable(Table &&table);
    /// Hands the whole table over and closes the data set.
    Table TakeTable();
    /// Removes every row, keeping the columns.
    void EmptyDataSet();
    /// The table behind the data set, for models and exports.
    const Table &table() const { return m_table; }

    int FieldCount() const { return m_table.columnCount(); }
    Field Fields(int index) { return Field(this, index); }
    /// The column of that name (case-insensitive, like the server's column names); throws
    /// datasnap-style std::runtime_error when there is none.
    Field FieldByName(const QString &name);
    /// The column index of that name, or -1.
    int FindField(const QString &name) const;
    const FieldDef &fieldDef(int column) const { return m_table.field(column); }

    int RecordCount() const { return m_table.rowCount(); }
    bool IsEmpty() const { return m_table.rowCount() == 0; }

    /// Appends an empty row (all values null) and makes it the current row.
    void Append();

    // The cursor. RecNo is 0-based here; Eof is true past the last row or when empty.
    void First();
    void Next();
    void Last();
    bool Eof() const { return m_eof; }
    int RecNo() const { return m_row; }
    void SetRecNo(int row);
    /// Moves to the first row whose field equals the value; stays put and returns false when none.
    bool Locate(const QString &fieldName, const QVariant &value);

    // Values by position, independent of the cursor.
    QVariant value(int row, int column) const;
    void setValue(int row, int column, const QVariant &value);
    /// Replaces a whole column's cells (see `Table::replaceColumn`); one reset notification.
    void replaceColumn(int column, Column cells);
    bool isNull(int row, int column) const;
    /// The text a grid shows for a cell: display format, user's locale; empty for null.
    QString displayText(int row, int column) const;

    QString displayFormat(int column) const;
    void setDisplayFormat(int column, const QString &format);

    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return m_disableCount > 0; }

signals:
    /// The columns or the rows changed as a whole.
    void contentReset();
    /// One value changed.
    void valueChanged(int row, int column);

private:
    void checkRow(int row) const;
    void notifyReset();
    void notifyValue(int row, int column);

    Table m_table;
    int m_row = -1;
    bool m_eof = true;
    bool m_active = false;
    int m_disableCount = 0;
    bool m_changedWhileDisabled = false;
};

} // namespace dataset
