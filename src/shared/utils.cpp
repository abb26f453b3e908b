/*
 * Small helpers the screens share: the message box passes kind, button set and default button to
 * the UI hook as plain integers and returns its answer; the number formatter marks float fields
 * with the amount format; the cart check scans the SEC column; the rounding reads back the text
 * the amounts are shown with.
 */
#include "utils.h"

#include "platform/dataset/clientdataset.h"
#include "platform/dataset/numberformat.h"
#include "platform/ui/uihooks.h"

#include <QLocale>

int MesajGoster(const QString &text, MesajTipi kind, MesajButonlari buttons, MesajButonu defaultButton)
{
    return uihooks::showMessage(uihooks::Message{text, int(kind), int(buttons), int(defaultButton)});
}

void SayiFormatla(dataset::ClientDataSet &dataSet)
{
    // One notification for all the columns: the grids showing the data set lay out once.
    dataSet.DisableControls();
    for (int i = 0; i < dataSet.FieldCount(); ++i) {
        dataset::Field field = dataSet.Fields(i);
        if (field.DataType() == dataset::FieldType::Float)
            field.SetDisplayFormat(dataset::AmountFormat);
    }
    dataSet.EnableControls();
}

bool SeciliVarMi(dataset::ClientDataSet &cart)
{
    // An inactive or empty cart gives false with the cursor unmoved.
    if (!cart.Active() || cart.IsEmpty())
        return false;
    const dataset::Field sec = cart.FieldByName(QStringLiteral("SEC"));
    for (cart.First(); !cart.Eof(); cart.Next()) {
        if (sec.AsInteger() == 1)
            return true;
    }
    return false;
}

double Yuvarla(double value)
{
    const QLocale locale;
    QString text = dataset::formatFloat(QStringLiteral("#,###,##.00"), value, locale);
    text.remove(locale.groupSeparator());
    // The pattern has no forced integer digit: 0.5 is written ",50".
    const QString point = locale.decimalPoint();
    if (text.startsWith(point))
        text.prepend(u'0');
    else if (text.startsWith(locale.negativeSign() + point))
        text.insert(locale.negativeSign().size(), u'0');
    return locale.toDouble(text);
}
