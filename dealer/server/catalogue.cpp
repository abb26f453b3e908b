#include "catalogue.h"

namespace dealer {

const Catalogue &Catalogue::instance()
{
    static const Catalogue catalogue = [] {
        Catalogue c;
        addSessionMethods(c);
        addCatalogueMethods(c);
        addCartMethods(c);
        addAccountMethods(c);
        addSalesMethods(c);
        addRequestMethods(c);
        return c;
    }();
    return catalogue;
}

void Catalogue::add(const QString &name, int inputs, std::function<void(const MethodCall &, ResultWriter &)> run)
{
    m_methods.insert(name.toLower(), Method{name, inputs, std::move(run)});
}

const Method *Catalogue::find(const QString &name) const
{
    const auto it = m_methods.constFind(name.toLower());
    return it == m_methods.cend() ? nullptr : &*it;
}

QStringList Catalogue::names() const
{
    QStringList list;
    for (const Method &m : m_methods)
        list << m.name;
    list.sort();
    return list;
}

} // namespace dealer
