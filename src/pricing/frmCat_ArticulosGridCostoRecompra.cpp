/*
 * Builds the window for a presentation's repurchase cost in dollars, entered either for the whole
 * presentation or per kilo/unit. The presentation's factor converts between the two whenever
 * either box is left. Each activation reloads the stored cost and factor, the related
 * presentations and, at the central agency only, the agencies, with every tick cleared. Saving
 * builds one statement for the presentation and more for each ticked presentation and agency, then
 * runs them one at a time. It then asks the open grid to reread its presentations and closes. The
 * presentation's id is read from the Tag of lPresentacion, which must hold it before the window
 * activates.
 */
#include "pricing/frmCat_ArticulosGridCostoRecompra.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "lookups/zConsultas.h"
#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/format/VbFormat.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/LeaveCheck.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Twips.h"
#include "pricing/PricingForms.h"
#include "pricing/frmCat_ArticulosGrid.h"
#include "shell/Database.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"
#include "shell/Session.h"
#include "shell/Teclas.h"

namespace qinv {

namespace {

// The buttons' captions double as their state: toggleAll compares the caption with kMarkAll to
// decide which way to go.
const QString kMarkAll = QStringLiteral("Marcar Todos");
const QString kUnmarkAll = QStringLiteral("Desmarcar Todos");

QString loaded(double value)
{
    // Format for the costs read from the server in load.
    return format::VbFormat(value, format::patterns::Amount);
}

QString converted(double value)
{
    // Format for the costs rewritten after a conversion or a typed change.
    return format::VbFormat(value, format::patterns::Rate);
}

// A list of the tab, with its "Marcar Todos" under it.
QWidget *checkListPage(ui::ListView *list, QPushButton *toggle)
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(list);
    auto *row = new QHBoxLayout;
    row->addWidget(toggle);
    row->addStretch();
    layout->addLayout(row);
    // The boxes are what save reads to choose the other presentations and the agencies.
    list->setCheckBoxes(true);
    return page;
}

} // namespace

frmCat_ArticulosGridCostoRecompra::frmCat_ArticulosGridCostoRecompra()
{
    setObjectName(QStringLiteral("frmCat_ArticulosGridCostoRecompra"));
    setCaption(QStringLiteral("Costo de Recompra"));
    setKeyPreview(true);
    auto *layout = new QVBoxLayout(this);
    AddTitleBand(layout, QStringLiteral("  Costo de Recompra"));

    auto *fields = new QFormLayout;
    m_lArticulo = ui::addNamedRow<QLabel>(fields, QStringLiteral("Articulo:"), "lArticulo");
    m_lPresentacion = ui::addNamedRow<QLabel>(fields, QStringLiteral("Presentación:"), "lPresentacion");
    for (QLabel *shown : {m_lArticulo, m_lPresentacion}) {
        QFont bold = shown->font();
        bold.setBold(true);
        shown->setFont(bold);
    }
    m_costoPresentacion =
        ui::addNamedRow<QLineEdit>(fields, QStringLiteral("Costo Presentacion:"), "CostoPresentacion");
    m_costoKiloUnidad = ui::addNamedRow<QLineEdit>(fields, QStringLiteral("Costo Kilo/Unidad:"), "CostoKiloUnidad");
    for (QLineEdit *box : {m_costoPresentacion, m_costoKiloUnidad}) {
        box->setAlignment(Qt::AlignRight);
        box->setMaximumWidth(ui::twips(2000));
        InstallAmountFilter(box);
        InstallSelectOnFocus(box);
    }
    m_notas = ui::addNamedRow<QLineEdit>(fields, QStringLiteral("Notas:"), "Notas");
    layout->addLayout(fields);
    auto *dollars = new QLabel(QStringLiteral("Debe ingresar el costo de recompra en Dolares de Estados Unidos."));
    dollars->setStyleSheet(QStringLiteral("color: rgb(192, 0, 0); font-weight: bold"));
    layout->addWidget(dollars);
    auto *inst = ui::addNamed<QLabel>(layout, "lInst",
                                      QStringLiteral("Puede ingresar el precio por presentacion o por Kilo/Unidad el "
                                                     "sistema calculara el campo dejado en blanco."));
    inst->setWordWrap(true);

    m_tabAfectos = ui::addNamed<QTabWidget>(layout, "tabAfectos");
    m_lvPresentaciones = ui::named<ui::ListView>("lvPresentaciones");
    m_lvPresentaciones->addColumn(QStringLiteral("Presentacion"), 3500);
    m_lvPresentaciones->addColumn(QStringLiteral("Proveedor"), 2500);
    m_lvPresentaciones->addColumn(QStringLiteral("IdPresentacion"), 1200);
    m_cMarcarTodoPresentaciones = ui::named<QPushButton>("cMarcarTodoPresentaciones", kMarkAll);
    m_tabAfectos->addTab(checkListPage(m_lvPresentaciones, m_cMarcarTodoPresentaciones),
                         QStringLiteral("Presentaciones Afectas"));
    m_lvAgencias = ui::named<ui::ListView>("lvAgencias");
    m_lvAgencias->addColumn(QStringLiteral("IdAgencia"), 1200);
    m_lvAgencias->addColumn(QStringLiteral("Agencia"), 4000);
    m_cMarcarTodoAgencias = ui::named<QPushButton>("cMarcarTodoAgencias", kMarkAll);
    m_tabAfectos->addTab(checkListPage(m_lvAgencias, m_cMarcarTodoAgencias), QStringLiteral("Agencias Afectas"));

    QHBoxLayout *buttons = ui::addButtonBar(layout, "fraBotones");
    m_cAceptar = ui::addNamed<QPushButton>(buttons, "cAceptar", QStringLiteral("Aceptar"));
    m_cCancelar = ui::addNamed<QPushButton>(buttons, "cCancelar", QStringLiteral("Cancelar"));

    ui::CheckOnLeave(m_costoKiloUnidad, [this] {
        leftKiloUnidad();
        return true;
    });
    ui::CheckOnLeave(m_costoPresentacion, [this] {
        leftPresentacion();
        return true;
    });
    connect(m_cMarcarTodoPresentaciones, &QPushButton::clicked, this,
            [this] { toggleAll(m_lvPresentaciones, m_cMarcarTodoPresentaciones); });
    connect(m_cMarcarTodoAgencias, &QPushButton::clicked, this,
            [this] { toggleAll(m_lvAgencias, m_cMarcarTodoAgencias); });
    connect(m_cAceptar, &QPushButton::clicked, this, [this] { Guarded([this] { save(); }); });
    connect(m_cCancelar, &QPushButton::clicked, this, &frmCat_ArticulosGridCostoRecompra::cancel);
    resize(ui::twips(8000), ui::twips(7400));
}

bool frmCat_ArticulosGridCostoRecompra::atCentral() const
{
    // Compared as written.
    return gSys.gIdAgencia == gSys.gIdCentral;
}

std::optional<double> frmCat_ArticulosGridCostoRecompra::factor() const
{
    // A factor of 0 or less gives no value. Every division by the factor therefore happens only
    // with a positive divisor.
    if (m_factor > 0)
        return m_factor;
    return std::nullopt;
}

void frmCat_ArticulosGridCostoRecompra::onActivate()
{
    // Every return from another window reads what is stored, ticks cleared.
    Guarded([this] { load(); });
    // Tab 1 is the agencies list, usable only at the central agency. Tab 0 is always the one shown
    // after a reload.
    m_tabAfectos->setTabEnabled(1, atCentral());
    m_tabAfectos->setCurrentIndex(0);
}

void frmCat_ArticulosGridCostoRecompra::load()
{
    m_lvPresentaciones->clear();
    m_lvAgencias->clear();
    const QString id = consultas::bareInteger(ControlTag(m_lPresentacion));
    DbScope connection;
    const db::Recordset first = Execute(QStringLiteral("Exec vekGetArt @Opcion = '01', @IdPresentacion=") + id);
    // Without a row, the factor and the cost are both 0, so the kilo/unit box is cleared and
    // disabled. For example, a cost of 50 with a factor of 25 shows 2 per kilo/unit.
    m_factor = first.eof() ? 0 : first[QStringLiteral("Factor")].doubleOr(0);
    const double cost = first.eof() ? 0 : first[QStringLiteral("CostoRecompra")].doubleOr(0);
    m_costoPresentacion->setText(loaded(cost));
    // Without a factor there is nothing to convert with.
    if (const std::optional<double> f = factor())
        m_costoKiloUnidad->setText(loaded(cost / *f));
    else
        m_costoKiloUnidad->clear();
    // A presentation without a factor takes its cost only by the presentation box.
    m_costoKiloUnidad->setEnabled(factor().has_value());

    const db::Recordset presentations = Execute(QStringLiteral("Exec vekGetArt @Opcion = '02', @IdPresentacion=") + id);
    m_lvPresentaciones->addItems(ColumnTexts(
        presentations, {QStringLiteral("Descripcion"), QStringLiteral("Proveedor"), QStringLiteral("IdPresentacion")}));
    // Elsewhere the agencies list stays empty after the clear above, so nothing there can be
    // ticked.
    if (atCentral()) {
        const db::Recordset agencies = Execute(QStringLiteral("Exec vekGetAgencias @Opcion = 'C'"));
        m_lvAgencias->addItems(ColumnTexts(agencies, {QStringLiteral("IdAgencia"), QStringLiteral("Nombre")}));
    }
}

void frmCat_ArticulosGridCostoRecompra::leftKiloUnidad()
{
    const std::optional<double> f = factor();
    // Without a factor the box is disabled and its text is left alone.
    if (!f)
        return;
    const double perUnit = ParseAmount(m_costoKiloUnidad->text());
    // The presentation cost follows the per-unit cost: 2 per kilo/unit with a factor of 25 gives
    // 50.
    m_costoPresentacion->setText(converted(perUnit * *f));
    m_costoKiloUnidad->setText(converted(perUnit));
}

void frmCat_ArticulosGridCostoRecompra::leftPresentacion()
{
    const double cost = ParseAmount(m_costoPresentacion->text());
    // 50 with a factor of 25 gives 2 per kilo/unit. Without a factor only the presentation box is
    // reformatted.
    if (const std::optional<double> f = factor())
        m_costoKiloUnidad->setText(converted(cost / *f));
    m_costoPresentacion->setText(converted(cost));
}

void frmCat_ArticulosGridCostoRecompra::save()
{
    // The box being left converts first: the values saved are those shown.
    if (!ui::CheckFocusedBox(this))
        return;
    const double cost = ParseAmount(m_costoPresentacion->text());
    const double perUnit = ParseAmount(m_costoKiloUnidad->text());
    // Only both zero is refused. A cost typed into either box has already been converted into the
    // other by the leave check above.
    if (cost == 0 && perUnit == 0) {
        ShowError(QStringLiteral("El costo de recompra no puede ser Cero"));
        m_costoPresentacion->setFocus();
        return;
    }
    // Without a factor the two costs cannot agree.
    if (!factor()) {
        ShowError(QStringLiteral("LA PRESENTACION NO TIENE FACTOR VALIDO"));
        return;
    }
    const QString id = consultas::bareInteger(ControlTag(m_lPresentacion));
    const QString user = QStringLiteral(",@IdUsuario=") + db::sqlText(gLogin.gIdUsuario);
    const QString notes = QStringLiteral(",@Notas=") + db::sqlText(m_notas->text());
    // Ids of the ticked presentations from their third column, each of which gets its own
    // statements below.
    std::vector<QString> checkedIds;
    for (int r = 0; r < m_lvPresentaciones->count(); ++r)
        if (m_lvPresentaciones->checked(r))
            checkedIds.push_back(consultas::bareInteger(m_lvPresentaciones->subItem(r, 2)));

    std::vector<QString> statements;
    // Option '01' sets both costs on this presentation. Option '02' sets only the per-unit cost on
    // each ticked presentation. At the central agency, option '03' ties each ticked agency to this
    // presentation and to every ticked one. With 2 presentations and 3 agencies ticked, that makes
    // 1 + 2 + 3 × 3 = 12 statements.
    statements.push_back(QStringLiteral("Exec vekSetArt @Opcion = '01',@IdPresentacion=") + id +
                         QStringLiteral(",@CostoRecompra=") + db::sqlNum(cost) + QStringLiteral(",@CostoKU=") +
                         db::sqlNum(perUnit) + user + notes);
    for (const QString &other : checkedIds)
        statements.push_back(QStringLiteral("Exec vekSetArt @Opcion = '02',@IdPresentacion=") + other +
                             QStringLiteral(",@CostoKU=") + db::sqlNum(perUnit) + user + notes);
    if (atCentral()) {
        for (int a = 0; a < m_lvAgencias->count(); ++a) {
            if (!m_lvAgencias->checked(a))
                continue;
            const QString head =
                QStringLiteral("Exec vekSetArt @Opcion = '03',@IdAgencia=") + db::sqlText(m_lvAgencias->text(a));
            statements.push_back(head + QStringLiteral(",@IdPresentacion=") + id + user);
            for (const QString &other : checkedIds)
                statements.push_back(head + QStringLiteral(",@IdPresentacion=") + other + user);
        }
    }
    {
        DbScope connection;
        // Each write is its own call: those already run stay, the rest are not sent.
        for (const QString &sql : statements) {
            if (const std::optional<QString> refusal = ServerRefusal(Execute(sql))) {
                ShowError(*refusal);
                return;
            }
        }
    }
    // Reached only when every statement went through. After a refusal the window stays open and
    // the grid is not reread.
    if (auto *grid = ui::FormRegistry::find<frmCat_ArticulosGrid>())
        grid->GetPresentaciones();
    unload();
}

void frmCat_ArticulosGridCostoRecompra::cancel()
{
    // Closes only after a Yes. Nothing typed is kept, because the next activation reloads from the
    // server.
    if (ui::AskYesNo(QStringLiteral("Desea cancelar la operacion y retornar al grid?"), QStringLiteral("Cancelar")))
        unload();
}

void frmCat_ArticulosGridCostoRecompra::toggleAll(ui::ListView *list, QPushButton *button)
{
    // The caption, not the rows, decides which way.
    const bool mark = button->text() == kMarkAll;
    for (int r = 0; r < list->count(); ++r)
        list->setChecked(r, mark);
    button->setText(mark ? kUnmarkAll : kMarkAll);
}

bool frmCat_ArticulosGridCostoRecompra::onKeyPreview(QKeyEvent *event)
{
    // Enter and Esc pressed anywhere in the window go to moveFocusOnEnterEsc first.
    return moveFocusOnEnterEsc(event);
}

void frmCat_ArticulosGridCostoRecompra::onUnload()
{
    // The grid stayed usable; it only gets the focus back.
    if (auto *grid = ui::FormRegistry::find<frmCat_ArticulosGrid>())
        ui::activate(grid);
}

} // namespace qinv
