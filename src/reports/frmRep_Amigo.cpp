/*
 * Collects a date range, an item range and an optional customs document, checks them, and previews
 * arRep_Amigo with a vekRepAmigo statement. Dates are typed as digits; dateText turns them into
 * day, abbreviated month and year text, and dateOf reads that text back as a QDate. checkDate
 * keeps each date's text in m_inicial or m_final, and statement is built from those kept texts, so
 * it reflects the dates last checked rather than the boxes. The layout groups rows by IdDua;
 * onFormat numbers each block and keeps a running balance in m_balance, restarted in each block
 * header and shown on every row and in the footer.
 */
#include "reports/frmRep_Amigo.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

#include "lookups/zConsultas.h"
#include "platform/db/Sql.h"
#include "platform/format/VbFormat.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/LeaveCheck.h"
#include "platform/ui/MaskedDate.h"
#include "platform/ui/Twips.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"
#include "shell/Windows.h"

namespace qinv {

using report::Section;

namespace {

// Landscape letter between margins of 720.
constexpr int kWidthAmigo = 14400;
const QString kBalanceFormat = QStringLiteral("##,##0.00");
const QString kInvalidDate = QStringLiteral("Fecha Invalida");

// The date a text of the form "01-Dec-2025" names; invalid when it names none.
QDate dateOf(const QString &text)
{
    // Only three dash-separated parts with a two-digit day and a four-digit year are read; a
    // one-digit day or a two-digit year gives an invalid date.
    const QStringList parts = text.split(QLatin1Char('-'));
    if (parts.size() != 3 || parts[0].size() != 2 || parts[2].size() != 4)
        return {};
    // The month part must equal GetMonthAbbrev(m) exactly for some m from 1 to 12. The loop stops
    // at the first match, and month stays 0 when none matches.
    int month = 0;
    for (int m = 1; m <= 12 && month == 0; ++m)
        if (GetMonthAbbrev(m) == parts[1])
            month = m;
    bool dayRead = false;
    bool yearRead = false;
    const int day = parts[0].toInt(&dayRead);
    const int year = parts[2].toInt(&yearRead);
    if (!dayRead || !yearRead || month == 0)
        return {};
    // Qt gives an invalid QDate for a day the month lacks, so day 31 in a 30-day month still comes
    // back invalid.
    return QDate(year, month, day);
}

} // namespace

frmRep_Amigo::frmRep_Amigo() : ReportFilter("frmRep_Amigo", QStringLiteral("Reporte AMIGO"))
{
    QFormLayout *form = fields();
    m_FechaInicial = ui::addNamedRow<QLineEdit>(form, QStringLiteral("Fecha Inicial:"), "FechaInicial");
    m_FechaFinal = ui::addNamedRow<QLineEdit>(form, QStringLiteral("Fecha Final:"), "FechaFinal");
    m_IdArticuloIni = ui::addNamedRow<QLineEdit>(form, QStringLiteral("Articulo Inicial:"), "IdArticuloIni");
    m_IdArticuloFin = ui::addNamedRow<QLineEdit>(form, QStringLiteral("Articulo Final:"), "IdArticuloFin");
    m_IdDua = ui::addNamedRow<QLineEdit>(form, QStringLiteral("Dua Específica:"), "IdDua");
    m_IdDua->setToolTip(QStringLiteral("Llenar este campo ignora el filtro de articulos."));
    // Both date boxes get the date setup and a width of 1400 twips; the three code boxes below get
    // 2400.
    for (QLineEdit *date : {m_FechaInicial, m_FechaFinal}) {
        ui::SetupDateBox(date);
        date->setFixedWidth(ui::twips(1400));
    }
    for (QLineEdit *box : {m_IdArticuloIni, m_IdArticuloFin, m_IdDua})
        box->setFixedWidth(ui::twips(2400));

    QPushButton *cImprimir = addButton("cImprimir", QStringLiteral("Imprimir"));
    connect(cImprimir, &QPushButton::clicked, this, &frmRep_Amigo::print);
    // Printing checks both dates itself; leaving the window checks nothing.
    const QList<QWidget *> exempt{cImprimir, salida()};
    ui::CheckOnLeave(
        m_FechaInicial, [this] { return checkDate(m_FechaInicial, m_inicial); }, exempt);
    ui::CheckOnLeave(
        m_FechaFinal, [this] { return checkDate(m_FechaFinal, m_final); }, exempt);

    // Each item box opens its own lookup on the F1 release, with the box captured per lambda; the
    // document box opens the document lookup instead.
    for (QLineEdit *box : {m_IdArticuloIni, m_IdArticuloFin})
        onPickKeys(box, F1Key::Release, [this, box] { openItemLookup(box); });
    onPickKeys(m_IdDua, F1Key::Release, [this] { openDuaLookup(); });
    setKeyPreview(true);
}

bool frmRep_Amigo::onKeyPreview(QKeyEvent *event)
{
    return moveFocusOnEnterEsc(event);
}

// Dashes, underscores and spaces are dropped, and the first eight remaining characters are read as
// day (two), month number (two) and year (four); any further characters are ignored. For
// "01-12-2025" the digits are "01122025", giving "01", GetMonthAbbrev(12) and "2025" joined by
// dashes.
QString frmRep_Amigo::dateText(const QString &typed)
{
    QString digits = typed;
    digits.remove(QLatin1Char('-')).remove(QLatin1Char('_')).remove(QLatin1Char(' '));
    if (digits.size() <= 7)
        return {};
    return digits.left(2) + QLatin1Char('-') + GetMonthAbbrev(digits.mid(2, 2).toInt()) + QLatin1Char('-') +
           digits.mid(4, 4);
}

bool frmRep_Amigo::checkDate(QLineEdit *box, QString &kept)
{
    // The text is kept even when it names no real date; print only goes on when both checks pass.
    const QString text = dateText(box->text());
    if (!text.isEmpty())
        kept = text;
    // An empty text, from fewer than eight characters, fails the same way as an impossible date
    // and shows the same message.
    if (text.isEmpty() || !dateOf(text).isValid()) {
        ui::MsgBox(kInvalidDate, ui::Buttons::Ok, {}, ui::Icon::Information);
        return false;
    }
    return true;
}

void frmRep_Amigo::openItemLookup(QLineEdit *box)
{
    ConsultasRequest request;
    request.kind = 3;
    request.mode = QStringLiteral("NOR");
    request.codeBox = box;
    Guarded([&] { openConsultas(this, request); });
}

void frmRep_Amigo::openDuaLookup()
{
    // The document's number comes back into the box, its id into the box's Tag.
    ConsultasRequest request;
    request.kind = 22;
    request.mode = QStringLiteral("TAG");
    request.codeBox = m_IdDua;
    Guarded([&] { openConsultas(this, request); });
}

// Each value goes through db::sqlText. The dates are the texts kept by checkDate, not the boxes'
// contents, and the document box takes no part in the statement.
QString frmRep_Amigo::statement() const
{
    return QStringLiteral("Exec vekRepAmigo @Opcion='01', @FechaInicial=") + db::sqlText(m_inicial) +
           QStringLiteral(", @FechaFinal=") + db::sqlText(m_final) + QStringLiteral(", @IdArticuloInicial=") +
           db::sqlText(m_IdArticuloIni->text()) + QStringLiteral(", @IdArticuloFinal=") +
           db::sqlText(m_IdArticuloFin->text());
}

void frmRep_Amigo::print()
{
    // Both dates are checked, each with its own message; the focus goes to
    // the first one that failed.
    const bool startValid = checkDate(m_FechaInicial, m_inicial);
    const bool endValid = checkDate(m_FechaFinal, m_final);
    if (!startValid || !endValid) {
        (startValid ? m_FechaFinal : m_FechaInicial)->setFocus();
        return;
    }
    // Both dates passed checkDate just above, so dateOf gives valid dates here. An end date before
    // the start date stops printing with its own message.
    if (dateOf(m_final) < dateOf(m_inicial)) {
        ui::MsgBox(QStringLiteral("Rango de fecha inválido"), ui::Buttons::Ok, QStringLiteral("error"),
                   ui::Icon::Information);
        return;
    }
    // The report has no way to keep to one document: a chosen one would be
    // silently left out of what the user asked for.
    if (!m_IdDua->text().trimmed().isEmpty()) {
        ShowError(QStringLiteral("LA DUA ESPECIFICA NO SE APLICA A ESTE REPORTE; BORRELA PARA IMPRIMIR"));
        return;
    }
    Guarded([this] {
        auto &layout = report::instance<arRep_Amigo>();
        layout.prepare(statement());
        layout.preview();
    });
}

// Lays out the fixed title lines in the report header, a two-tier heading in each group header, a
// ruled grid of cells in the detail and totals in the group footer. The page header, page footer
// and report footer get no height.
arRep_Amigo::arRep_Amigo()
    : FrameLayout(
          QStringLiteral("arRep_Amigo"),
          {.orientation = QPageLayout::Landscape, .leftMargin = 720, .rightMargin = 720, .shading = RowShading::None})
{
    Section &rh = reportHeader();
    rh.setHeight(1500);
    rh.addLabel(QStringLiteral("lAplicacion"), {0, 0, kWidthAmigo, 260},
                QStringLiteral("APLICACION PARA EL MANEJO DE INVENTARIOS Y GESTION DE CONTROL DE LAS OPERACIONES "
                               "EN ZONAS FRANCAS"))
        .font(QStringLiteral("Arial"), 10, true)
        .align(Qt::AlignHCenter);
    rh.addLabel(QStringLiteral("lAmigo"), {0, 280, kWidthAmigo, 320}, QStringLiteral("AMIGO"))
        .font(QStringLiteral("Arial"), 14, true)
        .align(Qt::AlignHCenter);
    const auto line = [&rh](const char *name, const QString &text, int x, int top) {
        rh.addLabel(QLatin1String(name), {x, top, 7000, 240}, text).font(QStringLiteral("Arial"), 8, true);
    };
    line("l01", QStringLiteral("01 - Empresa: xxxxxxxxxxxxxxx"), 0, 700);
    line("l02", QStringLiteral("02 - Nit: xxxxxxxx-x"), 0, 960);
    line("l03", QStringLiteral("03 - Tipo de Usuario: COMERCIAL"), 0, 1220);
    line("l04", QStringLiteral("04 - Zona Franca: ZONA FRANCA"), 7400, 700);
    line("l05", QStringLiteral("05 - Mes o Periodo: DEL XX-XX-XXXX AL XX-XX-XXXX"), 7400, 960);
    pageHeader().setHeight(0);

    // The columns of the heading, the rows and the totals.
    struct Column {
        int x;
        int width;
    };
    // The columns sit edge to edge: each x is the previous x plus its width, from fecha at 0 to um
    // ending at 13800 + 600 = 14400, the full width.
    constexpr Column fecha{0, 1000}, duaIn{1000, 1500}, tipoIn{2500, 1000}, duaOut{3500, 1500}, tipoOut{5000, 1000},
        articulo{6000, 3600}, partida{9600, 1200}, entradas{10800, 1000}, salidas{11800, 1000}, saldo{12800, 1000},
        um{13800, 600};
    constexpr Column columns[] = {fecha,   duaIn,    tipoIn,  duaOut, tipoOut, articulo,
                                  partida, entradas, salidas, saldo,  um};

    Group block = addGroup(QStringLiteral("ghAmigo"), QStringLiteral("gfAmigo"), QStringLiteral("IdDua"));
    Section &gh = block.header;
    gh.setHeight(1240);
    gh.addLabel(QStringLiteral("lLinea"), {0, 60, 700, 240}, QStringLiteral("LINEA"))
        .font(QStringLiteral("Arial"), 8, true);
    gh.addLabel(QStringLiteral("lblLinea"), {720, 60, 800, 240}).font(QStringLiteral("Arial"), 8, true);
    constexpr int headTop = 380;
    constexpr int headHeight = 820;
    constexpr int upper = 260; // the band over the captions that share a heading
    gh.addBox(QStringLiteral("bxEncabezado"), {0, headTop, kWidthAmigo, headHeight})
        .border(15)
        .back(QColor(0xE0, 0xE0, 0xE0));
    // Each caption is inset 30 on each side and 20 at the top and bottom of its cell, and wraps
    // within it.
    const auto caption = [&gh](const char *name, const char *text, Column c, int top, int height) {
        gh.addLabel(QLatin1String(name), {c.x + 30, top + 20, c.width - 60, height - 40}, QString::fromUtf8(text))
            .font(QStringLiteral("Arial"), 6, true)
            .align(Qt::AlignHCenter)
            .wrap();
    };
    // Captions under a shared heading start at 380 + 260 = 640 and are 820 - 260 = 560 high.
    const int lower = headTop + upper;
    const int lowerHeight = headHeight - upper;
    caption("l06", "06-FECHA", fecha, headTop, headHeight);
    // INGRESO spans both entry columns, 1500 + 1000 = 2500 from x 1000. EGRESO and the quantity
    // heading span their columns the same way.
    caption("lIngreso", "INGRESO", {duaIn.x, duaIn.width + tipoIn.width}, headTop, upper);
    caption("l07", "07 - DUA O DOCUMENTO", duaIn, lower, lowerHeight);
    caption("l08", "08 - TIPO DE DOCUMENTO", tipoIn, lower, lowerHeight);
    caption("lEgreso", "EGRESO", {duaOut.x, duaOut.width + tipoOut.width}, headTop, upper);
    caption("l09", "09 - DUA O DOCUMENTO", duaOut, lower, lowerHeight);
    caption("l10", "10 - TIPO DE DOCUMENTO", tipoOut, lower, lowerHeight);
    caption("l11", "11 - DESCRIPCION DE LA MERCANCIA, PRODUCTO TERMINADO, MATPRI, ENVASE, EMPAQUE O ETIQUETAS",
            articulo, headTop, headHeight);
    caption("l12", "12 - PARTIDA ARANCELARIA", partida, headTop, headHeight);
    caption("l13", "13 - C A N T I D A D", {entradas.x, entradas.width + salidas.width + saldo.width}, headTop, upper);
    caption("lEntradas", "ENTRADAS", entradas, lower, lowerHeight);
    caption("lSalidas", "SALIDAS", salidas, lower, lowerHeight);
    caption("lSaldo", "SALDO", saldo, lower, lowerHeight);
    caption("l14", "14 - UNIDAD DE MEDIDA", um, headTop, headHeight);
    // The rules of the heading: the shared bands, then every column.
    gh.addLine(QStringLiteral("lnIngreso"), duaIn.x, lower, tipoOut.x + tipoOut.width, lower);
    // The two rules at the lower band run from 1000 to 6000, under INGRESO and EGRESO, and from
    // 10800 to 13800, under the quantity heading.
    gh.addLine(QStringLiteral("lnCantidad"), entradas.x, lower, saldo.x + saldo.width, lower);
    // The left edge at 0 is left to the box's border. A column that is second or later under a
    // shared heading gets its rule only from the lower band down, so the heading reads across it.
    // For example, tipoIn at 2500 starts at 640, while duaOut at 3500 runs from 380.
    for (const Column &c : columns) {
        if (c.x == 0)
            continue;
        const bool shared = c.x == tipoIn.x || c.x == tipoOut.x || c.x == salidas.x || c.x == saldo.x;
        gh.addLine(QStringLiteral("lnH%1").arg(c.x), c.x, shared ? lower : headTop, c.x, headTop + headHeight);
    }

    Section &d = detail();
    constexpr int rowHeight = 260;
    d.setHeight(rowHeight);
    // Each cell is inset 40 on the sides and 20 at the top and bottom of the 260-high row; amounts
    // are right-aligned.
    const auto cell = [&d](const char *name, const char *field, Column c, const QString &format = {},
                           bool right = false) -> report::Control & {
        return d
            .addField(QLatin1String(name), {c.x + 40, 20, c.width - 80, rowHeight - 40}, QLatin1String(field), format)
            .font(QStringLiteral("Arial"), 7)
            .align(right ? Qt::AlignRight : Qt::AlignLeft);
    };
    cell("fFecha", "Fecha", fecha, QStringLiteral("dd-MM-yyyy"));
    cell("fDuaEntrada", "DuaIngreso", duaIn);
    cell("fTipoDuaEntrada", "TipoDuaIngreso", tipoIn);
    cell("fDuaSalida", "DuaSalida", duaOut);
    cell("fTipoDuaSalida", "TipoDuaSalida", tipoOut);
    cell("fArticulo", "Articulo", articulo);
    cell("fPartida", "Partida", partida);
    cell("fEntradas", "Entradas", entradas, QStringLiteral("#,##0.00"), true);
    cell("fSalidas", "Salidas", salidas, QStringLiteral("#,##0.00"), true);
    // A label with no field: onFormat sets its caption from the running balance.
    d.addLabel(QStringLiteral("lblSaldo"), {saldo.x + 40, 20, saldo.width - 80, rowHeight - 40})
        .font(QStringLiteral("Arial"), 7)
        .align(Qt::AlignRight);
    cell("fUM", "UM", um);
    d.addField(QStringLiteral("fTipo"), {kWidthAmigo - 1, 0, 1, rowHeight}, QStringLiteral("Tipo"));
    // A rule at every column's left edge, the closing rule at 14400 and the base line make each
    // row a closed grid of cells.
    for (const Column &c : columns)
        d.addLine(QStringLiteral("lnD%1").arg(c.x), c.x, 0, c.x, rowHeight);
    d.addLine(QStringLiteral("lnDFin"), kWidthAmigo, 0, kWidthAmigo, rowHeight);
    d.addLine(QStringLiteral("lnDBase"), 0, rowHeight, kWidthAmigo, rowHeight);

    Section &gf = block.footer;
    gf.setHeight(520);
    gf.addLine(QStringLiteral("lnTotal"), 0, 20, kWidthAmigo, 20);
    gf.addLabel(QStringLiteral("lTotal"), {articulo.x + 40, 60, articulo.width - 80, 240}, QStringLiteral("TOTAL"))
        .font(QStringLiteral("Arial"), 8, true)
        .align(Qt::AlignRight);
    // Entry and exit totals are marked with sum(). The balance total is a label whose caption
    // onFormat sets.
    const auto total = [&gf](const char *name, const char *field, Column c) {
        gf.addField(QLatin1String(name), {c.x + 40, 60, c.width - 80, 240}, QLatin1String(field),
                    QStringLiteral("#,##0.00"))
            .font(QStringLiteral("Arial"), 7, true)
            .align(Qt::AlignRight)
            .sum();
    };
    total("fTEntradas", "Entradas", entradas);
    total("fTSalidas", "Salidas", salidas);
    gf.addLabel(QStringLiteral("lblTSAldo"), {saldo.x + 40, 60, saldo.width - 80, 240})
        .font(QStringLiteral("Arial"), 7, true)
        .align(Qt::AlignRight);
    gf.addField(QStringLiteral("fTUM"), {um.x + 40, 60, um.width - 80, 240}, QStringLiteral("UM"))
        .font(QStringLiteral("Arial"), 7, true);
    pageFooter().setHeight(0);
    reportFooter().setHeight(0);
}

// The base runs first; the block count goes back to zero so each run numbers its blocks from 1.
void arRep_Amigo::onReportStart()
{
    FrameLayout::onReportStart();
    m_block = 0;
}

void arRep_Amigo::onFormat(Section &section)
{
    // A block header starts a new document: its number goes into lblLinea and the balance restarts
    // at zero, so no balance carries from one document to the next.
    if (&section == &groupHeader(0)) {
        ++m_block;
        control(QStringLiteral("lblLinea")).setCaption(QString::number(m_block));
        m_balance = 0;
    } else if (&section == &detail()) {
        // An exit row shows only its date, its exit document, its quantities and the balance.
        const bool entry = value(QStringLiteral("Tipo")).toString() == QLatin1String("E");
        // Tipo "E" marks an entry row; any other value counts as an exit and hides these five
        // controls.
        for (const char *name : {"fDuaEntrada", "fTipoDuaEntrada", "fArticulo", "fPartida", "fUM"})
            control(QLatin1String(name)).setVisible(entry);
        // The balance adds the values as they came, not their two-decimal texts.
        const double in = value(QStringLiteral("Entradas")).toDouble();
        const double out = value(QStringLiteral("Salidas")).toDouble();
        // A zero amount leaves its cell empty instead of showing 0.00.
        control(QStringLiteral("fEntradas")).setVisible(in != 0);
        control(QStringLiteral("fSalidas")).setVisible(out != 0);
        // For an entry of 10 followed by an exit of 4, the balance reads 10.00, then 6.00.
        m_balance += in - out;
        control(QStringLiteral("lblSaldo")).setCaption(format::VbFormat(m_balance, kBalanceFormat));
    } else if (&section == &groupFooter(0)) {
        // The footer shows the balance after the block's last row.
        control(QStringLiteral("lblTSAldo")).setCaption(format::VbFormat(m_balance, kBalanceFormat));
    }
}

} // namespace qinv
