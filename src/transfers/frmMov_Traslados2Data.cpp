/*
 * Shows one transfer of the second flow and edits its lines under a document lock. openFor stores
 * the list and the number, then disables the list. onLoad clears the held lock. The first
 * onActivate takes the lock and fills the header, and every activation reads the lines again
 * through the search text. agregar and eliminar renew the lock before acting, and a refused
 * renewal closes the window. onUnload gives the lock back, sets the held id to 0 so no later read
 * runs, and refreshes the list before it gets the turn back.
 */
#include "transfers/frmMov_Traslados2Data.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "lookups/ItemSearch.h"
#include "lookups/PickList.h"
#include "platform/format/VbFormat.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Twips.h"
#include "shell/Bloqueos.h"
#include "shell/Database.h"
#include "shell/Funciones.h"
#include "shell/Teclas.h"
#include "transfers/LineEntry.h"
#include "transfers/TrasladosCaller.h"
#include "transfers/TrasladosSql.h"
#include "transfers/frmMov_Traslados2ArtCon.h"
#include "transfers/frmMov_Traslados2Con.h"

namespace qinv {

namespace {

// Process name passed with every request for this transfer's lock.
const QString lockProcessTraslados2Data = QStringLiteral("TRAS");

// Ten data columns that follow Column from ColIdTabla = 1 on. IdTabla is the hidden key that
// eliminar reads to find a line, and only Cantidad is right-aligned with a number format.
std::vector<GridColumn> lineColumnsTraslados2Data()
{
    const auto text = [](const char *heading, const char *field) {
        return GridColumn{
            .heading = QString::fromLatin1(heading), .field = QString::fromLatin1(field), .alignment = Qt::AlignLeft};
    };
    GridColumn idTabla = text("IdTabla", "IdTabla");
    idTabla.hidden = true;
    idTabla.key = true;
    return {idTabla,
            text("Sku", "IdPresentacion"),
            text("Codigo", "IdArticulo"),
            text("Articulo", "Descripcion"),
            text("Presentacion", "Presentacion"),
            text("Proveedor", "Proveedor"),
            text("Lote", "Numero_Lote"),
            {.heading = QStringLiteral("Cantidad"),
             .field = QStringLiteral("Cantidad"),
             .colFormat = QStringLiteral("#,###.####"),
             .alignment = Qt::AlignRight},
            text("IdDua", "IdDua"),
            text("Linea Dua", "LineaDua")};
}

// A framed, sunken value box at least 1500 twips wide. Its text starts as the caption until
// LoadTraslado overwrites it.
QLabel *valueLabel(const char *name, const char *caption)
{
    auto *label = ui::named<QLabel>(name, QString::fromUtf8(caption));
    label->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    label->setMinimumWidth(ui::twips(1500));
    return label;
}

} // namespace

frmMov_Traslados2Data::frmMov_Traslados2Data()
{
    setObjectName(QStringLiteral("frmMov_Traslados2Data"));
    setCaption(QStringLiteral("Traslados entre bodega"));

    auto *layout = new QVBoxLayout(this);
    auto *header = new QGridLayout;
    layout->addLayout(header);
    m_Numero = valueLabel("Numero", "Numero:");
    m_Fecha = valueLabel("Fecha", "Fecha:");
    m_SaleDe = valueLabel("SaleDe", "Sale de:");
    m_EntraEn = valueLabel("EntraEn", "Entra en:");
    m_Notas = valueLabel("Notas", "Notas:");
    const auto caption = [](const char *text) { return new QLabel(QString::fromUtf8(text)); };
    header->addWidget(caption("Numero:"), 0, 0);
    header->addWidget(m_Numero, 0, 1);
    header->addWidget(caption("Fecha:"), 0, 2);
    header->addWidget(m_Fecha, 0, 3);
    header->addWidget(caption("Sale de:"), 1, 0);
    header->addWidget(m_SaleDe, 1, 1, 1, 3);
    header->addWidget(caption("Entra en:"), 2, 0);
    header->addWidget(m_EntraEn, 2, 1, 1, 3);
    header->addWidget(caption("Notas:"), 3, 0);
    header->addWidget(m_Notas, 3, 1, 1, 3);
    header->setColumnStretch(1, 1);
    header->setColumnStretch(3, 1);
    // The lock and the exit warehouse travel with the window, unseen.
    m_IdLock = ui::named<QLabel>("IdLock", this);
    m_IdBodega = ui::named<QLabel>("IdBodega", this);
    m_IdLock->hide();
    m_IdBodega->hide();

    auto *filter = new QHBoxLayout;
    layout->addLayout(filter);
    filter->addWidget(caption("Filtro:"));
    m_Consulta = ui::addNamed<QLineEdit>(filter, "Consulta");
    InstallSelectOnFocus(m_Consulta);
    m_Consulta->installEventFilter(this);

    m_vsData = ui::addNamed<ui::Grid>(layout, "vsData");
    SetupGrid(m_vsData, lineColumnsTraslados2Data());
    // One width in twips per grid column: the first is for the fixed column 0, then one for each
    // of the ten data columns.
    const int widths[] = {135, 960, 660, 870, 810, 1140, 960, 960, 960, 960, 960};
    for (int c = 0; c < int(std::size(widths)); ++c)
        m_vsData->setColWidthTwips(c, widths[c]);
    m_vsData->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->setStretchFactor(m_vsData, 1);
    // Only Ins and Del are taken here. Any other key returns unaccepted, so the grid keeps its own
    // handling of it.
    connect(m_vsData, &ui::Grid::keyDown, this, [this](QKeyEvent *event) {
        if (event->key() == Qt::Key_Insert)
            agregar();
        else if (event->key() == Qt::Key_Delete) {
            // Held down it acts once: each repeat would renew the document's
            // lock again and delete whatever line is current by then.
            if (!event->isAutoRepeat())
                eliminar();
        } else {
            return;
        }
        event->accept();
    });

    // The template buttons start nothing in this window.
    QHBoxLayout *bar = ui::addButtonBar(layout, "fraBotones");
    m_cAgregar = ui::addNamed<QPushButton>(bar, "cAgregar", QStringLiteral("[Ins] Agregar Artículos"));
    m_cEliminar = ui::addNamed<QPushButton>(bar, "cEliminar", QStringLiteral("[Del] Eliminar Artículo"));
    m_cDescargar = ui::addNamed<QPushButton>(bar, "cDescargar", QStringLiteral("[F8] Descargar Plantilla"));
    m_cCargar = ui::addNamed<QPushButton>(bar, "cCargar", QStringLiteral("[F9] Cargar Plantilla"));
    connect(m_cAgregar, &QPushButton::clicked, this, &frmMov_Traslados2Data::agregar);
    connect(m_cEliminar, &QPushButton::clicked, this, &frmMov_Traslados2Data::eliminar);

    resize(ui::twips(12000), ui::twips(7200));
}

// The list and the number are stored before showForm, so any activation that follows finds them.
// The list stays disabled until onUnload hands it back.
frmMov_Traslados2Data &frmMov_Traslados2Data::openFor(frmMov_Traslados2Con &list, int numero)
{
    auto &w = ui::form<frmMov_Traslados2Data>();
    w.m_list = &list;
    w.setTag(QString::number(numero));
    list.setEnabled(false);
    w.showForm();
    return w;
}

int frmMov_Traslados2Data::numero() const
{
    return tag().toInt();
}

int frmMov_Traslados2Data::idLock() const
{
    return m_IdLock->text().toInt();
}

// Each opening starts with no lock held and the header still to read, so the first renewLock asks
// for the lock with id 0.
void frmMov_Traslados2Data::onLoad()
{
    m_IdLock->setText(QStringLiteral("0"));
    m_firstActivation = true;
}

// Sends the held id with the process name and the transfer number, and keeps whatever id comes
// back. An error inside Guarded leaves renewed at 0, so a failed request counts as a refusal and
// closes the window. Callers must stop when this returns false.
bool frmMov_Traslados2Data::renewLock()
{
    int renewed = 0;
    // A lock that cannot be asked for is not held.
    Guarded([&] { renewed = AcquireDbLock(idLock(), lockProcessTraslados2Data, QString(), numero()); });
    m_IdLock->setText(QString::number(renewed));
    if (renewed != 0)
        return true;
    unload();
    return false;
}

void frmMov_Traslados2Data::onActivate()
{
    if (m_firstActivation) {
        m_firstActivation = false;
        // LoadTraslado may have closed the window through renewLock, and then the lines are not
        // read.
        LoadTraslado();
        if (isUnloading())
            return;
    }
    // Runs on every activation, so the lines are read again whenever the window regains the turn.
    getTrasladoDet();
}

void frmMov_Traslados2Data::LoadTraslado()
{
    if (!renewLock())
        return;
    Guarded([this] {
        // The date is shown in the ShownDate pattern, and a missing text becomes an empty string.
        // IdBodega goes to the hidden label that agregar passes on.
        const db::Recordset rs = RunSql(traslados::header2Sql(numero()));
        const QString fecha = format::VbFormat(rs[QStringLiteral("Fecha")].value(), format::patterns::ShownDate);
        const QStringList texts = {
            rs[QStringLiteral("IdBodega")].textOr(QString()), rs[QStringLiteral("SaleDe")].textOr(QString()),
            rs[QStringLiteral("EntraEn")].textOr(QString()), rs[QStringLiteral("Notas")].textOr(QString())};
        m_Numero->setText(tag());
        m_IdBodega->setText(texts[0]);
        m_Fecha->setText(fecha);
        m_SaleDe->setText(texts[1]);
        m_EntraEn->setText(texts[2]);
        m_Notas->setText(texts[3]);
    });
}

void frmMov_Traslados2Data::getTrasladoDet()
{
    // Without a lock, as after a refusal or once onUnload has run, the grid is left as it is.
    if (idLock() == 0)
        return;
    Guarded([this] {
        // The text in Consulta filters the lines of this transfer. The grid is refilled and the
        // focus goes back to it, so Ins and Del act at once.
        const db::Recordset rs = RunSql(traslados::lines2Sql(m_Consulta->text(), numero()));
        FillGrid(m_vsData, lineColumnsTraslados2Data(), rs);
        m_vsData->autoSizeCols(1);
        m_vsData->setFocus();
    });
}

void frmMov_Traslados2Data::agregar()
{
    if (!renewLock())
        return;
    // The lines go to this transfer, out of its own exit warehouse.
    Guarded([this] { frmMov_Traslados2ArtCon::openFor(*this, numero(), m_IdBodega->text()); });
}

void frmMov_Traslados2Data::eliminar()
{
    // Needs both the lock and a current data row. With no row nothing is deleted, but the lock has
    // still been renewed.
    if (!renewLock() || !HasCurrentDataRow(m_vsData))
        return;
    Guarded([this] {
        // The line is found by the hidden IdTabla key of the current row.
        const int idTabla =
            traslados::lineId(m_vsData->text(m_vsData->row(), ColIdTabla), QStringLiteral("id de la línea"));
        // No confirmation. A row that comes back may still carry a refusal.
        const QString refusal = traslados::readOptionalRefusal(RunSql(traslados::deleteLine2Sql(idTabla)));
        // A refusal leaves the grid unchanged; only an accepted deletion reads the lines again.
        if (!refusal.isEmpty()) {
            ShowError(refusal);
            return;
        }
        getTrasladoDet();
    });
}

bool frmMov_Traslados2Data::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in the search box runs the search and is consumed there. Every other event goes on
    // through the Form's filter.
    if (watched == m_Consulta && event->type() == QEvent::KeyPress && isEnterKey(static_cast<QKeyEvent *>(event))) {
        getTrasladoDet();
        return true;
    }
    return ui::Form::eventFilter(watched, event);
}

void frmMov_Traslados2Data::onUnload()
{
    // The release runs inside Guarded, so a failing release still lets the window close and the
    // list regain the turn.
    Guarded([this] { ReleaseDbLock(idLock()); });
    m_IdLock->setText(QStringLiteral("0"));
    // m_list is a QPointer, so a list that has already been destroyed is skipped here and handed
    // on as null.
    if (m_list)
        m_list->getTraslados2();
    ReturnToTrasladosCaller(m_list, false);
}

} // namespace qinv
