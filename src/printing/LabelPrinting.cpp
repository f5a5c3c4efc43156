#include "printing/LabelPrinting.h"

#include <QLocale>

namespace qinv::printing {

std::optional<int> LabelCopies(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value < 1 || value > 32767)
        return std::nullopt;
    return value;
}

std::optional<double> NumericValue(const QString &text)
{
    QString plain = text.trimmed();
    plain.remove(QLatin1Char(','));
    bool ok = false;
    const double value = QLocale::c().toDouble(plain, &ok);
    if (!ok || plain.isEmpty())
        return std::nullopt;
    return value;
}

} // namespace qinv::printing
