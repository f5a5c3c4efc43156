/*
 * Collects the header of a new purchase receipt, writes it through a stored procedure, then opens
 * the receipt document window and closes itself. Field checks run when the focus leaves a box and
 * again in grabar. grabar shares the m_save flag with checkFecha and checkProveedor: it sets the
 * flag true, each check may clear it, and the header is written only while it stays true. The
 * movement type in every statement comes from ChosenPurchaseType, not from the IDMovimiento box.
 * Unloading re-enables the receipt list unless the hand-over has already happened.
 */
#include "purchases/frmMov_CosNew.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

#include "lookups/PickList.h"
#include "lookups/frmCon_Proveedores.h"
#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/format/VbFormat.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/LeaveCheck.h"
#include "platform/ui/MaskedDate.h"
#include "platform/ui/Twips.h"
#include "purchases/frmMov_CosCon.h"
#include "purchases/frmMov_CosData.h"
#include "purchases/frmMov_CosSeleccion.h"
#include "shell/Database.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"
#include "shell/Session.h"
#include "shell/SystemData.h"
#include "shell/Teclas.h"

namespace qinv {

namespace {

const QString kAuto = QStringLiteral("Auto...");
const QString kRatePattern = QStringLiteral("##,##0.00000");

// Shows the text in an OK-only information box titled ERROR. Refusals of the date, the rate and a
// duplicate invoice use it.
void refuse(const QString &text)
{
    ui::MsgBox(text, ui::Buttons::Ok, QStringLiteral("ERROR"), ui::Icon::Information);
}

// A number typed into a digits box goes as typed; anything else as its value.
QString typedNumber(const QString &text)
{
    // Empty text does not count as digits, so it goes through ParseAmount. Example: "00123" is
    // sent as 00123 unchanged, while "1,234" or "12.5" is sent as sqlNum of its parsed value.
    bool digits = !text.isEmpty();
    for (const QChar c : text)
        digits = digits && c.isDigit();
    return digits ? text : db::sqlNum(ParseAmount(QVariant(text)));
}

} // namespace

frmMov_CosNew::frmMov_CosNew()
{
    setObjectName(QStringLiteral("frmMov_CosNew"));
    setCaption(QStringLiteral("Nuevo Ingreso"));
    // Every key reaches onKeyPreview before the focused box does, so moveFocusOnEnterEsc sees
    // Enter and Esc first.
    setKeyPreview(true);

    auto *layout = new QVBoxLayout(this);
    m_lCatalogos = ui::addNamed<QLabel>(layout, "lCatalogos");
    QFont title = m_lCatalogos->font();
    title.setBold(true);
    title.setPointSizeF(title.pointSizeF() * 1.2);
    m_lCatalogos->setFont(title);

    auto *fields = new QFormLayout;
    fields->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Widths are given in twips and converted by ui::twips; they cap a box's width but never widen
    // it.
    auto narrow = [](QLineEdit *box, int twips) {
        box->setMaximumWidth(ui::twips(twips));
        return box;
    };
    m_idMovimiento = narrow(ui::addNamedRow<QLineEdit>(fields, QStringLiteral("TRANSACCION:"), "IDMovimiento"), 1200);
    m_idMovimiento->setReadOnly(true);
    // onLoad clears the other boxes but not this one. Whatever the caller put here before loading
    // survives into the hand-over.
    m_idMovimiento->setFocusPolicy(Qt::NoFocus);
    m_numero = narrow(ui::addNamedRow<QLineEdit>(fields, QStringLiteral("NUMERO:"), "Numero"), 1200);
    // The number is always the server's: it shows "Auto..." until the header
    // is written, and the window closes then. Nothing typed here would count.
    m_numero->setReadOnly(true);
    m_numero->setFocusPolicy(Qt::NoFocus);
    m_fecha = narrow(ui::addNamedRow<QLineEdit>(fields, QStringLiteral("FECHA:"), "Fecha"), 1500);
    auto *supplier = new QHBoxLayout;
    m_idProveedor = narrow(ui::addNamed<QLineEdit>(supplier, "IdProveedor"), 1500);
    m_proveedor = ui::addNamed<QLineEdit>(supplier, "Proveedor");
    m_proveedor->setReadOnly(true);
    m_proveedor->setFocusPolicy(Qt::NoFocus);
    fields->addRow(QStringLiteral("PROVEEDOR:"), supplier);
    m_refSerie = narrow(ui::addNamedRow<QLineEdit>(fields, QStringLiteral("SERIE FACTURA:"), "RefSerie"), 1200);
    m_refNumero = narrow(ui::addNamedRow<QLineEdit>(fields, QStringLiteral("No. FACTURA:"), "RefNumero"), 1800);
    m_notas = ui::addNamedRow<QLineEdit>(fields, QStringLiteral("NOTAS:"), "Notas");
    m_cbMoneda = ui::addNamedRow<QComboBox>(fields, QStringLiteral("MONEDA:"), "cbMoneda");
    m_cbMoneda->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_tasa = narrow(ui::addNamedRow<QLineEdit>(fields, QStringLiteral("TASA:"), "TASA"), 1500);
    m_tasa->setAlignment(Qt::AlignRight);
    m_cbTipoPrecio = ui::addNamedRow<QComboBox>(fields, QStringLiteral("PRECIO:"), "cbTipoPrecio");
    layout->addLayout(fields);
    layout->addStretch();

    QHBoxLayout *buttons = ui::addButtonBar(layout, "Frame1");
    m_btActualizar = ui::addNamed<QPushButton>(buttons, "btActualizar", QStringLiteral("Grabar"));
    m_btRegresar = ui::addNamed<QPushButton>(buttons, "btRegresar", QStringLiteral("Salir"));

    ui::SetupDateBox(m_fecha);
    ui::SetDateDisplayFormat(m_fecha, format::patterns::ShownDate);
    for (QLineEdit *box : {m_idProveedor, m_refSerie, m_notas})
        InstallUpperCase(box);
    InstallDigitFilter(m_refNumero);
    InstallAmountFilter(m_tasa);
    for (QLineEdit *box : {m_fecha, m_idProveedor, m_refSerie, m_refNumero, m_notas, m_tasa})
        InstallSelectOnFocus(box);
    // Leaving a box for another control of this window checks it; "Salir" and
    // the supplier list opened from the box, with its code half typed, do not.
    // The date keeps the focus until it is a good one.
    ui::CheckOnLeave(m_fecha, [this] { return checkFecha(); }, {m_btRegresar});
    // Returning true always lets the focus go. An unknown code only clears the name and the save
    // flag.
    ui::CheckOnLeave(
        m_idProveedor,
        [this] {
            Guarded([this] { checkProveedor(); });
            return true;
        },
        {m_btRegresar});
    ui::CheckOnLeave(
        m_tasa,
        [this] {
            showRate();
            return true;
        },
        {m_btRegresar});
    onPickRequest(m_idProveedor, PickKeys::DoubleClickOrF1,
                  [this] { openPickList<frmCon_Proveedores>(this, m_idProveedor, m_proveedor); });

    connect(m_btActualizar, &QPushButton::clicked, this, &frmMov_CosNew::grabar);
    connect(m_btRegresar, &QPushButton::clicked, this, &frmMov_CosNew::salir);
    resize(ui::twips(7800), sizeHint().height());
}

void frmMov_CosNew::onLoad()
{
    // Each load starts a fresh header: today's date, the number shown as Auto..., the boxes
    // cleared and the price type back on its first entry.
    ui::SetBoxDate(m_fecha, QDate::currentDate());
    m_numero->setText(kAuto);
    for (QLineEdit *box : {m_idProveedor, m_proveedor, m_refSerie, m_refNumero, m_notas, m_tasa})
        box->clear();
    m_cbTipoPrecio->clear();
    m_cbTipoPrecio->addItems({QStringLiteral("I - INCLUYE IMPUESTO"), QStringLiteral("N - NO INCLUYE IMPUESTO")});
    m_cbTipoPrecio->setCurrentIndex(0);
    // The currency list is refilled on each load. An error there is caught, so the rest of the
    // form still opens.
    Guarded([this] { FillMonedaCombo(m_cbMoneda); });
    // The date comes filled in: the supplier is the first box to fill.
    m_idProveedor->setFocus();
}

void frmMov_CosNew::onUnload()
{
    // Any way out but the hand-over gives the receipt list back.
    if (m_handedOver)
        return;
    // find gives null when the list window is not loaded, and then nothing is re-enabled.
    if (auto *list = ui::FormRegistry::find<frmMov_CosCon>()) {
        list->setEnabled(true);
        ui::activate(list);
    }
}

bool frmMov_CosNew::onKeyPreview(QKeyEvent *event)
{
    return moveFocusOnEnterEsc(event);
}

bool frmMov_CosNew::checkFecha()
{
    // An empty optional means the text is no date. The check then stops before the period check.
    const auto date = ui::EnteredDate(m_fecha);
    if (!date) {
        refuse(QStringLiteral("INGRESE UNA FECHA VALIDA"));
        m_save = false;
        return false;
    }
    bool open = false;
    // If CheckOpenPeriod raises, open stays false. An error therefore counts as a closed period
    // and clears the save flag.
    Guarded([&] { open = CheckOpenPeriod(*date); });
    if (!open)
        m_save = false;
    return open;
}

void frmMov_CosNew::checkProveedor()
{
    // The statement goes through gDb.gSqlText, which the type window also writes. The code is
    // quoted by db::sqlText.
    gDb.gSqlText =
        QStringLiteral("EXEC vekGetProveedores @OPCION='D', @IDPROVEEDOR=") + db::sqlText(m_idProveedor->text());
    const db::Recordset rs = RunSql(gDb.gSqlText);
    // No row means no such supplier. The name box is emptied so a name from an earlier code does
    // not stay next to a new code.
    if (rs.eof()) {
        m_proveedor->clear();
        m_save = false;
        return;
    }
    // A null NOMBRE shows as an empty name but leaves the save flag set.
    m_proveedor->setText(rs[QStringLiteral("NOMBRE")].textOr(QString()));
}

void frmMov_CosNew::showRate()
{
    // Example: "1.5" becomes 1.50000 and 12345.6 becomes 12,345.60000.
    m_tasa->setText(format::VbFormat(ParseAmount(QVariant(m_tasa->text())), kRatePattern));
}

void frmMov_CosNew::grabar()
{
    Guarded([this] {
        // Each press starts from true and the checks can only clear it, so a failure from an
        // earlier press does not linger.
        m_save = true;
        // Both checks run only for their flag and their messages, and m_save is read after the
        // duplicate check. An invalid date therefore still lets the invoice-number, rate and
        // duplicate messages show first.
        checkFecha();
        checkProveedor();
        if (ParseAmount(QVariant(m_refNumero->text())) == 0) {
            ui::MsgBox(QStringLiteral("El numero de Factura del proveedor es obligatorio"), ui::Buttons::Ok,
                       QStringLiteral("Error"), ui::Icon::Information);
            return;
        }
        // The currency code is the first five characters of the combo text. It is compared trimmed
        // with gSys.gMonedaVenta but sent untrimmed as @IDMONEDA.
        const QString moneda = m_cbMoneda->currentText().left(5);
        if (moneda.trimmed() != gSys.gMonedaVenta.trimmed()) {
            if (ParseAmount(QVariant(m_tasa->text())) == 0) {
                refuse(QStringLiteral("DEBE INGRESAR UNA TASA DE CAMBIO VALIDA"));
                return;
            }
        } else {
            // Same currency as gSys.gMonedaVenta: any typed rate is overwritten, so the header
            // goes out with rate 1.
            m_tasa->setText(QStringLiteral("1.00000"));
        }
        const db::Recordset duplicate = RunSql(QStringLiteral("Exec vekGetCompras @OPCION='F', @IDPROVEEDOR = ") +
                                               db::sqlText(m_idProveedor->text()) + QStringLiteral(", @REFSERIE=") +
                                               db::sqlText(m_refSerie->text()) + QStringLiteral(", @REFNUMERO=") +
                                               typedNumber(m_refNumero->text()));
        // Only a row whose ERRORCODE is 1 stops the save, showing the server's ERROR text. No row,
        // or any other code, lets the save go on.
        if (!duplicate.eof() && duplicate[QStringLiteral("ERRORCODE")].intOr(0) == 1) {
            refuse(duplicate[QStringLiteral("ERROR")].textOr(QString()));
            return;
        }
        // The date or the supplier check has spoken already.
        if (!m_save)
            return;

        // ChosenPurchaseType raises when the type window has no whole-number type selected. That
        // ends the save before a number is taken.
        const QString tipo = ChosenPurchaseType();
        gDb.gSqlText2 = QStringLiteral("Exec vekGetCompras @OPCION='A', @IDMOVIMIENTO=") + tipo;
        const db::Recordset next = RunSql(gDb.gSqlText2);
        if (next.eof()) {
            ShowError(QStringLiteral("NO SE PUDO OBTENER EL CORRELATIVO"));
            return;
        }
        // The number goes into the box first and is read back from the box into the insert below.
        m_numero->setText(QString::number(next[QStringLiteral("CORRELATIVO")].toInt()));
        // The number is the receipt's only once its header is written: a write
        // that is refused, fails or times out gives the box its "Auto..." back,
        // and the next try asks the server for a number again.
        auto numberBack = qScopeGuard([this] { m_numero->setText(kAuto); });
        // m_save still being true means checkFecha found a date, so the optional holds a value
        // here. The date goes as yyyy-MM-dd text.
        const QDate fecha = *ui::EnteredDate(m_fecha);
        gDb.gSqlText2 = QStringLiteral("Exec vekSetCompras @OPCION = 'A',@IDMOVIMIENTO=") + tipo +
                        QStringLiteral(",@NUMERO=") + m_numero->text() + QStringLiteral(",@FECHA=") +
                        db::sqlText(fecha.toString(QStringLiteral("yyyy-MM-dd"))) + QStringLiteral(",@USUARIO=") +
                        db::sqlText(gLogin.gIdUsuario) + QStringLiteral(",@IDPROVEEDOR=") +
                        db::sqlText(m_idProveedor->text()) + QStringLiteral(",@NOTAS=") + db::sqlText(m_notas->text()) +
                        QStringLiteral(",@IDMONEDA=") + db::sqlText(moneda) + QStringLiteral(",@TASA=") +
                        db::sqlNum(ParseAmount(QVariant(m_tasa->text()))) + QStringLiteral(",@TIPO_PRECIO=") +
                        db::sqlText(m_cbTipoPrecio->currentText().left(1)) + QStringLiteral(",@REFSERIE=") +
                        db::sqlText(m_refSerie->text()) + QStringLiteral(",@REFNUMERO=") +
                        db::sqlNum(ParseAmount(QVariant(m_refNumero->text())));
        // A refusal from the server stops before the hand-over, and the scope guard then puts
        // Auto... back.
        if (const auto refusal = ServerRefusal(RunSql(gDb.gSqlText2))) {
            ShowError(*refusal);
            return;
        }
        // From here on the number stays in the box for the document window.
        numberBack.dismiss();

        auto &document = ui::form<frmMov_CosData>();
        document.IDMovimiento()->setText(m_idMovimiento->text());
        document.Numero()->setText(m_numero->text());
        // gNewRecord is set before showForm, so the document window has it when it loads.
        gHand.gNewRecord = true;
        document.showForm();
        // Set before unload so onUnload leaves the receipt list disabled while the document window
        // is open.
        m_handedOver = true;
        unload();
    });
}

void frmMov_CosNew::salir()
{
    unload();
}

} // namespace qinv
