/*
 * Lists the pending invoice cancellation requests and opens the chosen one in the request window.
 * Each activation clears the list and refills it from the server. Activating an item passes its
 * series and number to the request window, disables this list and shows the request. When the
 * request closes it enables and activates this list, which reloads, so a decided request drops
 * out.
 */
#include "invoicing/frmMov_ConAnula.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

#include "invoicing/frmMov_AnulacionesData.h"
#include "platform/db/Recordset.h"
#include "platform/format/VbFormat.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Twips.h"
#include "shell/Database.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"

namespace qinv {

frmMov_ConAnula::frmMov_ConAnula()
{
    setObjectName(QStringLiteral("frmMov_ConAnula"));
    setCaption(QStringLiteral("Solicitudes Pendientes"));
    auto *layout = new QVBoxLayout(this);
    m_lvData = ui::addNamed<ui::ListView>(layout, "lvData");
    m_lvData->setFont(QFont(QStringLiteral("Arial Narrow"), 9));
    const std::pair<const char *, int> columns[] = {{"Serie", 700},    {"Numero", 1000},    {"Fecha", 1200},
                                                    {"Cliente", 3600}, {"Solicitud", 2300}, {"Usuario", 1200}};
    for (const auto &[title, width] : columns)
        m_lvData->addColumn(QLatin1String(title), width);
    connect(m_lvData, &ui::ListView::itemActivated, this, &frmMov_ConAnula::openRequest);
    connect(m_lvData, &ui::ListView::keyDown, this, &frmMov_ConAnula::listKey);
    resize(ui::twips(10800), ui::twips(5400));
}

void frmMov_ConAnula::onActivate()
{
    Guarded([this] { LoadSolicitudes(); });
}

// FECHA is shown as a date and FECHA_SOLICITA as a full stamp.
void frmMov_ConAnula::LoadSolicitudes()
{
    m_lvData->clear();
    db::Recordset rs = RunSql(QStringLiteral("Exec vekGetFacturas @OPCION = 'Y'"));
    std::vector<QStringList> rows;
    for (; !rs.eof(); rs.moveNext()) {
        auto text = [&rs](const char *column) { return rs[QLatin1String(column)].textOr(QString()); };
        rows.push_back({text("SERIE"), text("NUMERO"),
                        FormatOr(rs[QStringLiteral("FECHA")].value(), format::patterns::ShownDate, {}), text("TNOMBRE"),
                        FormatOr(rs[QStringLiteral("FECHA_SOLICITA")].value(), format::patterns::Stamp, {}),
                        text("USUARIO_SOLICITA")});
    }
    m_lvData->addItems(rows);
}

void frmMov_ConAnula::listKey(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        // Esc is accepted before unload, so the key goes no further.
        unload();
    }
}

// With no selection the first row opens; an empty list opens nothing.
void frmMov_ConAnula::openRequest()
{
    if (m_lvData->count() == 0)
        return;
    const int row = m_lvData->selectedRow() < 0 ? 0 : m_lvData->selectedRow();
    Guarded([&] {
        auto &request = ui::form<frmMov_AnulacionesData>();
        // The series is the item's own text and the number is sub-item 1, matching the column
        // order set in the constructor.
        request.Serie()->setText(m_lvData->text(row));
        request.Numero()->setText(m_lvData->subItem(row, 1));
        setEnabled(false);
        request.showForm();
    });
}

} // namespace qinv
