/*
 * Implements the data-set cursor and the Field handle over a Table. Every Field call goes through
 * its ClientDataSet and reads or writes at the current RecNo, so a Field follows whatever row the
 * cursor is on. Changes reach views through notifyReset and notifyValue. While DisableControls is
 * in effect, these only record that something changed, and the last EnableControls then emits a
 * single contentReset.
 */
#include "clientdataset.h"

#include <QLocale>
#include <stdexcept>

namespace dataset {
namespace {

std::runtime_error fieldNotFound(const QString &name)
{
    // The message is the field name followed by a fixed text.
    return std::runtime_error(QString(name + QStringLiteral(": alan bulunamadı")).toStdString());
}

} // namespace

// ---- Field ----

QString Field::FieldName() const
{
    return m_dataSet->fieldDef(m_column).name;
}

FieldType Field::DataType() const
{
    return m_dataSet->fieldDef(m_column).type;
}

int Field::Size() const
{
    return m_dataSet->fieldDef(m_column).size;
}

QString Field::DisplayFormat() const
{
    return m_dataSet->displayFormat(m_column);
}

void Field::SetDisplayFormat(const QString &format)
{
    m_dataSet->setDisplayFormat(m_column, format);
}

bool Field::IsNull() const
{
    // At RecNo -1 (no current row, as in an empty data set) checkRow throws std::out_of_range, as
    // it also does for Value, SetValue and DisplayText.
    return m_dataSet->isNull(m_dataSet->RecNo(), m_column);
}

QVariant Field::Value() const
{
    return m_dataSet->value(m_dataSet->RecNo(), m_column);
}

void Field::SetValue(const QVariant &value)
{
    m_dataSet->setValue(m_dataSet->RecNo(), m_column, value);
}

QString Field::DisplayText() const
{
    return m_dataSet->displayText(m_dataSet->RecNo(), m_column);
}

QString Field::AsString() const
{
    return Value().toString();
}

qint64 Field::AsInteger() const
{
    return Value().toLongLong();
}

double Field::AsFloat() const
{
    return Value().toDouble();
}

bool Field::AsBoolean() const
{
    return Value().toBool();
}

// ---- ClientDataSet ----

ClientDataSet::ClientDataSet(QObject *parent) : QObject(parent) {}

ClientDataSet::~ClientDataSet() = default;

void ClientDataSet::CreateDataSet(const QList<FieldDef> &fields)
{
    LoadTable(Table(fields));
}

void ClientDataSet::LoadTable(Table &&table)
{
    m_table = std::move(table);
    m_active = true;
    First();
    notifyReset();
}

Table ClientDataSet::TakeTable()
{
    Table taken = std::move(m_table);
    // The table was moved out first; Close then installs a fresh empty Table and emits the reset.
    Close();
    return taken;
}

void ClientDataSet::Close()
{
    m_table = Table();
    m_active = false;
    First();
    notifyReset();
}

void ClientDataSet::EmptyDataSet()
{
    // Keeps the columns; the cursor goes back to -1 with Eof set.
    m_table.setRowCount(0);
    First();
    notifyReset();
}

Field ClientDataSet::FieldByName(const QString &name)
{
    const int column = FindField(name);
    if (column < 0)
        throw fieldNotFound(name);
    return Field(this, column);
}

int ClientDataSet::FindField(const QString &name) const
{
    return m_table.findColumn(name);
}

void ClientDataSet::Append()
{
    m_table.appendRow();
    m_row = m_table.rowCount() - 1;
    m_eof = false;
    notifyReset();
}

void ClientDataSet::First()
{
    // On an empty table the cursor is -1 and Eof is true, so a loop of First, then Next until Eof,
    // runs no body.
    m_row = m_table.rowCount() > 0 ? 0 : -1;
    m_eof = m_table.rowCount() == 0;
}

void ClientDataSet::Next()
{
    if (m_eof)
        return;
    if (m_row + 1 < m_table.rowCount()) {
        ++m_row;
    } else {
        // Like a table cursor: Next on the last row sets Eof and stays on that row.
        m_eof = true;
    }
}

void ClientDataSet::Last()
{
    // An empty table gives -1 here as well, matching First.
    m_row = m_table.rowCount() - 1;
    m_eof = m_table.rowCount() == 0;
}

void ClientDataSet::SetRecNo(int row)
{
    // Validates before moving, so a bad row leaves the cursor and Eof untouched.
    checkRow(row);
    m_row = row;
    m_eof = false;
}

bool ClientDataSet::Locate(const QString &fieldName, const QVariant &value)
{
    const int column = FindField(fieldName);
    // An unknown field throws rather than returning false.
    if (column < 0)
        throw fieldNotFound(fieldName);
    const int row = m_table.findRow(column, value);
    if (row < 0)
        return false;
    SetRecNo(row);
    return true;
}

QVariant ClientDataSet::value(int row, int column) const
{
    checkRow(row);
    return m_table.value(row, column);
}

void ClientDataSet::setValue(int row, int column, const QVariant &value)
{
    checkRow(row);
    // Only the row is checked here; the column index goes straight to the Table.
    m_table.setValue(row, column, value);
    notifyValue(row, column);
}

void ClientDataSet::replaceColumn(int column, Column cells)
{
    m_table.replaceColumn(column, std::move(cells));
    notifyReset();
}

bool ClientDataSet::isNull(int row, int column) const
{
    checkRow(row);
    return m_table.isNull(row, column);
}

QString ClientDataSet::displayText(int row, int column) const
{
    checkRow(row);
    return m_table.displayText(row, column);
}

QString ClientDataSet::displayFormat(int column) const
{
    return m_table.displayFormat(column);
}

void ClientDataSet::setDisplayFormat(int column, const QString &format)
{
    // An unchanged format emits nothing, so setting the same format again does not reset attached
    // views.
    if (m_table.displayFormat(column) == format)
        return;
    m_table.setDisplayFormat(column, format);
    notifyReset();
}

void ClientDataSet::DisableControls()
{
    ++m_disableCount;
}

void ClientDataSet::EnableControls()
{
    // An unmatched EnableControls is ignored, so the count never goes negative; after two
    // DisableControls calls, the first EnableControls still keeps notifications off.
    if (m_disableCount == 0)
        return;
    // Emits only if something changed in between; otherwise re-enabling is silent.
    if (--m_disableCount == 0 && m_changedWhileDisabled) {
        m_changedWhileDisabled = false;
        emit contentReset();
    }
}

void ClientDataSet::checkRow(int row) const
{
    if (row < 0 || row >= m_table.rowCount())
        throw std::out_of_range("row out of range");
}

void ClientDataSet::notifyReset()
{
    if (m_disableCount > 0)
        m_changedWhileDisabled = true;
    else
        emit contentReset();
}

void ClientDataSet::notifyValue(int row, int column)
{
    // A single-value change while disabled is folded into the one contentReset sent on
    // re-enabling.
    if (m_disableCount > 0)
        m_changedWhileDisabled = true;
    else
        emit valueChanged(row, column);
}

} // namespace dataset
