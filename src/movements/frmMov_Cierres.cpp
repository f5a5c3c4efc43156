/*
 * Builds and drives the monthly warehouse closing window. The constructor lays out the warehouse
 * boxes, the current-month label, the closings list and two buttons, and wires them up. A
 * double-click or F1 on the code opens the lookup, and leaving the code box runs validateBodega,
 * which fills the name and month and then calls LoadCierres. "Cerrar" runs closeMonth: the server
 * checks, the user confirms, the closing runs, and its report is previewed. A double-click on a
 * listed closing previews that closing through the same PreviewCierre. Every server call goes to
 * vekGetBodegas or vekSetBodegas, told apart by an option letter.
 */
#include "movements/frmMov_Cierres.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "lookups/PickList.h"
#include "lookups/zConsultas.h"
#include "movements/DateBox.h"
#include "movements/MovCommon.h"
#include "movements/MovReports.h"
#include "movements/arMov_Cierres.h"
#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/format/VbFormat.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Twips.h"
#include "shell/Database.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"
#include "shell/Session.h"

namespace qinv {

namespace {

// Shown word-wrapped above the closings list; it describes the two uses of the window, closing now
// or opening an earlier closing.
const QString kInstruccion = QStringLiteral(
    "** Si desea cerrar el mes actual, precione el boton de cerrar, si desea consultar un cierre anterior "
    "haga doble click sobre el cierre deseado.");

// The confirmation closeMonth asks before running the closing; each "\r" starts a new line in the
// message box, and a No answer leaves the month open.
const QString kWarning =
    QStringLiteral("El proceso de cierre toma el saldo del producto en bodega a fin de mes,\r"
                   "El sistema regenera el saldo basado en mes anterior mas/menos movimientos\r"
                   "del mes actual, si su bodega es de alta rotacion o no posee un saldo anterior\r"
                   "le tomara al sistema una considerable cantidad de tiempo el efectuar el cierre,\r"
                   "no cancele el proceso luego de iniciado y si llegara a fallar indicar de inmediato\r"
                   "al administrador del sistema.\r"
                   "\r"
                   "Desea efectuar el cierre?");

// The month as the closing shows it: its name padded with blanks, so that
// the year stands apart from it.
QString monthName(const db::Field &month)
{
    // A null month field reads as 0 here and goes on to GetPaddedMonthName as it is.
    return GetPaddedMonthName(int(month.intOr(0)));
}

} // namespace

frmMov_Cierres::frmMov_Cierres()
{
    setObjectName(QStringLiteral("frmMov_Cierres"));
    setCaption(QStringLiteral("Cierre Mensual de Operacion de Bodega"));

    auto *layout = new QVBoxLayout(this);
    auto *header = new QGridLayout;
    header->setHorizontalSpacing(8);
    header->addWidget(ui::named<QLabel>("Label1", QStringLiteral("Bodega:")), 0, 0);
    m_IdBodega = ui::named<QLineEdit>("IdBodega");
    m_IdBodega->setMaxLength(5);
    m_IdBodega->setFixedWidth(ui::twips(1000));
    m_IdBodega->setToolTip(QStringLiteral("Doble click para consultar"));
    header->addWidget(m_IdBodega, 0, 1);
    m_Bodega = ui::named<QLineEdit>("Bodega");
    header->addWidget(m_Bodega, 0, 2);
    header->addWidget(ui::named<QLabel>("Label2", QStringLiteral("Mes Actual:")), 1, 0);
    m_MesCon = ui::named<QLabel>("MesCon");
    QFont bold = m_MesCon->font();
    bold.setBold(true);
    m_MesCon->setFont(bold);
    header->addWidget(m_MesCon, 1, 1, 1, 2);
    header->setColumnStretch(2, 1);
    layout->addLayout(header);
    auto *instruction = ui::addNamed<QLabel>(layout, "Label3");
    instruction->setText(kInstruccion);
    instruction->setWordWrap(true);

    m_lvData = ui::addNamed<ui::ListView>(layout, "lvData");
    m_lvData->addColumn(QStringLiteral("Cierre"), 900);
    m_lvData->addColumn(QStringLiteral("Mes"), 1400);
    m_lvData->addColumn(QStringLiteral("Año"), 800);
    m_lvData->addColumn(QStringLiteral("Fecha Cierre"), 1400);
    m_lvData->addColumn(QStringLiteral("Usuario"), 1400);
    layout->setStretchFactor(m_lvData, 1);

    QHBoxLayout *buttons = ui::addButtonBar(layout, "Picture1");
    m_btActualizar = ui::addNamed<QPushButton>(buttons, "btActualizar", QStringLiteral("Cerrar"));
    m_btRegresar = ui::addNamed<QPushButton>(buttons, "btRegresar", QStringLiteral("Salir"));
    // Neither button becomes the default button that Enter would press.
    for (QPushButton *b : {m_btActualizar, m_btRegresar})
        b->setAutoDefault(false);
    setTabOrder(m_IdBodega, m_Bodega);
    resize(ui::twips(7800), ui::twips(5400));

    // The lookup writes both the code and the name, so a warehouse found there needs no typing.
    onPickRequest(m_IdBodega, PickKeys::DoubleClickOrF1, [this] { openWarehouseLookup(); });
    // Leaving by "Salir" or the close box checks nothing.
    CheckOnLeave(m_IdBodega, [this] { return validateBodega(); }, {m_btRegresar});
    connect(m_btActualizar, &QPushButton::clicked, this, &frmMov_Cierres::closeMonth);
    connect(m_btRegresar, &QPushButton::clicked, this, &ui::Form::unload);
    // The first column of each row holds the closing number. The count and row check keeps a
    // double-click on the empty list from previewing anything.
    connect(m_lvData, &QAbstractItemView::doubleClicked, this, [this] {
        const int row = m_lvData->selectedRow();
        if (m_lvData->count() > 0 && row >= 0)
            Guarded([&] { PreviewCierre(m_lvData->text(row).toLongLong()); });
    });
}

void frmMov_Cierres::openWarehouseLookup()
{
    ConsultasRequest request;
    request.kind = 4;
    request.mode = QStringLiteral("TXT");
    request.codeBox = m_IdBodega;
    request.textBox = m_Bodega;
    Guarded([&] { openConsultas(this, request); });
}

void frmMov_Cierres::clearWarehouse()
{
    m_IdBodega->clear();
    m_Bodega->clear();
    m_MesCon->clear();
}

// Asks vekGetBodegas option N for this user and warehouse. No row means the warehouse is refused:
// code, name and month are cleared, an error is shown, and false is returned. Otherwise the name
// and the "month year" label are filled and the closings are reloaded.
bool frmMov_Cierres::validateBodega()
{
    if (m_IdBodega->text().isEmpty())
        return true;
    bool valid = true;
    Guarded([&] {
        const db::Recordset answer =
            RunSql(QStringLiteral("Exec vekGetBodegas @Opcion='N', @IdUsuario=") + db::sqlText(gLogin.gIdUsuario) +
                   QStringLiteral(", @IdBodega=") + db::sqlText(m_IdBodega->text()));
        if (answer.recordCount() == 0) {
            valid = false;
            clearWarehouse();
            ui::MsgBox(QStringLiteral("BODEGA INVALIDA"), ui::Buttons::Ok, QStringLiteral("ERROR"), ui::Icon::Critical);
            return;
        }
        const QString nombre = answer[QStringLiteral("Nombre")].textOr(QString());
        // The label joins the padded month name, one blank and the ANO text, so a row with MES 3
        // reads as the padded name of month 3 followed by the year.
        const QString mes = monthName(answer[QStringLiteral("MES")]) + QLatin1Char(' ') +
                            answer[QStringLiteral("ANO")].textOr(QString());
        m_Bodega->setText(nombre);
        m_MesCon->setText(mes);
        LoadCierres();
    });
    return valid;
}

// Lists the closings of the warehouse in the code box with option Q. ColumnTexts gives five texts
// per row in list order. The loop then replaces the month number (index 1) with its name and the
// closing date (index 3) with dd-MMM-yyyy. It relies on row r of rows matching row r of the
// recordset. Callers wrap it in Guarded.
void frmMov_Cierres::LoadCierres()
{
    const db::Recordset answer =
        RunSql(QStringLiteral("Exec vekGetBodegas @Opcion = 'Q', @IdBodega=") + db::sqlText(m_IdBodega->text()));
    const int mes = answer.requiredColumn(QStringLiteral("Mes"));
    const int fecha = answer.requiredColumn(QStringLiteral("FechaCierre"));
    std::vector<QStringList> rows =
        ColumnTexts(answer, {QStringLiteral("IdCierre"), QStringLiteral("Mes"), QStringLiteral("Ano"),
                             QStringLiteral("FechaCierre"), QStringLiteral("IdUsuario")});
    for (size_t r = 0; r < rows.size(); ++r) {
        const QVariantList &values = answer.rows()[r];
        rows[r][1] = monthName(db::Field(QStringLiteral("Mes"), values.value(mes)));
        rows[r][3] = format::VbFormat(values.value(fecha), QStringLiteral("dd-MMM-yyyy"));
    }
    // Cleared first, so that choosing another warehouse does not keep the previous warehouse's
    // closings.
    m_lvData->clear();
    m_lvData->addItems(rows);
}

// Option O asks whether this user may close this warehouse now. A non-empty Error text is the
// server's refusal and stops everything before the question.
void frmMov_Cierres::closeMonth()
{
    Guarded([this] {
        const QString bodega = db::sqlText(m_IdBodega->text());
        const db::Recordset check = RunSql(QStringLiteral("Exec vekGetBodegas @Opcion = 'O', @IdBodega=") + bodega +
                                           QStringLiteral(", @IdUsuario=") + db::sqlText(gLogin.gIdUsuario));
        const QString refusal = check[QStringLiteral("Error")].textOr(QString());
        if (!refusal.isEmpty()) {
            ui::MsgBox(refusal, ui::Buttons::Ok, QStringLiteral("Error"), ui::Icon::Critical);
            return;
        }
        if (!ui::AskYesNo(kWarning, QStringLiteral("Cerrar?")))
            return;
        qint64 idCierre = 0;
        {
            // The closing can take long; the pointer comes back however it ends.
            const WaitCursor wait;
            const db::Recordset answer = RunSql(QStringLiteral("Exec vekSetBodegas @Opcion='B', @IdBodega=") + bodega +
                                                QStringLiteral(", @Usuario=") + db::sqlText(gLogin.gIdUsuario));
            // The server's message is shown as information whatever the outcome, and only the
            // closing number returned with it decides what follows.
            ui::MsgBox(answer[QStringLiteral("Error")].textOr(QString()), ui::Buttons::Ok, QString(),
                       ui::Icon::Information);
            idCierre = answer[QStringLiteral("IdCierre")].intOr(0);
        }
        // Without a closing number the closing failed: what the user chose stays.
        if (idCierre == 0)
            return;
        // After a successful closing the window starts over: warehouse, month and list are emptied
        // and the code box gets the focus, so the next closing needs a fresh choice.
        clearWarehouse();
        m_lvData->clear();
        m_IdBodega->setFocus();
        PreviewCierre(idCierre);
    });
}

// Both the list's double-click and closeMonth end here. The shared arMov_Cierres layout is bound
// to option R for this closing number and then shown as a preview.
void frmMov_Cierres::PreviewCierre(qint64 idCierre)
{
    auto &layout = report::instance<arMov_Cierres>();
    PrepareLayout(layout, QStringLiteral("Exec vekGetBodegas @Opcion='R', @IdCierre=") + db::sqlNum(idCierre));
    layout.preview();
}

} // namespace qinv
