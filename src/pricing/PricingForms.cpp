/*
 * Adds the window's title to a layout as a label named lTitulo: bold, 1.3 times the default size,
 * white on dark blue.
 */
#include "pricing/PricingForms.h"

#include <QBoxLayout>
#include <QLabel>

#include "platform/ui/FormHelpers.h"

namespace qinv {

QLabel *AddTitleBand(QBoxLayout *layout, const QString &title)
{
    auto *band = ui::addNamed<QLabel>(layout, "lTitulo", title);
    QFont big = band->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.3);
    band->setFont(big);
    band->setStyleSheet(QStringLiteral("background-color: rgb(0, 0, 128); color: white; padding: 4px"));
    return band;
}

} // namespace qinv
