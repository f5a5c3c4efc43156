/*
 * Collects the filter of the replenishment analysis and turns it into one vekRepProyeccion
 * statement for the result window. onLoad fills the invoice-series and warehouse check lists for
 * the logged-in user, and collect stores the ticked codes of a list as a comma list in that list's
 * control tag. Generar reads both month boxes through monthOf, lets check return the first
 * refusal, and builds the statement only when there is none. The result window gets its month
 * columns and the statement text before showFrom is called, because its load needs both.
 */
#include "replenishment/frmCon_AnalisisResurtido01.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/db/Sql.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Twips.h"
#include "replenishment/frmCon_AnalisisResurtido02.h"
#include "shell/Database.h"
#include "shell/Funciones.h"
#include "shell/Session.h"
#include "shell/Teclas.h"

namespace qinv {

namespace {

// A tab holding a check list and its "MarcarTodas" button.
ui::ListView *addCheckTab(QTabWidget *tabs, const QString &caption, const char *listName, const char *buttonName,
                          const QString &codeTitle, const QString &nameTitle, QPushButton **button)
{
    // addTab gives the page to the tab widget, so the page and everything in it live as long as
    // the tabs.
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *list = ui::addNamed<ui::ListView>(layout, listName);
    list->setCheckBoxes(true);
    list->addColumn(codeTitle, 900);
    list->addColumn(nameTitle, 3600);
    // The button goes back through the out-parameter so the constructor can tie it to this list's
    // markAll.
    auto *row = new QHBoxLayout;
    row->addStretch();
    *button = ui::addNamed<QPushButton>(row, buttonName, QStringLiteral("MarcarTodas"));
    layout->addLayout(row);
    tabs->addTab(page, caption);
    return list;
}

// Transit and coverage go into the statement without quotes, so an empty box must still send a
// number: "" becomes "0", "3" stays "3".
QString numberOrZero(const QLineEdit *box)
{
    return box->text().isEmpty() ? QStringLiteral("0") : box->text();
}

} // namespace

frmCon_AnalisisResurtido01::frmCon_AnalisisResurtido01()
{
    setObjectName(QStringLiteral("frmCon_AnalisisResurtido01"));
    setCaption(QStringLiteral("Analisis de Resurtido"));
    auto *layout = new QVBoxLayout(this);

    auto *intro = new QLabel(QStringLiteral("Seleccione el rango de productos para el reporte, dejar en blanco "
                                            "seleccionara todos los productos:"));
    intro->setWordWrap(true);
    layout->addWidget(intro);
    auto *items = new QFormLayout;
    m_idArticuloInicial = ui::addNamedRow<QLineEdit>(items, QStringLiteral("Codigo Inicial:"), "IdArticuloInicial");
    m_idArticuloFinal = ui::addNamedRow<QLineEdit>(items, QStringLiteral("Codigo Final:"), "IdArticuloFinal");
    for (QLineEdit *code : {m_idArticuloInicial, m_idArticuloFinal}) {
        code->setMaxLength(20);
        code->setFixedWidth(ui::twips(2400));
    }
    layout->addLayout(items);

    layout->addWidget(new QLabel(QStringLiteral("Seleccione el rango de tiempo para el reporte:")));
    auto *months = new QFormLayout;
    m_mesIni = ui::addNamedRow<QLineEdit>(months, QStringLiteral("Mes y Año Inicial:"), "MesIni");
    m_mesFin = ui::addNamedRow<QLineEdit>(months, QStringLiteral("Mes y Año Final:"), "MesFin");
    for (QLineEdit *month : {m_mesIni, m_mesFin}) {
        // Two digits, a dash and four digits; monthOf accepts the box only when the mask is fully
        // filled.
        month->setInputMask(QStringLiteral("99-9999;_"));
        month->setFixedWidth(ui::twips(1100));
    }
    m_transito = ui::addNamedRow<QLineEdit>(months, QStringLiteral("Transito (en Meses):"), "Transito");
    m_cobertura = ui::addNamedRow<QLineEdit>(months, QStringLiteral("Cobertura (en Meses):"), "Cobertura");
    for (QLineEdit *count : {m_transito, m_cobertura}) {
        count->setMaxLength(2);
        count->setFixedWidth(ui::twips(600));
        InstallDigitFilter(count);
    }
    layout->addLayout(months);

    m_tabs = ui::addNamed<QTabWidget>(layout, "SSTab1");
    QPushButton *cMS = nullptr;
    QPushButton *cMB = nullptr;
    m_lvSeries = addCheckTab(m_tabs, QStringLiteral("Series Facturas"), "lvSeries", "cMS", QStringLiteral("Serie"),
                             QStringLiteral("Descripcion"), &cMS);
    m_lvBodegas = addCheckTab(m_tabs, QStringLiteral("Bodegas"), "lvBodegas", "cMB", QStringLiteral("Codigo"),
                              QStringLiteral("Bodega"), &cMB);
    connect(cMS, &QPushButton::clicked, this, [this] { markAll(m_lvSeries); });
    connect(cMB, &QPushButton::clicked, this, [this] { markAll(m_lvBodegas); });

    QHBoxLayout *buttons = ui::addButtonBar(layout, "Botones");
    connect(ui::addNamed<QPushButton>(buttons, "cGenerar", QStringLiteral("Generar")), &QPushButton::clicked, this,
            &frmCon_AnalisisResurtido01::Generar);
    connect(ui::addNamed<QPushButton>(buttons, "cSalida", QStringLiteral("Salida")), &QPushButton::clicked, this,
            &ui::Form::unload);
    resize(ui::twips(7200), ui::twips(7800));
}

void frmCon_AnalisisResurtido01::onLoad()
{
    LoadSeriesBodegas();
}

// Both tags and lists are emptied first, so a reload never keeps codes ticked in an earlier load;
// each query then runs in its own Guarded call and sizes its list's columns after filling it.
void frmCon_AnalisisResurtido01::LoadSeriesBodegas()
{
    const QString user = db::sqlText(gLogin.gIdUsuario);
    for (ui::ListView *list : {m_lvSeries, m_lvBodegas}) {
        SetControlTag(list, {});
        list->clear();
    }
    Guarded([&] {
        const db::Recordset series =
            RunSql(QStringLiteral("Exec vekGetSeriesFacturas @Opcion = '04', @IdUsuario=") + user);
        m_lvSeries->addItems(ColumnTexts(series, {"Serie", "Descripcion"}));
        AutoSizeListViewColumns(m_lvSeries);
    });
    Guarded([&] {
        const db::Recordset warehouses = RunSql(QStringLiteral("Exec vekGetBodegas @Opcion='23', @IdUsuario=") + user);
        m_lvBodegas->addItems(ColumnTexts(warehouses, {"IdBodega", "Nombre"}));
        AutoSizeListViewColumns(m_lvBodegas);
    });
}

// Ticks every row and rebuilds the tag at once, so the tag matches the list without waiting for
// check.
void frmCon_AnalisisResurtido01::markAll(ui::ListView *list)
{
    for (int r = 0; r < list->count(); ++r)
        list->setChecked(r, true);
    collect(list);
}

// Reads each row's text in list order: with rows 01, 02 and 05 and only 01 and 05 ticked, the tag
// becomes "01,05"; nothing ticked gives an empty tag, which check refuses.
void frmCon_AnalisisResurtido01::collect(ui::ListView *list)
{
    QStringList codes;
    for (int r = 0; r < list->count(); ++r)
        if (list->checked(r))
            codes << list->text(r);
    SetControlTag(list, codes.join(QLatin1Char(',')));
}

// For "03-2024" the digits are "032024": month 3, year 2024, mm "03", yyyy "2024". A box whose
// mask is not filled gives month 0 and year 0, which check turns into a refusal.
frmCon_AnalisisResurtido01::Month frmCon_AnalisisResurtido01::monthOf(const QLineEdit *box)
{
    const QString digits = box->text().remove(QLatin1Char('-'));
    if (!box->hasAcceptableInput() || digits.size() != 6)
        return {};
    return {digits.left(2).toInt(), digits.mid(2).toInt(), digits.left(2), digits.mid(2)};
}

QString frmCon_AnalisisResurtido01::check(const Month &first, const Month &last)
{
    // A box not filled, month 00 or a month above 12 names no month of the answer.
    if (first.month < 1 || first.month > 12)
        return QStringLiteral("Error en el mes inicial");
    if (last.month < 1 || last.month > 12)
        return QStringLiteral("Error en el mes final");
    // The count includes both ends: 11-2023 to 10-2024 gives 12 + 10 - 11 + 1 = 12 and passes,
    // while 11-2023 to 11-2024 gives 13 and is refused. A reversed range yields a count below one
    // and is left to the month-order test below.
    if ((last.year - first.year) * 12 + last.month - first.month + 1 > 12)
        return QStringLiteral("El maximo de meses analizar es 12");
    // Codes compare as texts, so "9" sorts above "10"; two empty boxes pass, while an initial code
    // with an empty final one is refused, since any text is greater than the empty one.
    if (m_idArticuloInicial->text() > m_idArticuloFinal->text())
        return QStringLiteral("Su rango de articulos esta malo, por favor ingrese un rango correcto donde el final "
                              "es mayor o igual al inicial");
    // With fixed widths "yyyy.mm" orders like dates: "2023.11" is below "2024.01".
    if (first.yyyy + QLatin1Char('.') + first.mm > last.yyyy + QLatin1Char('.') + last.mm)
        return QStringLiteral("Su rango de meses esta malo, por favor ingrese un rango donde el mes final es mayor "
                              "o igual al mes inicial");
    // Collecting here picks up ticks made by hand, not only those of the MarcarTodas buttons,
    // before the tags are tested and later read by Generar.
    collect(m_lvSeries);
    collect(m_lvBodegas);
    if (ControlTag(m_lvSeries).isEmpty())
        return QStringLiteral("Debe seleccionar al menos una serie de facturas");
    if (ControlTag(m_lvBodegas).isEmpty())
        return QStringLiteral("Debe seleccionar al menos una bodega");
    return {};
}

void frmCon_AnalisisResurtido01::Generar()
{
    const Month first = monthOf(m_mesIni);
    const Month last = monthOf(m_mesFin);
    if (const QString refusal = check(first, last); !refusal.isEmpty()) {
        ShowError(refusal);
        return;
    }
    // The months as typed, leading zero kept; an empty transit or coverage is sent as 0.
    const QString sql = QStringLiteral("Exec vekRepProyeccion @Opcion='C',@mInicial=") + first.mm +
                        QStringLiteral(",@aInicial=") + first.yyyy + QStringLiteral(",@mFinal=") + last.mm +
                        QStringLiteral(",@aFinal=") + last.yyyy + QStringLiteral(",@Transito=") +
                        numberOrZero(m_transito) + QStringLiteral(",@Cobertura=") + numberOrZero(m_cobertura) +
                        QStringLiteral(",@Series=") + db::sqlText(ControlTag(m_lvSeries)) +
                        QStringLiteral(",@Bodegas=") + db::sqlText(ControlTag(m_lvBodegas)) +
                        QStringLiteral(",@IdArticuloInicial=") + db::sqlText(m_idArticuloInicial->text()) +
                        QStringLiteral(",@IdArticuloFinal=") + db::sqlText(m_idArticuloFinal->text());
    // The month columns are added before the statement is stored, and both before the window is
    // shown, because its load reads the months to find each month's answer column.
    auto &result = ui::form<frmCon_AnalisisResurtido02>();
    result.AddColumnasMeses(first.month, first.year, last.month, last.year);
    result.rQuery()->setText(sql);
    // This filter stays disabled while the result is open and is enabled and focused again when it
    // closes.
    result.showFrom(this, ui::CallerOnOpen::Disable, ui::CallerOnClose::EnableAndFocus);
}

} // namespace qinv
