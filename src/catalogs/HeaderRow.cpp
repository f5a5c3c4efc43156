/*
 * Builds the two kinds of header shared by the catalog windows: the big bulleted title, and a row
 * made of a bold caption and named value labels.
 */
#include "catalogs/HeaderRow.h"

#include <QHBoxLayout>
#include <QLabel>

#include "platform/ui/FormHelpers.h"

namespace qinv {

QLabel *TitleLabel(const QString &title)
{
    auto *label = ui::named<QLabel>("lCatalogos", QStringLiteral("\u2022  ") + title);
    QFont big = label->font();
    big.setBold(true);
    // The size is 1.4 times the label's own font size; for example, 9 points become 12.6 points.
    big.setPointSizeF(big.pointSizeF() * 1.4);
    label->setFont(big);
    return label;
}

QHBoxLayout *HeaderRow(const QString &caption, std::initializer_list<std::pair<QLabel **, const char *>> labels)
{
    auto *row = new QHBoxLayout;
    auto *title = new QLabel(caption);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    row->addWidget(title);
    for (const auto &[label, name] : labels)
        *label = ui::addNamed<QLabel>(row, name);
    // The trailing stretch keeps the caption and the labels to the left.
    row->addStretch();
    return row;
}

} // namespace qinv
