#pragma once

#include "methodcall.h"
#include "resultwriter.h"

#include <QHash>
#include <QString>
#include <functional>

namespace dealer {

/// One remote method of TServerMethods1: how many inputs it takes and what answers it.
struct Method
{
    QString name;
    int inputs = 0;
    std::function<void(const MethodCall &, ResultWriter &)> run;
};

/// The methods the server answers, looked up by name without regard to case.
class Catalogue
{
public:
    /// Every method of the server, registered once.
    static const Catalogue &instance();

    void add(const QString &name, int inputs, std::function<void(const MethodCall &, ResultWriter &)> run);
    const Method *find(const QString &name) const;
    QStringList names() const;

private:
    QHash<QString, Method> m_methods; // key: lower-case name
};

/// Makes StokAraGetir scan the stock table with LIKE instead of using the search index: the
/// baseline of the search benchmark, never used in service.
void setNaiveStockSearch(bool naive);

// Each group of methods registers itself.
void addSessionMethods(Catalogue &catalogue);
void addCatalogueMethods(Catalogue &catalogue);
void addCartMethods(Catalogue &catalogue);
void addAccountMethods(Catalogue &catalogue);
void addSalesMethods(Catalogue &catalogue);
void addRequestMethods(Catalogue &catalogue);

} // namespace dealer
