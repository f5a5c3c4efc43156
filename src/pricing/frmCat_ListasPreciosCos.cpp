/*
 * Edits by hand the cost of the presentation behind one price row. Each activation reads the row
 * named by the window's Tag, shows the currency in the warning, and keeps the presentation id in
 * IdArticulo's Tag. Grabar sends that presentation, the user and the cost, and closes only when
 * the server accepts. Closing re-enables and activates the price window when it is open.
 */
#include "pricing/frmCat_ListasPreciosCos.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "lookups/zConsultas.h"
#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/format/VbFormat.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/LeaveCheck.h"
#include "platform/ui/Twips.h"
#include "pricing/PricingForms.h"
#include "pricing/frmCat_ListasPreciosPre.h"
#include "shell/Database.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"
#include "shell/Session.h"
#include "shell/Teclas.h"

namespace qinv {

namespace {

// Uses the same Rate pattern as the price window's cost, so both show the cost the same way.
QString costText(double cost)
{
    return format::VbFormat(cost, format::patterns::Rate);
}

} // namespace

frmCat_ListasPreciosCos::frmCat_ListasPreciosCos()
{
    setObjectName(QStringLiteral("frmCat_ListasPreciosCos"));
    setCaption(QStringLiteral("Modificacion Manual de Costo"));
    setKeyPreview(true);
    auto *layout = new QVBoxLayout(this);
    AddTitleBand(layout, QStringLiteral("  Modificación Manual de Costo"));

    auto *grid = new QGridLayout;
    const auto caption = [&](const char *text, int row) {
        grid->addWidget(new QLabel(QLatin1String(text)), row, 0, Qt::AlignRight);
    };
    caption("ARTICULO:", 0);
    m_idArticulo = ui::named<QLabel>("IdArticulo");
    m_descripcion = ui::named<QLabel>("Descripcion");
    grid->addWidget(m_idArticulo, 0, 1);
    grid->addWidget(m_descripcion, 0, 2);
    caption("PRESENTACION:", 1);
    m_presentacion = ui::named<QLabel>("Presentacion");
    grid->addWidget(m_presentacion, 1, 1, 1, 2);
    caption("COSTO:", 2);
    m_costo = ui::named<QLineEdit>("Costo");
    m_costo->setAlignment(Qt::AlignRight);
    m_costo->setMaxLength(20);
    m_costo->setMaximumWidth(ui::twips(2000));
    grid->addWidget(m_costo, 2, 1);
    grid->setColumnStretch(2, 1);
    for (QLabel *shown : {m_idArticulo, m_descripcion, m_presentacion}) {
        QFont bold = shown->font();
        bold.setBold(true);
        shown->setFont(bold);
    }
    layout->addLayout(grid);
    m_lWarn = ui::addNamed<QLabel>(layout, "lWarn");
    m_lWarn->setStyleSheet(QStringLiteral("color: rgb(192, 0, 0); font-weight: bold"));
    layout->addStretch();
    QHBoxLayout *buttons = ui::addButtonBar(layout, "fraBotones");
    m_btActualizar = ui::addNamed<QPushButton>(buttons, "btActualizar", QStringLiteral("Grabar"));
    m_btRegresar = ui::addNamed<QPushButton>(buttons, "btRegresar", QStringLiteral("Salir"));

    InstallAmountFilter(m_costo);
    InstallSelectOnFocus(m_costo);
    // Leaving the box rewrites the typed value in its formatted form, for example "12.5" is parsed
    // and redrawn with the Rate pattern. Returning true always lets the focus go.
    ui::CheckOnLeave(m_costo, [this] {
        m_costo->setText(costText(ParseAmount(m_costo->text())));
        return true;
    });
    setTabOrder(m_costo, m_btActualizar);
    setTabOrder(m_btActualizar, m_btRegresar);
    connect(m_btActualizar, &QPushButton::clicked, this, [this] { Guarded([this] { save(); }); });
    // Salir closes without saving; onUnload still returns to the price window.
    connect(m_btRegresar, &QPushButton::clicked, this, &frmCat_ListasPreciosCos::unload);
    resize(ui::twips(7200), ui::twips(2900));
}

void frmCat_ListasPreciosCos::onActivate()
{
    // Every activation reads the cost as stored, replacing what was typed.
    Guarded([this] { load(); });
}

void frmCat_ListasPreciosCos::load()
{
    // The Tag holds the price row id, which openCostCorrection in the price window sets from its
    // IDTabla label.
    const db::Recordset answer =
        RunSql(QStringLiteral("Exec vekGetArticulos @OPCION='U', @IDTABLA=") + consultas::bareInteger(tag()));
    // A missing row closes the window. onUnload then gives the focus back to the price window.
    if (answer.eof()) {
        ShowError(QStringLiteral("EL REGISTRO SELECCIONADO NO EXISTE"));
        unload();
        return;
    }
    m_lWarn->setText(QStringLiteral("EL COSTO ESTA EN ") + answer[QStringLiteral("MONEDA")].textOr(QString()) +
                     QStringLiteral(", SIN IMPUESTO DE VENTA"));
    // The presentation id is kept in the label's Tag for save(), which sends it instead of the
    // price row id held in the window Tag.
    SetControlTag(m_idArticulo, answer[QStringLiteral("IDPRESENTACION")].textOr(QString()));
    m_costo->setText(costText(answer[QStringLiteral("COSTO")].doubleOr(0)));
    // Focusing and selecting the cost makes typing replace it at once.
    m_costo->setFocus(Qt::OtherFocusReason);
    m_costo->selectAll();
}

void frmCat_ListasPreciosCos::save()
{
    const double cost = ParseAmount(m_costo->text());
    // An emptied box reads as zero: no presentation is left without a cost.
    if (cost == 0) {
        ShowError(QStringLiteral("EL COSTO NO PUEDE SER CERO"));
        return;
    }
    const db::Recordset answer =
        RunSql(QStringLiteral("Exec vekSetArticulos @OPCION='T', @IDPRESENTACION=") +
               consultas::bareInteger(ControlTag(m_idArticulo)) + QStringLiteral(", @USUARIO_MODIFICA=") +
               db::sqlText(gLogin.gIdUsuario) + QStringLiteral(", @COSTO=") + db::sqlNum(cost));
    // On a refusal the window stays open with the typed cost, so it can be corrected.
    if (const std::optional<QString> refusal = ServerRefusal(answer)) {
        ShowError(*refusal);
        return;
    }
    unload();
}

bool frmCat_ListasPreciosCos::onKeyPreview(QKeyEvent *event)
{
    // Only Enter and Escape focus moves are handled here.
    return moveFocusOnEnterEsc(event);
}

void frmCat_ListasPreciosCos::onUnload()
{
    // The price window reads its row again as it gets the focus back.
    if (auto *price = ui::FormRegistry::find<frmCat_ListasPreciosPre>()) {
        price->setEnabled(true);
        ui::activate(price);
    }
}

} // namespace qinv
