/*
 * Builds the window and the layout of the movement documents of one type and warehouse in a
 * period, pending or posted. loadLists fills the type and warehouse lists from the server as "id -
 * name" entries and adds the fixed report kinds. statement recovers the ids from the chosen
 * entries: the type through movementTypeId, the warehouse from its padded first five characters,
 * and the kind from its first letter. print prepares arRep_MovimientosDet, puts the full entries
 * into its header captions, and previews it. The layout groups rows by document number, with a
 * shaded header per document and its lines listed below.
 */
#include "reports/frmRep_Movimientos.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QPushButton>

#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Twips.h"
#include "shell/Database.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"

namespace qinv {

using report::Section;

namespace {

// Portrait letter between side margins of 720.
constexpr int kWidthMovimientos = 10800;
// Both the list entries and movementTypeId use this separator, so changing it here changes how ids
// are cut back out.
const QString kSeparator = QStringLiteral(" - ");

} // namespace

frmRep_Movimientos::frmRep_Movimientos()
    : ReportFilter("frmRep_Movimientos", QStringLiteral("Reporte de Movimientos de Inventario"))
{
    QFormLayout *form = fields();
    m_fInicial = ui::addNamedRow<QDateEdit>(form, QStringLiteral("Fecha Inicial:"), "fInicial");
    m_fFinal = ui::addNamedRow<QDateEdit>(form, QStringLiteral("Fecha Final:"), "fFinal");
    // Both date boxes get the same calendar popup and day/month/year display.
    for (QDateEdit *date : {m_fInicial, m_fFinal}) {
        ui::SetSpanishCalendarPopup(date);
        date->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    }
    m_cbTran = ui::addNamedRow<QComboBox>(form, QStringLiteral("Transaccion:"), "cbTran");
    m_cbBodega = ui::addNamedRow<QComboBox>(form, QStringLiteral("Bodega:"), "cbBodega");
    m_cbTipo = ui::addNamedRow<QComboBox>(form, QStringLiteral("Tipo Reporte:"), "cbTipo");
    for (QComboBox *list : {m_cbTran, m_cbBodega, m_cbTipo})
        list->setMinimumWidth(ui::twips(4200));
    connect(addButton("cImprimir", QStringLiteral("Imprimir")), &QPushButton::clicked, this,
            &frmRep_Movimientos::print);
}

void frmRep_Movimientos::loadDefaults()
{
    m_fInicial->setDate(firstOfMonth());
    m_fFinal->setDate(today());
}

void frmRep_Movimientos::loadLists()
{
    // Both server lists are filled under one connection scope. The report-kind list below is
    // filled after this block and needs no database.
    Guarded([this] {
        DbScope connection;
        m_cbTran->clear();
        for (db::Recordset rs = Execute(QStringLiteral("Exec vekGetMovInvTipos @OPCION='B'")); !rs.eof(); rs.moveNext())
            m_cbTran->addItem(rs.field(QStringLiteral("IDMOVIMIENTO")).toText() + kSeparator +
                              rs.field(QStringLiteral("DESCRIPCION")).textOr({}));
        m_cbBodega->clear();
        // The warehouse id is padded to five characters, the width that statement cuts back with
        // left(5) and trims. A five-character id "BOD01" gives "BOD01 - Central", which yields
        // "BOD01".
        for (db::Recordset rs = Execute(QStringLiteral("Exec vekGetBodegas @OPCION='D'")); !rs.eof(); rs.moveNext())
            m_cbBodega->addItem(PadText(rs.field(QStringLiteral("IDBODEGA")).toText(), 5, QStringLiteral("D")) +
                                kSeparator + rs.field(QStringLiteral("NOMBRE")).textOr({}));
    });
    m_cbTipo->clear();
    m_cbTipo->addItems({QStringLiteral("P - PENDIENTES"), QStringLiteral("O - OPERADOS")});
    // Only lists that have entries get a selection. From an empty list, currentText is empty, so
    // statement sends a type id of 0 or an empty warehouse.
    for (QComboBox *list : {m_cbTipo, m_cbBodega, m_cbTran})
        if (list->count() > 0)
            list->setCurrentIndex(0);
}

// "12 - Entrada" gives "12"; an entry with no separator is trimmed and returned whole.
QString frmRep_Movimientos::movementTypeId(const QString &entry)
{
    // Up to the separator, so that an id of any length goes without it.
    const qsizetype end = entry.indexOf(kSeparator);
    return (end < 0 ? entry : entry.left(end)).trimmed();
}

// The type id goes through toLongLong, so an id with non-digits, such as "A1", is sent as 0. The
// dates go in ISO form, and the kind as its first letter, P or O.
QString frmRep_Movimientos::statement() const
{
    // The id goes as a number: whatever the entry holds, only digits reach the statement.
    return QStringLiteral("Exec vekRepMovInv @OPCION='A', @FECHA_INICIAL = ") +
           db::sqlText(m_fInicial->date().toString(Qt::ISODate)) + QStringLiteral(", @FECHA_FINAL = ") +
           db::sqlText(m_fFinal->date().toString(Qt::ISODate)) + QStringLiteral(", @IDMOVIMIENTO=") +
           db::sqlNum(movementTypeId(m_cbTran->currentText()).toLongLong()) + QStringLiteral(", @IDBODEGA=") +
           db::sqlText(m_cbBodega->currentText().left(5).trimmed()) + QStringLiteral(", @TIPO=") +
           db::sqlText(m_cbTipo->currentText().left(1));
}

void frmRep_Movimientos::print()
{
    Guarded([this] {
        auto &layout = report::instance<arRep_MovimientosDet>();
        layout.prepare(statement());
        // The company block is added without a title, so the title comes from this caption at
        // print time.
        layout.control(QStringLiteral("lReporte")).setCaption(QStringLiteral("REPORTE DE MOVIMIENTOS POR TIPO"));
        // Both captions show the whole list entries, id and name together.
        layout.control(QStringLiteral("lTran")).setCaption(m_cbTran->currentText());
        layout.control(QStringLiteral("lBodega")).setCaption(m_cbBodega->currentText());
        layout.preview();
    });
}

// Each change of NUMERO starts a group: a shaded box with the document's number, date, user, state
// and notes in one row at 60, then the line titles at 400. The detail rows follow, and a 120-high
// footer leaves a gap before the next document. The report footer has zero height.
arRep_MovimientosDet::arRep_MovimientosDet()
    : FrameLayout(
          QStringLiteral("arRep_MovimientosDet"),
          {.orientation = QPageLayout::Portrait, .leftMargin = 720, .rightMargin = 720, .shading = RowShading::None})
{
    Section &rh = reportHeader();
    rh.setHeight(1500);
    addCompanyBlock(rh, kWidthMovimientos);
    rh.addLabel(QStringLiteral("lTran"), {1560, 800, kWidthMovimientos - 1560, 260}).size(9).bold();
    rh.addLabel(QStringLiteral("lBodega"), {1560, 1080, kWidthMovimientos - 1560, 260}).size(9).bold();
    pageHeader().setHeight(0);

    Group document = addGroup(QStringLiteral("ghMovimiento"), QStringLiteral("gfMovimiento"), QStringLiteral("NUMERO"));
    Section &gh = document.header;
    gh.setHeight(660);
    gh.addBox(QStringLiteral("bxMovimiento"), {0, 20, kWidthMovimientos, 320}).back(QColor(0xE0, 0xE0, 0xE0));
    const ListFont font{QStringLiteral("Arial"), 8, 240};
    // Captions are bold and fields plain, in the same list font and on the same top, so each label
    // sits beside its value.
    const auto caption = [&gh, &font](const char *name, const char *text, int x, int width, int top) {
        gh.addLabel(QLatin1String(name), {x, top, width, 240}, QString::fromUtf8(text))
            .font(font.family, font.size, true);
    };
    const auto value = [&gh, &font](const char *field, int x, int width, const QString &format = {}) {
        gh.addField(QLatin1String(field), {x, 60, width, 240}, QLatin1String(field), format)
            .font(font.family, font.size);
    };
    caption("lNumero", "#", 60, 200, 60);
    value("NUMERO", 280, 1000);
    caption("lFecha", "FECHA", 1400, 700, 60);
    value("FECHA_INGRESO", 2100, 1300, QStringLiteral("dd-MMM-yyyy"));
    caption("lUsuarioMov", "USUARIO", 3500, 900, 60);
    value("USUARIO", 4400, 1100);
    caption("lEstado", "E", 5600, 200, 60);
    value("ESTADO", 5850, 300);
    caption("lNotasMov", "NOTAS", 6300, 700, 60);
    // The notes fill the row to 60 short of the right edge: 10800 − 7060 = 3740 wide, ending at
    // 10740.
    value("NOTAS", 7000, kWidthMovimientos - 7060);
    // Titles go at 400, below the shaded box that ends at 20 + 320 = 340.
    addListColumns(gh, 400, detail(),
                   {
                       {"lCodigo", "CODIGO", "IDARTICULO", "IDARTICULO", 0, 1600},
                       {"lArticulo", "ARTICULO", "ARTICULO", "ARTICULO", 1700, 4300},
                       {"lPresentacion", "PRESENTACION", "PRESENTACION", "PRESENTACION", 6100, 1800},
                       {"lLote", "LOTE", "LOTE", "LOTE", 8000, 1200},
                       {"lCantidad", "CANTIDAD", "CANTIDAD", "CANTIDAD", 9300, 1500, "#,##0.00", true},
                   },
                   font);
    detail().setHeight(font.rowHeight);
    document.footer.setHeight(120);
    addPageFooter(kWidthMovimientos);
    reportFooter().setHeight(0);
}

} // namespace qinv
