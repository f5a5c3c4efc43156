/*
 * Takes the data of a new count: warehouse, type, item class and notes, with family and item range
 * boxes that show the description of their codes. An event filter on the warehouse and range boxes
 * checks the warehouse or looks up a description when the focus moves to another control of this
 * window. Grabar checks the warehouse, then create runs the server's precheck, which may stop for
 * pending transfers or offer to delete reservations, and then the creation statement. After that,
 * the open count list, if any, is read again to see whether the new count shows. m_valid is shared
 * by grabar, checkBodega and create and decides whether the count is created.
 */
#include "counts/frmMov_InventariosNew.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "counts/InventarioFisicoSql.h"
#include "counts/frmMov_InventariosSel.h"
#include "lookups/PickList.h"
#include "lookups/frmCon_Art.h"
#include "lookups/frmCon_Familias.h"
#include "lookups/frmConsultasCortas.h"
#include "lookups/zConsultas.h"
#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Grid.h"
#include "platform/ui/KeyCombo.h"
#include "platform/ui/Twips.h"
#include "shell/Database.h"
#include "shell/Funciones.h"
#include "shell/Session.h"
#include "shell/Teclas.h"
#include "shell/Windows.h"

namespace qinv {

namespace {

// Error texts the precheck answer can carry; any other non-empty text is shown as it is.
const QString pendingTransfers = QStringLiteral("XX");
const QString reservations = QStringLiteral("YY");

// Joined one line after another, each followed by a line break.
const char *const reservationsNotice[] = {
    "A continuacion se le presentara una lista de productos reservados",
    "en pedidos de venta, tendra la opcion de exportarlos a excel y solicitar",
    "a los usuarios la eliminación de las mismas o proceder y eliminar todas",
    "las reservas y generar el conteo, debe tomar en cuenta que estas reservas",
    "no se pueden recuperar luego de eliminadas y es responsabilidad unica del",
    "usuario que genera el inventario el notificar a todas las partes de las",
    "reservas que seran eliminadas, debe de tomar en cuenta que puede haber casos",
    "en que sean pedidos que ya estan AUTORIZADOS solo pendiente de imprimir factura",
};

QLineEdit *readOnlyBox(const char *name)
{
    auto *box = ui::named<QLineEdit>(name);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

} // namespace

frmMov_InventariosNew::frmMov_InventariosNew()
{
    setObjectName(QStringLiteral("frmMov_InventariosNew"));
    setCaption(QStringLiteral("Nueva toma de inventario"));

    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    layout->addLayout(grid);
    m_numero = ui::named<QLabel>("Numero", QStringLiteral("Auto..."));
    m_fecha = ui::named<ui::DateBox>("Fecha");
    m_fecha->editor()->setReadOnly(true);
    m_idBodega = ui::named<QLineEdit>("IdBodega");
    m_idBodega->setReadOnly(true);
    m_idBodega->setToolTip(QStringLiteral("Doble click para consultar"));
    m_idBodega->setMaximumWidth(ui::twips(1200));
    m_bodega = readOnlyBox("Bodega");
    m_cbTipo = ui::named<ui::KeyCombo>("cbTipo");
    m_cbArticulos = ui::named<ui::KeyCombo>("cbArticulos");
    m_descripcion = ui::named<QLineEdit>("Descripcion");
    InstallUpperCase(m_descripcion);

    grid->addWidget(new QLabel(QStringLiteral("NUMERO:")), 0, 0);
    grid->addWidget(m_numero, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("FECHA:")), 0, 2, Qt::AlignRight);
    grid->addWidget(m_fecha, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("BODEGA:")), 1, 0);
    grid->addWidget(m_idBodega, 1, 1);
    grid->addWidget(m_bodega, 1, 2, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("TIPO:")), 2, 0);
    grid->addWidget(m_cbTipo, 2, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("ARTICULOS:")), 3, 0);
    grid->addWidget(m_cbArticulos, 3, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("NOTAS:")), 4, 0);
    grid->addWidget(m_descripcion, 4, 1, 1, 3);
    grid->setColumnStretch(2, 1);

    struct Range {
        const char *frame;
        const char *title;
        const char *first;
        const char *last;
        // References let the loop below assign the window's own members through each range entry.
        QLineEdit *&firstBox;
        QLineEdit *&lastBox;
    };
    const Range ranges[] = {
        {"fraFamilias", "RANGO DE FAMILIAS", "FamInicial", "FamFinal", m_famInicial, m_famFinal},
        {"fraArticulos", "RANGO DE ARTICULOS", "ArtInicial", "ArtFinal", m_artInicial, m_artFinal},
    };
    for (const Range &r : ranges) {
        auto *frame = ui::addNamed<QGroupBox>(layout, r.frame, QString::fromLatin1(r.title));
        auto *boxes = new QGridLayout(frame);
        int row = 0;
        // box points at the member reference, so *box = ... sets m_famInicial and the others,
        // which the loops after this one use.
        for (const auto &[name, label, box] :
             {std::tuple{r.first, "INICIAL:", &r.firstBox}, std::tuple{r.last, "FINAL:", &r.lastBox}}) {
            *box = ui::named<QLineEdit>(name);
            (*box)->setToolTip(QStringLiteral("Doble click para consultar"));
            (*box)->setMaximumWidth(ui::twips(1500));
            (*box)->installEventFilter(this);
            boxes->addWidget(new QLabel(QString::fromLatin1(label)), row, 0);
            boxes->addWidget(*box, row, 1);
            const QByteArray descriptionName = QByteArray(name) + "D";
            // The description is named after its code box plus "D", the name lookUpRange and the
            // pick lists are given.
            boxes->addWidget(readOnlyBox(descriptionName.constData()), row, 2);
            ++row;
        }
        boxes->setColumnStretch(2, 1);
    }
    for (QLineEdit *box : {m_famInicial, m_famFinal}) {
        // Family codes take digits only; item codes are turned to upper case.
        InstallDigitFilter(box);
        QLineEdit *description = findChild<QLineEdit *>(box->objectName() + QLatin1Char('D'));
        onPickRequest(box, PickKeys::DoubleClickOrF1,
                      [this, box, description] { openPickList<frmCon_Familias>(this, box, description); });
    }
    for (QLineEdit *box : {m_artInicial, m_artFinal}) {
        InstallUpperCase(box);
        QLineEdit *description = findChild<QLineEdit *>(box->objectName() + QLatin1Char('D'));
        onPickRequest(box, PickKeys::DoubleClickOrF1,
                      [this, box, description] { openPickList<frmCon_Art>(this, box, description); });
    }
    onPickRequest(m_idBodega, PickKeys::DoubleClickOrF1,
                  [this] { openWarehousePick(this, m_idBodega, m_bodega, WarehouseList::Inventory); });
    m_idBodega->installEventFilter(this);

    QHBoxLayout *bar = ui::addButtonBar(layout, "fraBotones");
    m_cGrabar = ui::addNamed<QPushButton>(bar, "cGrabar", QStringLiteral("Grabar"));
    m_cSalida = ui::addNamed<QPushButton>(bar, "cSalida", QStringLiteral("Salida"));
    connect(m_cGrabar, &QPushButton::clicked, this, &frmMov_InventariosNew::grabar);
    connect(m_cSalida, &QPushButton::clicked, this, &ui::Form::unload);
    resize(ui::twips(7800), ui::twips(6000));
}

void frmMov_InventariosNew::onLoad()
{
    // Each combo has one row; create sends the first character of its text, "0" and "1".
    m_cbTipo->addRow(QStringLiteral("0 - Por Articulos"), QStringLiteral("0"));
    m_cbTipo->setCurrentIndex(0);
    m_cbArticulos->addRow(QStringLiteral("1 - Articulos con Saldo"), QStringLiteral("1"));
    m_cbArticulos->setCurrentIndex(0);
    // Shown only: the count takes the server's date of the moment it is created.
    Guarded([this] { m_fecha->setDate(GetServerDateTime().date()); });
}

bool frmMov_InventariosNew::eventFilter(QObject *watched, QEvent *event)
{
    // The filter never consumes the event: it returns false on every path and only adds a check.
    if (event->type() != QEvent::FocusOut || !isEnabled())
        return false;
    // Only a move to another control of this window leaves the box; the
    // buttons check the warehouse themselves, or need no check.
    const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
    // Losing the focus to another window or to a popup checks nothing.
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return false;
    QWidget *next = QApplication::focusWidget();
    if (!next || next->window() != this)
        return false;
    if (watched == m_idBodega) {
        // Moving to Grabar or Salida skips the warehouse check: grabar makes its own, and leaving
        // needs none.
        if (next != m_cGrabar && next != m_cSalida)
            Guarded([this] { checkBodega(); });
    } else if (auto *box = qobject_cast<QLineEdit *>(watched)) {
        // Every other watched box is a range box, looked up whichever one lost the focus.
        Guarded([this, box] { lookUpRange(box); });
    }
    return false;
}

bool frmMov_InventariosNew::checkBodega()
{
    const db::Recordset rs = RunSql(inventario::warehouseSql(m_idBodega->text()));
    // A warehouse with no row clears the name and sets m_valid to false; a found one does not set
    // it back to true.
    if (rs.eof()) {
        ui::MsgBox(QStringLiteral("DEBE SELECCIONAR UNA BODEGA"), ui::Buttons::Ok, QStringLiteral("ERROR"),
                   ui::Icon::Information);
        m_valid = false;
        m_bodega->clear();
        return false;
    }
    m_bodega->setText(rs[QStringLiteral("NOMBRE")].textOr(QString()));
    return true;
}

void frmMov_InventariosNew::lookUpRange(QLineEdit *box)
{
    auto *description = findChild<QLineEdit *>(box->objectName() + QLatin1Char('D'));
    const bool family = box == m_famInicial || box == m_famFinal;
    // An empty family box clears its description without a query; an empty item box is still
    // looked up.
    if (family && box->text().isEmpty()) {
        description->clear();
        return;
    }
    const QString sql =
        family ? QStringLiteral("Exec vekGetFamilias @OPCION='D', @IDFAMILIA=") + consultas::bareInteger(box->text())
               : QStringLiteral("Exec vekGetArticulos @OPCION='C2', @IDARTICULO=") + db::sqlText(box->text());
    const db::Recordset rs = RunSql(sql);
    description->setText(rs.eof() ? QString() : rs[QStringLiteral("DESCRIPCION")].textOr(QString()));
}

void frmMov_InventariosNew::grabar()
{
    // Reset first, so a failed earlier attempt does not block this one.
    m_valid = true;
    // Creation goes ahead only when the check ran without failing and found the warehouse.
    if (!Guarded([this] { checkBodega(); }) || !m_valid)
        return;
    Guarded([this] { create(); });
}

void frmMov_InventariosNew::create()
{
    const QString idBodega = m_idBodega->text();
    {
        // The check and the deletion of the reservations share one
        // connection, without a time limit: both may take long.
        DbScope scope(QString(), 0);
        const db::Recordset answer = Execute(inventario::precheckSql(idBodega));
        const QString error = inventario::readErrorText(answer);
        // Pending transfers are listed and stop here, leaving the window open.
        if (error == pendingTransfers) {
            showObstacles(QStringLiteral("Traslados"),
                          QStringLiteral("Hay traslados pendientes que afectan la toma de inventario, debe "
                                         "completarlos o anularlos para continuar"),
                          answer);
            return;
        }
        if (error == reservations) {
            QString notice;
            for (const char *line : reservationsNotice)
                notice += QString::fromUtf8(line) + QLatin1Char('\n');
            showObstacles(QStringLiteral("Reservas por Pedidos"), notice, answer);
            // Yes deletes the reservations on the same connection and goes on to create; No leaves
            // m_valid false, so nothing is created but the list is still read again and the window
            // closes.
            if (ui::AskYesNo(QStringLiteral("Desea eliminar las reservas y generar el conteo?"),
                             QStringLiteral("Eliminar Reservas?")))
                Execute(inventario::deleteReservationsSql(idBodega, gLogin.gIdUsuario));
            else
                m_valid = false;
        } else if (!error.isEmpty()) {
            ShowError(error);
            return;
        }
    }
    auto *list = ui::FormRegistry::find<frmMov_InventariosSel>();
    if (m_valid) {
        // The numbers shown before creation are what showsNewCount compares against once the list
        // is read again.
        const QSet<QString> before = list ? list->shownNumbers() : QSet<QString>();
        const QString refusal = inventario::readRefusal(RunSql(
            inventario::createSql({idBodega, GetServerDateTime().date(), m_descripcion->text(), gLogin.gIdUsuario,
                                   m_cbTipo->currentText().left(1), m_cbArticulos->currentText().left(1)})));
        // A refusal from the server keeps the window open with its data.
        if (!refusal.isEmpty()) {
            ShowError(refusal);
            return;
        }
        // The server names no new number: the list read again shows whether
        // the count is there.
        if (list && list->GetDataIF() && !list->showsNewCount(before, m_bodega->text()))
            ShowError(
                QStringLiteral("El nuevo conteo no aparece en la lista de conteos, revise el filtro de la lista"));
    } else if (list) {
        // Without creation, the list is still read again.
        list->GetDataIF();
    }
    // The window closes after creation or after declining the reservations; the returns above keep
    // it open.
    unload();
}

void frmMov_InventariosNew::showObstacles(const QString &caption, const QString &message, const db::Recordset &answer)
{
    ui::Form &obstacles = Window(QStringLiteral("frmMov_NoCostoInv"));
    // The obstacles window shows its vxData grid instead of vsData, bound to the precheck answer.
    WindowControl<ui::Grid>(obstacles, QStringLiteral("vsData")).hide();
    auto &vxData = WindowControl<ui::Grid>(obstacles, QStringLiteral("vxData"));
    vxData.show();
    obstacles.setCaption(caption);
    // The message appears before the obstacles window is filled and shown.
    ShowError(message);
    vxData.bind(answer);
    obstacles.showForm();
}

} // namespace qinv
