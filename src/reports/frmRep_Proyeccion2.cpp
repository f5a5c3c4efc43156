/*
 * Builds the statement for the local reorder-point report and sends it to a preview, a workbook or
 * a CSV file. Each of the three buttons first calls buildConsulta. It checks the month boxes, the
 * month range and the coverage, and only when every check passes does it store the `Exec` text in
 * m_statement. The output step then uses that stored text. The item range and report key come from
 * the ProjectionFilter base, while the "MarcarTodas" button rewrites every series tick through
 * writeTick.
 */
#include "reports/frmRep_Proyeccion2.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

#include "platform/db/Sql.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Twips.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"
#include "shell/Teclas.h"

namespace qinv {

namespace {

// The column headings handed to exportCsv together with the statement.
const QStringList kCsvColumnsProyeccion2{
    QStringLiteral("IdPresentacion"), QStringLiteral("IdAgencia"), QStringLiteral("PedidoSistema"),
    QStringLiteral("IdArticulo"),     QStringLiteral("Articulo"),  QStringLiteral("Presentacion"),
    QStringLiteral("Ventas"),         QStringLiteral("Promedio"),  QStringLiteral("Existencia"),
    QStringLiteral("Cobertura"),      QStringLiteral("Pedido"),    QStringLiteral("Reservado"),
    QStringLiteral("Disponible")};

// The six digits MMYYYY of a month box.
QString monthValue(const QLineEdit *box)
{
    // Keeps digits only, so the dash of the mask and any place left unfilled drop out: a box with
    // two year places empty gives four digits, and buildConsulta then refuses it.
    QString digits;
    for (const QChar c : box->text())
        if (c.isDigit())
            digits += c;
    return digits;
}

} // namespace

frmRep_Proyeccion2::frmRep_Proyeccion2()
    : ProjectionFilter("frmRep_Proyeccion2", QStringLiteral("Punto de Reorden Local"),
                       QStringLiteral("Punto de Reorden Local"))
{
    addItemBoxes();
    addHeading(QStringLiteral("Seleccione el rango de tiempo para el reporte:"));
    // Both month boxes are read through monthValue as MM followed by YYYY; the mask below fixes
    // that order.
    m_MesIni = ui::addNamedRow<QLineEdit>(fields(), QStringLiteral("Mes y Año Inicial:"), "MesIni");
    m_MesFin = ui::addNamedRow<QLineEdit>(fields(), QStringLiteral("Mes y Año Final:"), "MesFin");
    for (QLineEdit *month : {m_MesIni, m_MesFin}) {
        month->setInputMask(QStringLiteral("99-9999;_"));
        month->setFixedWidth(ui::twips(1100));
    }
    // Transit and coverage are typed as whole months; a two-character limit caps them at 99.
    m_Transito = ui::addNamedRow<QLineEdit>(fields(), QStringLiteral("Transito (en Meses):"), "Transito");
    m_Cobertura = ui::addNamedRow<QLineEdit>(fields(), QStringLiteral("Cobertura (en Meses):"), "Cobertura");
    for (QLineEdit *months : {m_Transito, m_Cobertura}) {
        months->setMaxLength(2);
        months->setFixedWidth(ui::twips(600));
        InstallDigitFilter(months);
    }
    addSeriesList();
    // The tag holds the direction of the next click: "M" ticks every series, "D" unticks them.
    m_cMarcarDesmarcar = addButton("cMarcarDesmarcar", QStringLiteral("MarcarTodas"));
    SetControlTag(m_cMarcarDesmarcar, QStringLiteral("M"));
    connect(m_cMarcarDesmarcar, &QPushButton::clicked, this, &frmRep_Proyeccion2::toggleAll);

    addWarehouseButton();
    connect(addButton("cImprimir", QStringLiteral("Imprimir")), &QPushButton::clicked, this,
            &frmRep_Proyeccion2::print);
    // Both exports rebuild the statement from the boxes as they stand; a refused check stops the
    // export after its message.
    connect(addExcelButton(), &QPushButton::clicked, this, [this] {
        if (buildConsulta())
            exportWorkbook(m_statement);
    });
    connect(addCsvButton(), &QPushButton::clicked, this, [this] {
        if (buildConsulta())
            exportCsv(m_statement, kCsvColumnsProyeccion2);
    });
}

// Tag and caption flip only after every row was written, so a failed row leaves the button
// pointing the same way for the next click.
void frmRep_Proyeccion2::toggleAll()
{
    // Every row is written again, ticked already or not; the toggle does not
    // follow ticks made by hand.
    const bool tick = ControlTag(m_cMarcarDesmarcar) == QLatin1String("M");
    // The first row the server refuses stops the loop; the rows before it keep their new tick.
    for (int row = 0; row < series()->count(); ++row)
        if (!writeTick(row, tick))
            return;
    SetControlTag(m_cMarcarDesmarcar, tick ? QStringLiteral("D") : QStringLiteral("M"));
    m_cMarcarDesmarcar->setText(tick ? QStringLiteral("Desmarcar Todas") : QStringLiteral("Marcar Todas"));
}

bool frmRep_Proyeccion2::buildConsulta()
{
    // Shows the message and yields false, so each check below both reports and exits in one
    // statement.
    const auto refuse = [](const char *message) {
        ShowError(QString::fromUtf8(message));
        return false;
    };
    const QString first = monthValue(m_MesIni);
    const QString last = monthValue(m_MesFin);
    // The start month is checked before the end month, so only the first missing one is reported.
    if (first.size() < 6)
        return refuse("Ingrese el dato del mes inicial MM-AAAA (ej. 01-2000)");
    if (last.size() < 6)
        return refuse("Ingrese el dato del mes final MM-AAAA (ej. 01-2000)");
    // Positions 0-1 hold the month and 2-5 the year, as monthValue returns them; a month of 13 or
    // 00 is refused just below.
    const int m1 = first.left(2).toInt();
    const int y1 = first.mid(2, 4).toInt();
    const int m2 = last.left(2).toInt();
    const int y2 = last.mid(2, 4).toInt();
    if (m1 < 1 || m1 > 12 || m2 < 1 || m2 > 12)
        return refuse("Error en el ingreso del rango de fecha");
    // Compares year first and then month: December of one year to January of the next passes
    // because y2 > y1.
    if (y2 < y1 || (y2 == y1 && m2 < m1))
        return refuse("El rango inicial debe ser menor o igual al final");
    // A coverage of 0 or an empty box is refused; transit is not checked and goes in as
    // ParseAmount returns it.
    if (ParseAmount(m_Cobertura->text()) <= 0)
        return refuse("Seleccione el rango de cobertura");
    // Written only after every check passed, so a refused call leaves the previous statement in
    // m_statement. For months 02 and 05 of the same year this gives @mInicial = 2 and @mFinal = 5
    // with both years equal.
    m_statement = QStringLiteral("Exec vekRepProyeccion @OPCION='B' ,@IDREPORTE=") + db::sqlText(reportKey()) +
                  QStringLiteral(",@IDARTICULOINICIAL = ") + db::sqlText(firstCode()) +
                  QStringLiteral(",@IDARTICULOFINAL = ") + db::sqlText(lastCode()) + QStringLiteral(",@mInicial = ") +
                  db::sqlNum(m1) + QStringLiteral(",@mFinal = ") + db::sqlNum(m2) + QStringLiteral(",@aInicial = ") +
                  db::sqlNum(y1) + QStringLiteral(",@aFinal = ") + db::sqlNum(y2) + QStringLiteral(",@Transito = ") +
                  db::sqlNum(ParseAmount(m_Transito->text())) + QStringLiteral(",@Cobertura = ") +
                  db::sqlNum(ParseAmount(m_Cobertura->text()));
    return true;
}

void frmRep_Proyeccion2::print()
{
    // A refused check has already shown its message, so nothing is previewed.
    if (!buildConsulta())
        return;
    Guarded([this] {
        auto &layout = report::instance<arRep_Proyeccion2>();
        // The selections travel in the statement's key; the layout lists no warehouses.
        layout.prepare(m_statement);
        // displayText keeps the mask's dash, so the caption reads as MM-YYYY.
        layout.control(QStringLiteral("lRango"))
            .setCaption(QStringLiteral("MESES DEL: ") + m_MesIni->displayText() + QStringLiteral("  AL: ") +
                        m_MesFin->displayText());
        layout.control(QStringLiteral("lFechas"))
            .setCaption(QStringLiteral("RANGO: ") + firstCode() + QStringLiteral(" - ") + lastCode());
        // Runs last, after the statement and both captions are in the layout.
        layout.preview();
    });
}

// The two heading lists differ only in their last entry.
arRep_Proyeccion2::arRep_Proyeccion2()
    : ProjectionLayout(QStringLiteral("arRep_Proyeccion2"), QStringLiteral("REPORTE DE PUNTO DE REORDEN LOCAL"),
                       QStringLiteral("Reporte de Punto de Re Orden LOCAL"), 180,
                       {QStringLiteral("VENTAS"), QStringLiteral("PROMEDIO"), QStringLiteral("EXISTENCIA"),
                        QStringLiteral("COBERTURA"), QStringLiteral("SUGERIDO")},
                       {QStringLiteral("VENTAS"), QStringLiteral("PROMEDIO"), QStringLiteral("EXISTENCIA"),
                        QStringLiteral("COBERTURA"), QStringLiteral("PEDIDO")})
{
}

} // namespace qinv
