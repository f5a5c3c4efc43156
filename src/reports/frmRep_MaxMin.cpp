/*
 * Builds the window and the layout of the maximums and minimums report. The window collects a code
 * range, a direction chosen by two radio buttons, and a quantity. statement sends them together
 * with the report key. print prepares arRep_MaxMin with that statement and the same key, writes
 * the range and the condition into two header captions, and previews. The layout puts the company
 * block and those captions in the report header, column titles in the page header, four fields per
 * item in the detail, and the chosen warehouses in the report footer.
 */
#include "reports/frmRep_MaxMin.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "platform/db/Sql.h"
#include "platform/format/VbFormat.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Twips.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"
#include "shell/Teclas.h"

namespace qinv {

namespace {

// Portrait letter between side margins of 360 twips.
constexpr int kWidthMaxMin = 11520;

} // namespace

frmRep_MaxMin::frmRep_MaxMin()
    : ReportFilter("frmRep_MaxMin", QStringLiteral("Reporte de Maximos y Minimos"), QStringLiteral("IR7-"))
{
    QFormLayout *form = fields();
    // The start of the range opens its list when F1 is let go, the end when it goes down.
    const ItemRange range =
        addItemRange(QStringLiteral("CODIGO INICIAL:"), QStringLiteral("CODIGO FINAL:"), F1Key::Release, F1Key::Press);
    m_cInicial = range.first;
    m_cFinal = range.last;

    auto *options = new QHBoxLayout;
    m_opMenor = ui::addNamed<QRadioButton>(options, "opMenor", QStringLiteral("Menor o Igual a:"));
    m_opMayor = ui::addNamed<QRadioButton>(options, "opMayor", QStringLiteral("Mayor o Igual a:"));
    options->addStretch();
    form->addRow(QString(), options);
    m_cMaxMin = ui::addNamedRow<QLineEdit>(form, QStringLiteral("EXISTENCIA EN KILOS/UNIDADES"), "cMaxMin");
    m_cMaxMin->setFixedWidth(ui::twips(2400));
    m_cMaxMin->setAlignment(Qt::AlignRight);
    InstallAmountFilter(m_cMaxMin);

    addWarehouseButton();
    connect(addButton("cImprimir", QStringLiteral("Imprimir")), &QPushButton::clicked, this, &frmRep_MaxMin::print);
}

void frmRep_MaxMin::loadDefaults()
{
    // statement and print read any state with Menor unchecked as Mayor, so this default holds the
    // direction until the user picks.
    m_opMenor->setChecked(true);
}

QString frmRep_MaxMin::statement() const
{
    // The server's own spacing around each "=".
    return QStringLiteral("Exec vekRepMovInv @OPCION='C', @CINICIAL= ") + db::sqlText(m_cInicial->text()) +
           QStringLiteral(", @CFINAL = ") + db::sqlText(m_cFinal->text()) + QStringLiteral(", @IDREPORTE=") +
           db::sqlText(reportKey()) + QStringLiteral(", @MAXMIN = ") + db::sqlNum(ParseAmount(m_cMaxMin->text())) +
           QStringLiteral(", @MAYORMENOR = ") +
           db::sqlText(m_opMenor->isChecked() ? QStringLiteral("<") : QStringLiteral(">"));
}

void frmRep_MaxMin::print()
{
    Guarded([this] {
        auto &layout = report::instance<arRep_MaxMin>();
        // The same reportKey that the statement sends as @IDREPORTE is handed to prepare.
        layout.prepare(statement(), reportKey());
        layout.control(QStringLiteral("lRango"))
            .setCaption(QStringLiteral("CODIGOS DEL: ") + m_cInicial->text() + QStringLiteral("  AL: ") +
                        m_cFinal->text());
        // The caption reuses the button's own text in upper case, so "Menor o Igual a:" prints as
        // "MENOR O IGUAL A:" before the formatted quantity.
        const QRadioButton *chosen = m_opMenor->isChecked() ? m_opMenor : m_opMayor;
        layout.control(QStringLiteral("lFechas"))
            .setCaption(chosen->text().toUpper() + QStringLiteral("  ") +
                        format::VbFormat(QVariant(m_cMaxMin->text()), QStringLiteral("##,##0.00")) +
                        QStringLiteral(" KILOGRAMOS / UNIDADES"));
        layout.preview();
    });
}

// On export the report header and both footers are hidden and the page header appears once, so the
// workbook gets one row of titles followed by the item rows.
arRep_MaxMin::arRep_MaxMin()
    : FrameLayout(QStringLiteral("arRep_MaxMin"),
                  {.orientation = QPageLayout::Portrait,
                   .leftMargin = 360,
                   .rightMargin = 360,
                   .warehouses = true,
                   .exportName = QStringLiteral("Reporte de Maximos y Minimos"),
                   .hiddenOnExport = {QStringLiteral("ReportHeader"), QStringLiteral("PageFooter"),
                                      QStringLiteral("ReportFooter")},
                   .pageHeaderOnceOnExport = true})
{
    using report::Section;
    Section &rh = reportHeader();
    rh.setHeight(1500);
    addCompanyBlock(rh, kWidthMaxMin, QStringLiteral("REPORTE DE MAXIMOS Y MINIMOS"));
    // Both range captions start at 1560 and span 11520 − 1560 = 9960, ending at the right margin.
    rh.addLabel(QStringLiteral("lRango"), {1560, 800, kWidthMaxMin - 1560, 260}).size(9).bold();
    rh.addLabel(QStringLiteral("lFechas"), {1560, 1080, kWidthMaxMin - 1560, 260}).size(9).bold();
    addExportFlag(rh);

    Section &ph = pageHeader();
    ph.setHeight(320);
    ph.addLabel(QStringLiteral("tCodigo"), {0, 40, 1800, 240}, QStringLiteral("CODIGO")).size(9).bold();
    ph.addLabel(QStringLiteral("tDescripcion"), {1900, 40, 5600, 240}, QStringLiteral("DESCRIPCION")).size(9).bold();
    ph.addLabel(QStringLiteral("tTipo"), {7600, 40, 2000, 240}, QStringLiteral("TIPO")).size(9).bold();
    // 9700 + 1820 = 11520, so the right-aligned quantity ends exactly at the right margin, as does
    // its detail field.
    ph.addLabel(QStringLiteral("tExistencia"), {9700, 40, 1820, 240}, QStringLiteral("EXISTENCIA"))
        .size(9)
        .bold()
        .align(Qt::AlignRight);
    ph.addLine(QStringLiteral("lnTitulos"), 0, 300, kWidthMaxMin, 300);

    Section &d = detail();
    d.setHeight(240);
    d.addField(QStringLiteral("ARTICULO"), {0, 0, 1800, 240}, QStringLiteral("IDARTICULO")).size(9);
    d.addField(QStringLiteral("DESCRIPCION"), {1900, 0, 5600, 240}, QStringLiteral("DESCRIPCION")).size(9);
    d.addField(QStringLiteral("TIPO"), {7600, 0, 2000, 240}, QStringLiteral("TIPO")).size(9);
    d.addField(QStringLiteral("EXISTENCIA"), {9700, 0, 1820, 240}, QStringLiteral("EXISTENCIA"),
               QStringLiteral("#,##0.00"))
        .size(9)
        .align(Qt::AlignRight);

    addPageFooter(kWidthMaxMin);

    Section &rf = reportFooter();
    rf.setHeight(640);
    rf.addLine(QStringLiteral("lnFin"), 0, 60, kWidthMaxMin, 60);
    // The warehouse list sits at 120, below the closing line at 60.
    addWarehouseList(rf, 120);
}

} // namespace qinv
