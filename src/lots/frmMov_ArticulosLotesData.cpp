/*
 * Edits one lot of an item, new or existing, and writes it with a single vekSetLotes statement.
 * The first activation fixes from gHand.gNewRecord whether the lot is new. save trims and checks
 * the lot number and the date order, then builds the statement. It reads ERRNUM and ERRDESC from
 * the answer and closes only on success. Closing gives back frmMov_ArtCon.
 */
#include "lots/frmMov_ArticulosLotesData.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "lots/DocumentCategories.h"
#include "lots/LotWindows.h"
#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/format/VbFormat.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/MaskedDate.h"
#include "platform/ui/Twips.h"
#include "shell/Database.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"
#include "shell/Session.h"
#include "shell/Teclas.h"

namespace qinv {

namespace {

void refuseArticulosLotesData(const QString &text)
{
    ui::MsgBox(text, ui::Buttons::Ok, QStringLiteral("ERROR"), ui::Icon::Information);
}

} // namespace

frmMov_ArticulosLotesData::frmMov_ArticulosLotesData()
{
    setObjectName(QStringLiteral("frmMov_ArticulosLotesData"));
    setCaption(QStringLiteral("Lotes - Informacion General"));
    // Key preview lets onKeyPreview see Enter before the focused box does.
    setKeyPreview(true);

    auto *layout = new QVBoxLayout(this);
    m_lot = lots::AddLotFields(layout, "FECHA_PRODUCCION", "FECHA_VENCIMIENTO");
    // Typed as day, month and year; shown with the month's name.
    for (QLineEdit *box : {m_lot.produccion, m_lot.vencimiento})
        ui::SetDateDisplayFormat(box, format::patterns::ShownDate);

    QHBoxLayout *buttons = ui::addButtonBar(layout, "Frame1");
    m_btActualizar = ui::addNamed<QPushButton>(buttons, "btActualizar", QStringLiteral("Grabar"));
    m_btRegresar = ui::addNamed<QPushButton>(buttons, "btRegresar", QStringLiteral("Salir"));
    setTabOrder(m_lot.vencimiento, m_btActualizar);

    connect(m_btActualizar, &QPushButton::clicked, this, [this] { Guarded([this] { save(); }); });
    connect(m_btRegresar, &QPushButton::clicked, this, &ui::Form::unload);

    resize(ui::twips(7800), ui::twips(3900));
}

bool frmMov_ArticulosLotesData::onKeyPreview(QKeyEvent *event)
{
    // Enter moves on; this window has no key for the field before.
    if (event->type() != QEvent::KeyPress || event->modifiers() & ~Qt::KeypadModifier)
        return false;
    // Keypad Enter still counts, since the keypad modifier is masked out above; Enter held with
    // Shift or Ctrl is left alone.
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    focusNextChild();
    return true;
}

void frmMov_ArticulosLotesData::onActivate()
{
    // Only the first activation reads the global, so later activations keep that choice even if
    // gNewRecord has changed since.
    if (!m_firstActivation)
        return;
    m_firstActivation = false;
    m_newRecord = gHand.gNewRecord;
}

QString frmMov_ArticulosLotesData::statement() const
{
    // Dates go as the newer lot window sends them to the same procedure.
    QString sql = QStringLiteral("EXEC vekSetLotes @IDARTICULO=") + db::sqlText(m_lot.idArticulo->text()) +
                  QStringLiteral(",@NUMERO_LOTE=") + db::sqlText(m_lot.numero->text()) + QStringLiteral(",@CANTIDAD=") +
                  db::sqlNum(ParseAmount(m_lot.cantidad->text())) + QLatin1Char(',');
    sql += lots::LotDateParameters(m_lot.produccion, m_lot.vencimiento, QString(), QStringLiteral(","));
    // A new lot sends no @IDLOTE and ends with option N; a change adds the lot key from idLote and
    // ends with option M.
    if (m_newRecord)
        return sql + QStringLiteral("@OPCION='N'");
    return sql + QStringLiteral("@IDLOTE=") + db::sqlNum(KeyNumber(m_lot.idLote->text())) +
           QStringLiteral(",@OPCION='M'");
}

void frmMov_ArticulosLotesData::save()
{
    // The trimmed text is written back, so a number made only of blanks is refused as empty.
    m_lot.numero->setText(TrimBlanks(m_lot.numero->text()));
    if (m_lot.numero->text().isEmpty()) {
        refuseArticulosLotesData(QStringLiteral("DEBE INGRESAR UN NUMERO DE LOTE VALIDO"));
        return;
    }
    const auto produccion = ui::EnteredDate(m_lot.produccion);
    const auto vencimiento = ui::EnteredDate(m_lot.vencimiento);
    // Either date may be left blank, and then no order is checked; equal dates pass, since only an
    // earlier expiry is refused.
    if (produccion && vencimiento && *vencimiento < *produccion) {
        refuseArticulosLotesData(QStringLiteral("LA FECHA DE VENCIMIENTO DEBE SER MAYOR A LA DE PRODUCCION"));
        return;
    }
    const db::Recordset answer = RunSql(statement());
    // An answer without ERRNUM counts as 0, that is, as success.
    if (answer[QStringLiteral("ERRNUM")].intOr(0) != 0) {
        refuseArticulosLotesData(answer[QStringLiteral("ERRDESC")].textOr(QString()));
        return;
    }
    // Only a change is confirmed; a new lot closes without a message.
    if (!m_newRecord)
        ui::MsgBox(QStringLiteral("REGISTRO MODIFICADO EXITOSAMENTE"), ui::Buttons::Ok, QStringLiteral("INFO"),
                   ui::Icon::Information);
    unload();
}

void frmMov_ArticulosLotesData::onUnload()
{
    lots::GiveBack(QStringLiteral("frmMov_ArtCon"));
}

} // namespace qinv
