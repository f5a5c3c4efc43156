/*
 * Creates the header of a new movement document and hands it to the document window. openFor fills
 * the window through prepare (type, server date, numbering mode, reference list), then disables
 * the list and shows the window. The user gives a number unless numbering is automatic, plus a
 * date, a picked warehouse and notes. save checks the fields, takes an automatic number when
 * needed and stores the header. When the server accepts it, save opens frmMov_Data on the new key
 * and closes; m_handedOver tells onUnload whether the list must be given back.
 */
#include "movements/frmMov_New.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "lookups/frmConsultasCortas.h"
#include "lookups/zConsultas.h"
#include "movements/DateBox.h"
#include "movements/MovCommon.h"
#include "movements/frmMov_Data.h"
#include "platform/db/Sql.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Twips.h"
#include "shell/Database.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"
#include "shell/Session.h"
#include "shell/Teclas.h"
#include "shell/Windows.h"

namespace qinv {

namespace {

// Shown in the disabled number box under automatic numbering; save compares the box with it to
// know that no number was taken yet.
const QString kAuto = QStringLiteral("Auto...");
constexpr int kNotasLength = 255;

// Notes: typed letters in capitals, at most 255 characters however they come in.
class NotesKeys final : public QObject {
public:
    // Parented to the box, so it lives as long as the box does.
    explicit NotesKeys(QPlainTextEdit *box) : QObject(box), m_box(box)
    {
        box->installEventFilter(this);
        // Catches what the key filter can't, such as a paste: 300 pasted characters are cut to the
        // first 255. The setPlainText inside fires textChanged again, which then finds 255 and
        // stops.
        connect(box, &QPlainTextEdit::textChanged, this, [this] {
            const QString text = m_box->toPlainText();
            if (text.size() > kNotasLength)
                m_box->setPlainText(text.left(kNotasLength));
        });
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        const QString typed = key->text();
        // Only a single printable character without Ctrl is looked at; editing keys and Ctrl
        // shortcuts pass through unchanged.
        if (typed.size() != 1 || !typed[0].isPrint() || (key->modifiers() & Qt::ControlModifier))
            return false;
        // At 255 characters a typed character is swallowed unless text is selected, since typing
        // then replaces the selection.
        if (m_box->toPlainText().size() >= kNotasLength && !m_box->textCursor().hasSelection())
            return true;
        // When ConvertKeyToUpper changes the character, the converted one is inserted and the key
        // swallowed; otherwise the key goes on as typed.
        const int code = ConvertKeyToUpper(typed[0].unicode());
        if (code == typed[0].unicode())
            return false;
        m_box->insertPlainText(QString(QChar(code)));
        return true;
    }

private:
    QPlainTextEdit *m_box;
};

// A typed document number: digits only, not 0.
qint64 typedNumber(const QString &text)
{
    // Anchored, so the whole text must be 1 to 18 digits, which always fits qint64. Anything else
    // gives 0, as "0" itself does, and save refuses 0: "Auto..." and "" give 0, "0012" gives 12.
    static const QRegularExpression digits(QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{1,18}")));
    if (!digits.match(text).hasMatch())
        return 0;
    return text.toLongLong();
}

} // namespace

frmMov_New::frmMov_New()
{
    setObjectName(QStringLiteral("frmMov_New"));
    setCaption(QStringLiteral("Nuevo Ingreso"));
    setKeyPreview(true);
    // No close button in the title bar; the window is left through Salir or a successful save.
    setWindowFlag(Qt::WindowCloseButtonHint, false);

    auto *layout = new QVBoxLayout(this);
    m_lCatalogos = ui::addNamed<QLabel>(layout, "lCatalogos");
    QFont title = m_lCatalogos->font();
    title.setBold(true);
    title.setPointSizeF(title.pointSizeF() * 1.2);
    m_lCatalogos->setFont(title);

    auto *form = new QFormLayout;
    form->setContentsMargins(12, 8, 12, 8);
    form->setVerticalSpacing(6);
    m_IDMovimiento = ui::addNamedRow<QLineEdit>(form, QStringLiteral("TRANSACCION:"), "IDMovimiento");
    m_IDMovimiento->setReadOnly(true);
    m_IDMovimiento->setFocusPolicy(Qt::NoFocus);
    m_IDMovimiento->setFixedWidth(ui::twips(1200));
    m_Numero = ui::addNamedRow<QLineEdit>(form, QStringLiteral("NUMERO:"), "Numero");
    // Twelve characters and a digit filter keep a typed number well under the 18 digits
    // typedNumber takes.
    m_Numero->setMaxLength(12);
    m_Numero->setFixedWidth(ui::twips(1800));
    InstallDigitFilter(m_Numero);
    InstallSelectOnFocus(m_Numero);
    m_Fecha = ui::addNamedRow<DateBox>(form, QStringLiteral("FECHA:"), "Fecha");
    m_Fecha->setFixedWidth(ui::twips(1800));
    InstallSelectOnFocus(m_Fecha);
    auto *bodegaRow = new QHBoxLayout;
    m_IdBodega = ui::addNamed<QLineEdit>(bodegaRow, "IdBodega");
    m_IdBodega->setReadOnly(true);
    m_IdBodega->setFixedWidth(ui::twips(1200));
    m_IdBodega->setToolTip(QStringLiteral("Doble click para consultar"));
    m_Bodega = ui::addNamed<QLineEdit>(bodegaRow, "Bodega");
    m_Bodega->setReadOnly(true);
    m_Bodega->setFocusPolicy(Qt::NoFocus);
    form->addRow(QStringLiteral("BODEGA:"), bodegaRow);
    m_Notas = ui::addNamedRow<QPlainTextEdit>(form, QStringLiteral("NOTAS:"), "Notas");
    m_Notas->setTabChangesFocus(true);
    m_Notas->setFixedHeight(ui::twips(900));
    new NotesKeys(m_Notas);

    // The reference of the document is part of the header but not offered:
    // it is stored empty.
    m_RefTipo = ui::named<QComboBox>("RefTipo");
    m_RefSerie = ui::named<QLineEdit>("RefSerie");
    m_RefSerie->setMaxLength(5);
    m_RefNumero = ui::named<QLineEdit>("RefNumero");
    m_RefNumero->setMaxLength(12);
    auto *reference = new QWidget(this);
    reference->setObjectName(QStringLiteral("Referencia"));
    auto *referenceForm = new QFormLayout(reference);
    referenceForm->addRow(QStringLiteral("REFERENCIA:"), m_RefTipo);
    referenceForm->addRow(QStringLiteral("SERIE:"), m_RefSerie);
    referenceForm->addRow(QStringLiteral("NUMERO:"), m_RefNumero);
    reference->hide();
    layout->addLayout(form);
    layout->addStretch();

    QHBoxLayout *buttons = ui::addButtonBar(layout, "Picture1");
    m_btActualizar = ui::addNamed<QPushButton>(buttons, "btActualizar", QStringLiteral("Grabar"));
    m_btRegresar = ui::addNamed<QPushButton>(buttons, "btRegresar", QStringLiteral("Salir"));
    m_btActualizar->setAutoDefault(false);
    m_btRegresar->setAutoDefault(false);
    setTabOrder(m_Numero, m_Fecha);
    setTabOrder(m_Fecha, m_IdBodega);
    setTabOrder(m_IdBodega, m_Notas);
    setTabOrder(m_Notas, m_btActualizar);
    setTabOrder(m_btActualizar, m_btRegresar);
    resize(ui::twips(6600), ui::twips(4200));

    onPickRequest(m_IdBodega, PickKeys::DoubleClickOrF1, [this] { pickWarehouse(); });
    // checkFecha and checkBodega also run when focus leaves the date or warehouse box, with the
    // two buttons passed to CheckOnLeave. save runs both again itself, so no header is stored
    // without a date and a warehouse.
    CheckOnLeave(m_Fecha, [this] { return checkFecha(); }, {m_btActualizar, m_btRegresar});
    CheckOnLeave(m_IdBodega, [this] { return checkBodega(); }, {m_btActualizar, m_btRegresar});
    connect(m_btActualizar, &QPushButton::clicked, this, &frmMov_New::save);
    connect(m_btRegresar, &QPushButton::clicked, this, &ui::Form::unload);
}

void frmMov_New::openFor(ui::Form &list, const QString &typeId, const QString &typeDescription)
{
    auto &window = ui::form<frmMov_New>();
    // When prepare throws, m_handedOver is set so that unload does not give the list back, since
    // it was never disabled.
    if (!Guarded([&] { window.prepare(typeId, typeDescription); })) {
        window.m_handedOver = true; // the list was never left
        window.unload();
        return;
    }
    list.setEnabled(false);
    window.showForm();
    // Under automatic numbering the number box is disabled, so the date takes the first focus.
    if (window.m_Numero->isEnabled())
        window.m_Numero->setFocus();
    else
        window.m_Fecha->setFocus();
}

void frmMov_New::prepare(const QString &typeId, const QString &typeDescription)
{
    m_typeDescription = typeDescription;
    m_lCatalogos->setText(QStringLiteral("\u2022  ") + typeDescription);
    m_IDMovimiento->setText(typeId);
    m_Fecha->setDate(GetServerDateTime().date());

    DbScope scope;
    const db::Recordset numbering =
        Execute(QStringLiteral("Exec vekGetMovInv @OPCION='O', @IDMOVIMIENTO = ") + consultas::bareInteger(typeId));
    // Numbering is automatic only when the answer has a row whose TIPO_CORRELATIVO is "A"; an
    // empty answer means a typed number.
    m_automatic = numbering.recordCount() > 0 &&
                  numbering[QStringLiteral("TIPO_CORRELATIVO")].textOr(QString()) == QLatin1String("A");
    m_Numero->setEnabled(!m_automatic);
    m_Numero->setText(m_automatic ? kAuto : QString());
    // Clearing the warehouse the number was taken for makes the first automatic save take a fresh
    // number.
    m_numberFor.clear();

    const db::Recordset references = Execute(QStringLiteral("Exec vekGetMovInvRef"));
    m_RefTipo->clear();
    for (const QStringList &row : ColumnTexts(references, {QStringLiteral("DESCRIPCION")}))
        m_RefTipo->addItem(row.value(0));
    // No reference is selected, so the stored reference type is the combo's empty current text.
    m_RefTipo->setCurrentIndex(-1);
    m_RefSerie->clear();
    m_RefNumero->clear();
}

bool frmMov_New::onKeyPreview(QKeyEvent *event)
{
    // Up with no modifier except the keypad moves focus back; every other key goes to
    // moveFocusOnEnterEsc.
    if (event->type() == QEvent::KeyPress && event->key() == Qt::Key_Up &&
        !(event->modifiers() & ~Qt::KeypadModifier)) {
        focusPreviousChild();
        return true;
    }
    return moveFocusOnEnterEsc(event);
}

bool frmMov_New::checkFecha()
{
    if (m_Fecha->date())
        return true;
    ShowRefusal(QStringLiteral("INGRESE UNA FECHA VALIDA"));
    return false;
}

bool frmMov_New::checkBodega()
{
    // Only a non-blank warehouse id is required; the name beside it is not checked.
    if (!TrimBlanks(m_IdBodega->text()).isEmpty())
        return true;
    ShowRefusal(QStringLiteral("DEBE DE SELECCIONAR UNA BODEGA"));
    return false;
}

void frmMov_New::pickWarehouse()
{
    Guarded([this] { openWarehousePick(this, m_IdBodega, m_Bodega, WarehouseList::Movement); });
}

void frmMov_New::save()
{
    // Both checks run, so both refusals can show. Focus goes to the date when it failed, with its
    // text selected for retyping, and otherwise to the warehouse.
    const bool fechaOk = checkFecha();
    const bool bodegaOk = checkBodega();
    if (!fechaOk || !bodegaOk) {
        QWidget *first = fechaOk ? static_cast<QWidget *>(m_IdBodega) : m_Fecha;
        first->setFocus();
        if (!fechaOk)
            m_Fecha->selectAll();
        return;
    }
    Guarded([this] {
        const QString idMovimiento = consultas::bareInteger(m_IDMovimiento->text());
        const QString bodega = m_IdBodega->text();
        // An automatic number belongs to the warehouse it was taken for; a
        // refused save followed by another warehouse takes a new one.
        if (m_automatic && (m_Numero->text() == kAuto || m_numberFor != bodega)) {
            // Example: a number taken for warehouse 01 and refused by the server is kept for
            // another try with 01, but picking 02 makes m_numberFor differ and a new number is
            // taken.
            const db::Recordset next = RunSql(QStringLiteral("Exec vekGetCorrInv @OPCION='A', @IDMOVIMIENTO=") +
                                              idMovimiento + QStringLiteral(", @IDBODEGA=") + db::sqlText(bodega));
            m_Numero->setText(consultas::bareInteger(next[QStringLiteral("CORRELATIVO")].toText()));
            m_numberFor = bodega;
        }
        // A typed number that is 0, empty or not all digits is refused here, before anything is
        // stored.
        const qint64 numero = typedNumber(m_Numero->text());
        if (numero == 0) {
            ShowRefusal(QStringLiteral("DEBE INGRESAR UN NUMERO VALIDO"));
            m_Numero->setFocus();
            return;
        }
        // The reference values are read from the hidden widgets that prepare cleared.
        const QString sql = QStringLiteral("Exec vekSetMovInv @OPCION = 'A',@IDMOVIMIENTO=") + idMovimiento +
                            QStringLiteral(",@NUMERO=") + db::sqlNum(numero) + QStringLiteral(",@FECHA=") +
                            db::sqlText(m_Fecha->isoDate(QStringLiteral("INGRESE UNA FECHA VALIDA"))) +
                            QStringLiteral(",@USUARIO=") + db::sqlText(gLogin.gIdUsuario) + QStringLiteral(",@NOTAS=") +
                            db::sqlText(m_Notas->toPlainText()) + QStringLiteral(",@IDBODEGA=") + db::sqlText(bodega) +
                            QStringLiteral(",@REFTIPO=") + db::sqlText(m_RefTipo->currentText()) +
                            QStringLiteral(",@REFSERIE=") + db::sqlText(m_RefSerie->text()) +
                            QStringLiteral(",@REFNUMERO=") + db::sqlNum(ParseAmount(m_RefNumero->text()));
        const db::Recordset answer = RunSql(sql);
        // A nonzero ERRNUM refuses the save with ERRDESC. The window stays open with its values,
        // so the user can correct them and save again.
        if (answer[QStringLiteral("ERRNUM")].toInt() != 0) {
            ShowRefusal(answer[QStringLiteral("ERRDESC")].textOr(QString()));
            return;
        }
        // The number goes on as parsed, so a typed "0012" opens the document as 12.
        handOver(QString::number(numero));
    });
}

void frmMov_New::handOver(const QString &numero)
{
    // The document window gets the key and is opened for editing. m_handedOver is set before
    // unload so that onUnload leaves the list for that window to give back.
    auto &lines = ui::form<frmMov_Data>();
    lines.setDocument(m_IDMovimiento->text(), m_typeDescription, m_IdBodega->text(), numero);
    lines.setConsultOnly(false);
    m_handedOver = true;
    lines.showForm();
    unload();
}

void frmMov_New::onUnload()
{
    // Closing without a hand-over, as Salir does, gives the document list back.
    if (!m_handedOver)
        GiveBackTo(QStringLiteral("frmMov_Con"));
}

} // namespace qinv
