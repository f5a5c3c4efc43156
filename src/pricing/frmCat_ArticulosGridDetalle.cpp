/*
 * Shows the local price list of one presentation. vLocal asks the server for the rows of the
 * price-list id kept in the Presentacion label's Tag. It fills a read-only list with one line per
 * payment type: price, price per kilo/unit, minimum and minimum per kilo/unit. The caller sets
 * both labels before calling vLocal.
 */
#include "pricing/frmCat_ArticulosGridDetalle.h"

#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Twips.h"
#include "shell/Database.h"
#include "shell/Formato.h"
#include "shell/Teclas.h"

namespace qinv {

frmCat_ArticulosGridDetalle::frmCat_ArticulosGridDetalle()
{
    setObjectName(QStringLiteral("frmCat_ArticulosGridDetalle"));
    setCaption(QStringLiteral("Detalle de Precios"));
    auto *layout = new QVBoxLayout(this);
    auto *labels = new QFormLayout;
    m_articulo = ui::addNamedRow<QLabel>(labels, QStringLiteral("Articulo:"), "Articulo");
    m_presentacion = ui::addNamedRow<QLabel>(labels, QStringLiteral("Presentacion:"), "Presentacion");
    for (QLabel *label : {m_articulo, m_presentacion}) {
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
    }
    layout->addLayout(labels);
    m_lvData = ui::addNamed<ui::ListView>(layout, "lvData");
    m_lvData->setFont(QFont(QStringLiteral("Arial Narrow")));
    m_lvData->addColumn(QStringLiteral("Tipo de Pago"), 2000);
    for (const char *title : {"Precio", "P. Kilo/U", "Minimo", "Min. Kilo/U"})
        m_lvData->addColumn(QLatin1String(title), 1000, Qt::AlignRight);
    resize(ui::twips(6900), ui::twips(3600));
}

void frmCat_ArticulosGridDetalle::vLocal()
{
    // The Tag is parsed as an amount and sent back as a number, so a Tag of "42" goes into the
    // statement as 42.
    db::Recordset answer = RunSql(QStringLiteral("Exec vekGetListasPrecios @OPCION='R', @IDTABLA=") +
                                  db::sqlNum(ParseAmount(ControlTag(m_presentacion))));
    std::vector<QStringList> rows;
    for (; !answer.eof(); answer.moveNext()) {
        // The sign of the row's own currency, printed as it is.
        const QString pattern =
            u'"' + answer[QStringLiteral("SIGNO")].textOr(QString()) + QStringLiteral("\" ##,##0.00");
        // Each line starts with the payment type's description, and every amount falls back to
        // empty text through FormatOr, so the four amount columns stay in place.
        QStringList row{answer[QStringLiteral("DESCRIPCION")].textOr(QString())};
        for (const char *column : {"PRECIO", "PRECIO_K", "MINIMO", "MINIMO_K"})
            row << FormatOr(answer[QLatin1String(column)].value(), pattern, QString());
        rows.push_back(std::move(row));
    }
    // The list is emptied only after every row has been read, and is then filled in one call.
    m_lvData->clear();
    m_lvData->addItems(rows);
}

} // namespace qinv
