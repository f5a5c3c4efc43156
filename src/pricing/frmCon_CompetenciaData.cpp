/*
 * Entry window for one competitor's price of one item. The item code arrives in the Tag of the
 * Presentacion box. The currency combo is filled once on load. Each activation reloads the item's
 * types into Tipo, setting Tipo's Tag to "0" and its selection to none. Picking a type copies its
 * key into Tipo's Tag, which is what save sends. A save that passes the checks and the server
 * closes the window. Closing hands focus back to the list only when this window's Tag is "1".
 */
#include "pricing/frmCon_CompetenciaData.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/format/VbFormat.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/KeyCombo.h"
#include "platform/ui/LeaveCheck.h"
#include "platform/ui/Twips.h"
#include "pricing/PricingForms.h"
#include "pricing/frmCon_CompetenciaCon.h"
#include "shell/Database.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"
#include "shell/Session.h"
#include "shell/Teclas.h"

namespace qinv {

frmCon_CompetenciaData::frmCon_CompetenciaData()
{
    setObjectName(QStringLiteral("frmCon_CompetenciaData"));
    setCaption(QStringLiteral("Ingreso de Precios de la Competencia"));
    setKeyPreview(true);
    auto *layout = new QVBoxLayout(this);
    AddTitleBand(layout, QStringLiteral("  Ingreso de Precios de la Competencia"));
    auto *fields = new QFormLayout;
    m_tipo = ui::addNamedRow<ui::KeyCombo>(fields, QStringLiteral("Tipo"), "Tipo");
    m_presentacion = ui::addNamedRow<QLineEdit>(fields, QStringLiteral("Presentacion:"), "Presentacion");
    // The length limits on these boxes cap what reaches the stored procedure's text parameters.
    m_presentacion->setMaxLength(50);
    m_precio = ui::addNamedRow<QLineEdit>(fields, QStringLiteral("Precio:"), "Precio");
    m_precio->setMaxLength(15);
    m_precio->setAlignment(Qt::AlignRight);
    m_precio->setMaximumWidth(ui::twips(1800));
    m_moneda = ui::addNamedRow<QComboBox>(fields, QStringLiteral("Moneda:"), "Moneda");
    m_competencia = ui::addNamedRow<QLineEdit>(fields, QStringLiteral("Competencia:"), "Competencia");
    m_competencia->setMaxLength(100);
    m_notas = ui::addNamedRow<QLineEdit>(fields, QStringLiteral("Notas:"), "Notas");
    m_notas->setMaxLength(200);
    layout->addLayout(fields);
    layout->addStretch();
    QHBoxLayout *buttons = ui::addButtonBar(layout, "fraBotones");
    m_btActualizar = ui::addNamed<QPushButton>(buttons, "btActualizar", QStringLiteral("Grabar"));
    m_btRegresar = ui::addNamed<QPushButton>(buttons, "btRegresar", QStringLiteral("Salir"));

    // Presentation, competitor and notes are typed in upper case. They, and the price, select
    // their whole text when focused, so typing replaces the old value.
    for (QLineEdit *text : {m_presentacion, m_competencia, m_notas}) {
        InstallUpperCase(text);
        InstallSelectOnFocus(text);
    }
    InstallAmountFilter(m_precio);
    InstallSelectOnFocus(m_precio);
    // On leaving the price box, its text is rewritten as the parsed amount in the Amount pattern,
    // so the box always shows the value save will send. The check returns true, so focus is never
    // held in the box.
    ui::CheckOnLeave(m_precio, [this] {
        m_precio->setText(format::VbFormat(ParseAmount(m_precio->text()), format::patterns::Amount));
        return true;
    });
    // The chain runs presentation, price, currency, competitor, notes and then Grabar. Tipo is
    // outside the chain.
    setTabOrder(m_presentacion, m_precio);
    setTabOrder(m_precio, m_moneda);
    setTabOrder(m_moneda, m_competencia);
    setTabOrder(m_competencia, m_notas);
    setTabOrder(m_notas, m_btActualizar);
    // The chosen key is kept in the combo's Tag rather than read back at save time. If no type is
    // picked, the Tag keeps the "0" that LoadTipos set.
    connect(m_tipo, &QComboBox::activated, this, [this] { SetControlTag(m_tipo, m_tipo->key()); });
    connect(m_btActualizar, &QPushButton::clicked, this, [this] { Guarded([this] { save(); }); });
    connect(m_btRegresar, &QPushButton::clicked, this, &frmCon_CompetenciaData::unload);
    resize(ui::twips(7000), ui::twips(4000));
}

void frmCon_CompetenciaData::onLoad()
{
    Guarded([this] { FillMonedaCombo(m_moneda); });
}

void frmCon_CompetenciaData::onActivate()
{
    Guarded([this] { LoadTipos(); });
}

void frmCon_CompetenciaData::LoadTipos()
{
    // Resetting Tipo's Tag to "0" here means a save made without choosing a type sends type 0, not
    // the key picked on an earlier activation.
    SetControlTag(m_tipo, QStringLiteral("0"));
    m_tipo->clearRows();
    const db::Recordset answer = RunSql(QStringLiteral("Exec vekGetArticulos @OPCION='17', @IDARTICULO = ") +
                                        db::sqlText(ControlTag(m_presentacion)));
    for (db::Recordset rs = answer; !rs.eof(); rs.moveNext())
        m_tipo->addRow(rs[QStringLiteral("DESCRIPCION")].textOr(QString()),
                       rs[QStringLiteral("IDTIPOARTICULO")].textOr(QString()));
    // Index -1 leaves nothing selected, so the user must choose a type explicitly.
    m_tipo->setCurrentIndex(-1);
}

void frmCon_CompetenciaData::save()
{
    // Checks run in screen order. The first one that fails shows its message and returns, and
    // nothing is sent to the server.
    const auto refuse = [](const char *text) { ShowError(QLatin1String(text)); };
    if (TrimBlanks(m_presentacion->text()).isEmpty())
        return refuse("Ingrese el dato de la presentacion cotizada, Ej: Saco 25kg");
    const double price = ParseAmount(m_precio->text());
    // Only a price that ParseAmount reads as exactly zero stops the save here.
    if (price == 0)
        return refuse("Ingrese un precio mayor a cero");
    if (TrimBlanks(m_competencia->text()).isEmpty())
        return refuse("Ingrese el nombre del competidor");
    // The currency id is taken from the first five characters of the combo's visible text,
    // trimmed. The type goes as a number parsed from Tipo's Tag ("0" when none was picked). The
    // user id comes from the login session.
    const db::Recordset answer = RunSql(
        QStringLiteral("Exec vekSetListasPrecios @OPCION = 'P', @IDARTICULO = ") +
        db::sqlText(ControlTag(m_presentacion)) + QStringLiteral(",@IDTIPOARTICULO = ") +
        db::sqlNum(ParseAmount(ControlTag(m_tipo))) + QStringLiteral(",@PRESENTACION = ") +
        db::sqlText(m_presentacion->text()) + QStringLiteral(",@PRECIO = ") + db::sqlNum(price) +
        QStringLiteral(",@IDMONEDA = ") + db::sqlText(m_moneda->currentText().left(5).trimmed()) +
        QStringLiteral(",@COMPETENCIA = ") + db::sqlText(m_competencia->text()) + QStringLiteral(",@USUARIO = ") +
        db::sqlText(gLogin.gIdUsuario) + QStringLiteral(",@NOTAS = ") + db::sqlText(m_notas->text()));
    // The procedure's answer can carry a refusal. It is shown and the window stays open with its
    // data, so the user can correct it and save again.
    if (const std::optional<QString> refusal = ServerRefusal(answer)) {
        ShowError(*refusal);
        return;
    }
    unload();
}

bool frmCon_CompetenciaData::onKeyPreview(QKeyEvent *event)
{
    return moveFocusOnEnterEsc(event);
}

void frmCon_CompetenciaData::onUnload()
{
    // Only when the competitor list opened this window (Tag "1") does closing re-enable and
    // activate that list. That list's activation then reloads it.
    if (tag() != QStringLiteral("1"))
        return;
    if (auto *list = ui::FormRegistry::find<frmCon_CompetenciaCon>()) {
        list->setEnabled(true);
        ui::activate(list);
    }
}

} // namespace qinv
