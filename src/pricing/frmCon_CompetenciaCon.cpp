/*
 * Lists the prices competitors ask for one item, whose code is the window's Tag. Each activation
 * clears the list and reads it again from the price-list procedure with option 'P'. Adding a
 * record disables this window and opens the entry window with Tag "1" and the item code in the Tag
 * of its Presentacion box. When the entry window closes it enables and activates this list, so the
 * reload shows the new record. Closing this list enables and activates the item query window
 * again, if it is open.
 */
#include "pricing/frmCon_CompetenciaCon.h"

#include <algorithm>

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/format/VbFormat.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Twips.h"
#include "pricing/PricingForms.h"
#include "pricing/frmCon_CompetenciaData.h"
#include "shell/Database.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"
#include "shell/Teclas.h"
#include "shell/Windows.h"

namespace qinv {

namespace {

// The item query that opens this list, reached by its name.
const QString kQueryWindow = QStringLiteral("frmCon_ArtCon");

} // namespace

frmCon_CompetenciaCon::frmCon_CompetenciaCon()
{
    setObjectName(QStringLiteral("frmCon_CompetenciaCon"));
    setCaption(QStringLiteral("Precios de la competencia"));
    auto *layout = new QVBoxLayout(this);
    AddTitleBand(layout, QStringLiteral("  Precios de la Competencia"));
    m_lvData = ui::addNamed<ui::ListView>(layout, "lvData");
    struct Column {
        const char *title;
        int width;
        Qt::Alignment alignment;
    };
    static constexpr Column columns[] = {
        {"Tipo", 1500, Qt::AlignLeft},    {"Presentacion", 1500, Qt::AlignLeft}, {"Precio", 1100, Qt::AlignRight},
        {"Moneda", 1200, Qt::AlignLeft},  {"Fecha", 1100, Qt::AlignHCenter},     {"Competencia", 2500, Qt::AlignLeft},
        {"Usuario", 1100, Qt::AlignLeft}, {"Notas", 2500, Qt::AlignLeft},
    };
    // Column widths are in twips and columns are added in this order. kFecha below relies on Fecha
    // being the fifth entry.
    for (const Column &c : columns)
        m_lvData->addColumn(QLatin1String(c.title), c.width, c.alignment);
    // The design width holds a date in the old system's small font; this
    // desktop's font wants more to show it whole.
    constexpr int kFecha = 4;
    // Measures a sample date text in the list's own font and adds 16 pixels of margin. The larger
    // of that width and the 1100-twip design width is kept, so the column can widen but never
    // shrinks below its design size.
    const int dateWidth = m_lvData->fontMetrics().horizontalAdvance(QStringLiteral("30-sep-2025")) + 16;
    m_lvData->setColumnWidthTwips(kFecha, std::max(columns[kFecha].width, ui::toTwips(dateWidth)));
    QHBoxLayout *buttons = ui::addButtonBar(layout, "fraBotones");
    m_cNuevo = ui::addNamed<QPushButton>(buttons, "cNuevo", QStringLiteral("Agregar"));
    m_cModificar = ui::addNamed<QPushButton>(buttons, "cModificar", QStringLiteral("Modificar"));
    m_cEliminar = ui::addNamed<QPushButton>(buttons, "cEliminar", QStringLiteral("Eliminar"));
    m_cSalida = ui::addNamed<QPushButton>(buttons, "cSalida", QStringLiteral("Salida"));
    // Records are only added.
    m_cModificar->setEnabled(false);
    m_cEliminar->setEnabled(false);
    connect(m_cNuevo, &QPushButton::clicked, this, [this] { Guarded([this] { addRecord(); }); });
    connect(m_cSalida, &QPushButton::clicked, this, &frmCon_CompetenciaCon::unload);
    resize(ui::twips(13400), ui::twips(5000));
}

void frmCon_CompetenciaCon::onActivate()
{
    // Also when the entry window closes: a new record shows at once.
    Guarded([this] { LoadCompetencia(); });
}

void frmCon_CompetenciaCon::LoadCompetencia()
{
    // Clearing first matters because this runs on every activation; without it each activation
    // would append a second copy of the rows.
    m_lvData->clear();
    const db::Recordset answer =
        RunSql(QStringLiteral("Exec vekGetListasPrecios @OPCION = 'P', @IDARTICULO = ") + db::sqlText(tag()));
    // Rows are gathered first and handed to the list in one call. A null or missing field becomes
    // empty text. Price and date use their display patterns, with empty text when the value is
    // null.
    std::vector<QStringList> rows;
    for (db::Recordset rs = answer; !rs.eof(); rs.moveNext()) {
        const auto text = [&](const char *column) { return rs[QLatin1String(column)].textOr(QString()); };
        rows.push_back({text("TIPO"), text("PRESENTACION"),
                        FormatOr(rs[QStringLiteral("PRECIO")].value(), format::patterns::Amount, QString()),
                        text("MONEDA"),
                        FormatOr(rs[QStringLiteral("FECHA")].value(), format::patterns::ShownDate, QString()),
                        text("COMPETENCIA"), text("IDUSUARIO"), text("NOTAS")});
    }
    m_lvData->addItems(rows);
}

void frmCon_CompetenciaCon::addRecord()
{
    // The list stays disabled while the entry window is open. The entry window's onUnload enables
    // it again, but only when that window's Tag is "1".
    setEnabled(false);
    auto &entry = ui::form<frmCon_CompetenciaData>();
    // Both tags must be set before showForm. The entry window reads its Presentacion tag while
    // loading types on activation, and checks its own Tag when closing.
    entry.setTag(QStringLiteral("1"));
    SetControlTag(entry.Presentacion(), tag());
    entry.showForm();
}

void frmCon_CompetenciaCon::onUnload()
{
    // FindOpenWindow gives null when the query is not open; in that case closing only unloads this
    // window.
    if (ui::Form *query = FindOpenWindow(kQueryWindow)) {
        query->setEnabled(true);
        ui::activate(query);
    }
}

} // namespace qinv
