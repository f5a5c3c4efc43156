/*
 * Builds the window and the layout of the entry documents with their cost. The window collects a
 * period, a supplier range and a state. loadLists asks the server for the default range codes,
 * then shows their names. showSupplier looks up one code, and on a miss it empties both the box
 * and its name label. One statement feeds print, which previews the layout grouped by IDMOVIMIENTO
 * with group and report cost totals, and generate, which hands the rows to a workbook through the
 * grid.
 */
#include "reports/frmRep_MovCos.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "lookups/frmCon_Proveedores.h"
#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Grid.h"
#include "platform/ui/LeaveCheck.h"
#include "platform/ui/Twips.h"
#include "shell/Database.h"
#include "shell/Funciones.h"
#include "shell/Teclas.h"

namespace qinv {

using report::Section;

namespace {

// Portrait letter between margins of 720.
constexpr int kWidthMovCos = 10800;
// The same title goes into the company block of the layout and into lReporte in print.
const QString kTitle = QStringLiteral("REPORTE DE INGRESOS CON COSTO");

} // namespace

frmRep_MovCos::frmRep_MovCos() : ReportFilter("frmRep_MovCos", QStringLiteral("Reporte de Ingresos con Costo"))
{
    QFormLayout *form = fields();
    m_fInicial = ui::addNamedRow<ui::DateBox>(form, QStringLiteral("Fecha Inicial:"), "fInicial");
    m_fFinal = ui::addNamedRow<ui::DateBox>(form, QStringLiteral("Fecha Final:"), "fFinal");
    // name is a reference to the member pointer, so each call sets m_pnInicial or m_pnFinal, and
    // the returned box is stored by the caller. The handlers below capture the box and label
    // pointers by value.
    const auto supplierRow = [this, form](const QString &label, const char *boxName, const char *nameName,
                                          QLabel *&name) {
        auto *row = new QHBoxLayout;
        auto *box = ui::named<QLineEdit>(boxName);
        name = ui::named<QLabel>(nameName);
        row->addWidget(box);
        row->addWidget(name, 1);
        form->addRow(label, row);
        // Codes are at most five characters; the upper-case filter makes typed codes upper case
        // before lookup.
        box->setMaxLength(5);
        box->setFixedWidth(ui::twips(900));
        name->setMinimumWidth(ui::twips(3600));
        QPalette palette = box->palette();
        palette.setColor(QPalette::Base, QColor(0xFF, 0xC0, 0x80));
        box->setPalette(palette);
        InstallUpperCase(box);
        // Releasing F1 in the box opens the supplier pick list, which is given both the box and
        // its name label.
        onPickKeys(box, F1Key::Release, [this, box, name] { openPickList<frmCon_Proveedores>(this, box, name); });
        // Leaving never holds the focus: an unknown code just empties the box.
        ui::CheckOnLeave(box, [this, box, name] {
            Guarded([&] { showSupplier(box, name); });
            return true;
        });
        return box;
    };
    m_pInicial = supplierRow(QStringLiteral("Proveedor Inicial:"), "pInicial", "pnInicial", m_pnInicial);
    m_pFinal = supplierRow(QStringLiteral("Proveedor Final:"), "pFinal", "pnFinal", m_pnFinal);
    m_cbTipo = ui::addNamedRow<QComboBox>(form, QStringLiteral("Estado:"), "cbTipo");
    m_cbTipo->setMinimumWidth(ui::twips(3000));

    // Kept only for generate, which passes it to showInWorkbook.
    m_vsData = addHandOverGrid(1);
    connect(addButton("cImprimir", QStringLiteral("Imprimir")), &QPushButton::clicked, this, &frmRep_MovCos::print);
    connect(addButton("cGenerar", QStringLiteral("Generar")), &QPushButton::clicked, this, &frmRep_MovCos::generate);
}

void frmRep_MovCos::loadDefaults()
{
    // The period runs from the first of the current month through today; on the 17th it covers 17
    // days.
    m_fInicial->setDate(firstOfMonth());
    m_fFinal->setDate(today());
    m_cbTipo->clear();
    // Only the first letter of an entry (T, P or O) is sent as ESTADO; print shows the whole
    // entry.
    m_cbTipo->addItems({QStringLiteral("T - Todos los estados"), QStringLiteral("P - Pendientes de Costear"),
                        QStringLiteral("O - Operado y Costeado")});
    m_cbTipo->setCurrentIndex(0);
}

void frmRep_MovCos::loadLists()
{
    Guarded([this] {
        {
            // The inner block ends this scope before showSupplier opens its own.
            DbScope connection;
            db::Recordset rs = Execute(QStringLiteral("Exec vekGetProveedores @OPCION ='E'"));
            // With no row, both boxes keep their text; a null INI or FIN gives an empty box.
            if (!rs.eof()) {
                m_pInicial->setText(rs.field(QStringLiteral("INI")).textOr({}));
                m_pFinal->setText(rs.field(QStringLiteral("FIN")).textOr({}));
            }
        }
        // Each default code is then looked up, so a code the lookup does not find is cleared with
        // its name.
        showSupplier(m_pInicial, m_pnInicial);
        showSupplier(m_pFinal, m_pnFinal);
    });
}

void frmRep_MovCos::showSupplier(QLineEdit *box, QLabel *name)
{
    DbScope connection;
    db::Recordset rs = Execute(db::Exec(QStringLiteral("Exec vekGetProveedores"))
                                   .text(QStringLiteral("IDPROVEEDOR"), box->text())
                                   .text(QStringLiteral("OPCION"), QStringLiteral("D")));
    // On a miss, the empty box is what statement later sends as that end of the range.
    if (rs.eof()) {
        box->clear();
        name->clear();
        return;
    }
    // Only the label changes on a hit; the box keeps the code as typed.
    name->setText(rs.field(QStringLiteral("NOMBRE")).textOr({}));
}

QString frmRep_MovCos::statement() const
{
    // Unlike the other reports, parameters go through db::Exec by name. The dates go in ISO form
    // (yyyy-MM-dd), while the captions in print use dd/MM/yyyy.
    return db::Exec(QStringLiteral("Exec vekRepMovCos"))
        .text(QStringLiteral("OPCION"), QStringLiteral("A"))
        .text(QStringLiteral("FECHA_INICIAL"), m_fInicial->date().toString(Qt::ISODate))
        .text(QStringLiteral("FECHA_FINAL"), m_fFinal->date().toString(Qt::ISODate))
        .text(QStringLiteral("PINICIAL"), m_pInicial->text())
        .text(QStringLiteral("PFINAL"), m_pFinal->text())
        .text(QStringLiteral("ESTADO"), m_cbTipo->currentText().left(1));
}

void frmRep_MovCos::print()
{
    Guarded([this] {
        auto &layout = report::instance<arRep_MovCos>();
        layout.prepare(statement());
        layout.control(QStringLiteral("lReporte")).setCaption(kTitle);
        layout.control(QStringLiteral("lRango"))
            .setCaption(QStringLiteral("DE: ") + m_fInicial->date().toString(QStringLiteral("dd/MM/yyyy")) +
                        QStringLiteral("   A: ") + m_fFinal->date().toString(QStringLiteral("dd/MM/yyyy")));
        // The state caption shows the full entry, for example "P - Pendientes de Costear".
        layout.control(QStringLiteral("lRango2")).setCaption(m_cbTipo->currentText());
        layout.preview();
    });
}

void frmRep_MovCos::generate()
{
    // The same statement as the preview, with no preview step; amounts use the ##,##0.00 pattern,
    // and the window caption names the output.
    showInWorkbook(m_vsData, statement(), caption(), QStringLiteral("##,##0.00"));
}

// The page header has zero height, so the column titles are drawn in each group header at 340,
// under the movement type's id and description.
arRep_MovCos::arRep_MovCos()
    : FrameLayout(
          QStringLiteral("arRep_MovCos"),
          {.orientation = QPageLayout::Portrait, .leftMargin = 720, .rightMargin = 720, .shading = RowShading::None})
{
    Section &rh = reportHeader();
    rh.setHeight(1440);
    addCompanyBlock(rh, kWidthMovCos, kTitle);
    rh.addLabel(QStringLiteral("lRango"), {1560, 800, kWidthMovCos - 1560, 240}).size(9).bold();
    rh.addLabel(QStringLiteral("lRango2"), {1560, 1060, kWidthMovCos - 1560, 240}).size(9).bold();
    pageHeader().setHeight(0);

    const ListFont font{QStringLiteral("Arial"), 7, 240};
    Group type = addGroup(QStringLiteral("ghTipo"), QStringLiteral("gfTipo"), QStringLiteral("IDMOVIMIENTO"));
    Section &gh = type.header;
    gh.setHeight(640);
    gh.addField(QStringLiteral("IDMOVIMIENTO"), {0, 40, 600, 260}, QStringLiteral("IDMOVIMIENTO"))
        .font(font.family, 9, true);
    gh.addField(QStringLiteral("DESCRIPCION"), {660, 40, 6000, 260}, QStringLiteral("DESCRIPCION"))
        .font(font.family, 9, true);
    // Each entry with a title places a caption in the group header and a field in the detail. The
    // two entries without a title add only a detail field, beside the supplier code and the
    // reference series.
    addListColumns(gh, 340, detail(),
                   {
                       {"lNumero", "NUMERO", "NUMERO", "NUMERO", 0, 900},
                       {"lFecha", "FECHA", "FECHA", "FECHA", 960, 1100, "dd-mmm-yyyy"},
                       {"lProveedor", "PROVEEDOR", "IDPROVEEDOR", "IDPROVEEDOR", 2120, 600, nullptr, false, 1400},
                       {nullptr, nullptr, "NOMBRE", "NOMBRE", 2740, 2900},
                       {"lReferencia", "REFERENCIA", "REFSERIE", "REFSERIE", 5700, 500, nullptr, false, 1400},
                       {nullptr, nullptr, "REFNUMERO", "REFNUMERO", 6220, 1000},
                       {"lUsuarioMov", "USUARIO", "USUARIO", "USUARIO", 7280, 1100},
                       {"lEstado", "E", "ESTADO", "ESTADO", 8440, 300},
                       {"lCosto", "COSTO", "COSTO", "COSTO", 8800, 2000, "#,##0.00", true},
                   },
                   font);
    gh.addLine(QStringLiteral("lnTipo"), 0, 610, kWidthMovCos, 610);
    detail().setHeight(font.rowHeight);

    // Each total lines up under the COSTO column at 8800, and 8800 + 2000 = 10800 reaches the
    // right margin. The label sits right-aligned just to its left, at 7280.
    const auto total = [&font](Section &section, const char *label, const char *sum, report::Summary scope, int top) {
        section.addLabel(QLatin1String(label), {7280, top, 1400, 240}, QStringLiteral("TOTAL:"))
            .font(font.family, 8, true)
            .align(Qt::AlignRight);
        section
            .addField(QLatin1String(sum), {8800, top, 2000, 240}, QStringLiteral("COSTO"), QStringLiteral("#,##0.00"))
            .font(font.family, 8, true)
            .align(Qt::AlignRight)
            .sum(scope);
    };
    Section &gf = type.footer;
    gf.setHeight(420);
    // The group sum covers the rows of one movement type.
    total(gf, "lTotalTipo", "fTotalTipo", report::Summary::Group, 40);
    gf.addLine(QStringLiteral("lnTotalTipo"), 0, 340, kWidthMovCos, 340);
    addPageFooter(kWidthMovCos);
    Section &rf = reportFooter();
    rf.setHeight(360);
    rf.addLine(QStringLiteral("lnTotal"), 0, 30, kWidthMovCos, 30);
    // The report sum covers every row; it is placed at 80, below the line at 30.
    total(rf, "lTotal", "fTotal", report::Summary::Report, 80);
}

} // namespace qinv
