/*
 * Takes the warehouse, quantity and price of one receipt line and stores the line. It either adds
 * a line from the choices in frmMov_CosArtCon or changes the line selected in frmMov_CosData, and
 * onLoad fixes which of the two from gHand.gNewRecord. Each activation reloads the warehouses the
 * user may use. Enter moves from warehouses to quantity to price and then stores; Escape goes
 * back. A stored line closes this window, and the search window too when adding, then re-enables
 * the receipt window; leaving instead re-enables whichever window opened this one.
 */
#include "purchases/frmMov_CosArtData.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/format/VbFormat.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Twips.h"
#include "purchases/ReceiptLine.h"
#include "purchases/frmMov_CosArtCon.h"
#include "purchases/frmMov_CosData.h"
#include "shell/Database.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"
#include "shell/Session.h"
#include "shell/Teclas.h"

namespace qinv {

namespace {

const QString kQuantity = format::patterns::Amount;
// Five decimals: a price typed as 1234.5 is shown as 1,234.50000.
const QString kPrice = QStringLiteral("##,##0.00000");

void refuseCosArtData(const QString &text)
{
    ui::MsgBox(text, ui::Buttons::Ok, QStringLiteral("ERROR"), ui::Icon::Information);
}

bool isEnterCosArtData(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

// A null window, one that has already closed, is skipped.
void giveBack(ui::Form *window)
{
    if (window) {
        window->setEnabled(true);
        ui::activate(window);
    }
}

} // namespace

frmMov_CosArtData::frmMov_CosArtData()
{
    setObjectName(QStringLiteral("frmMov_CosArtData"));
    setCaption(QStringLiteral("Ingrese cantidad a operar"));
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    auto *layout = new QVBoxLayout(this);
    auto *line = new QFormLayout;
    m_idArticulo = ui::addNamedRow<QLabel>(line, QStringLiteral("CODIGO:"), "IdArticulo");
    m_descripcion = ui::addNamedRow<QLabel>(line, QStringLiteral("ARTICULO:"), "Descripcion");
    m_presentacion = ui::addNamedRow<QLabel>(line, QStringLiteral("PRESENTACION:"), "Presentacion");
    m_lote = ui::addNamedRow<QLabel>(line, QStringLiteral("LOTE:"), "Lote");
    layout->addLayout(line);
    layout->addWidget(new QLabel(QStringLiteral("SELECCIONE BODEGA DONDE INGRESA EL PRODUCTO")));
    m_lvBodegas = ui::addNamed<ui::ListView>(layout, "lvBodegas");
    m_lvBodegas->addColumn(QStringLiteral("IdBodega"), 0);
    m_lvBodegas->addColumn(QStringLiteral("BODEGA"), 5000);
    auto *amounts = new QFormLayout;
    m_cantidad = ui::addNamedRow<QLineEdit>(amounts, QStringLiteral("CANTIDAD:"), "Cantidad");
    m_precio = ui::addNamedRow<QLineEdit>(amounts, QStringLiteral("PRECIO:"), "Precio");
    for (QLineEdit *box : {m_cantidad, m_precio}) {
        box->setMaxLength(15);
        box->setAlignment(Qt::AlignRight);
        box->setMaximumWidth(ui::twips(2000));
        InstallAmountFilter(box);
        InstallSelectOnFocus(box);
        box->installEventFilter(this);
    }
    layout->addLayout(amounts);
    m_lvBodegas->installEventFilter(this);
    // Tab follows the same order as Enter: warehouse, quantity, price.
    setTabOrder(m_lvBodegas, m_cantidad);
    setTabOrder(m_cantidad, m_precio);
    resize(ui::twips(6600), ui::twips(5400));
}

void frmMov_CosArtData::onLoad()
{
    // Read once per load, so the add-or-change choice stays fixed while this window is open.
    m_adding = gHand.gNewRecord;
}

void frmMov_CosArtData::onActivate()
{
    m_cantidad->selectAll();
    // Reloaded on each activation, which also resets the chosen warehouse.
    Guarded([this] { LoadBodegas(); });
}

void frmMov_CosArtData::LoadBodegas()
{
    // Lists only warehouses on which the user holds permission 'C'. Names are trimmed so they can
    // be matched against the receipt's text.
    db::Recordset rs = RunSql(QStringLiteral("Exec vekGetBodegas @OPCION='P', @IDUSUARIO=") +
                              db::sqlText(gLogin.gIdUsuario) + QStringLiteral(", @TipoPermiso='C'"));
    std::vector<QStringList> rows;
    for (; !rs.eof(); rs.moveNext())
        rows.push_back({rs[QStringLiteral("IDBODEGA")].textOr(QString()),
                        TrimBlanks(rs[QStringLiteral("NOMBRE")].textOr(QString()))});
    m_lvBodegas->clear();
    m_lvBodegas->addItems(rows);
    if (rows.empty()) {
        refuseCosArtData(QStringLiteral("NO POSEE ACCESO A NINGUNA BODEGA O NO EXISTEN BODEGAS EN EL CATALOGO"));
        // Once its activation is over, the window gives the user back.
        QTimer::singleShot(0, this, &frmMov_CosArtData::leave);
        return;
    }
    // The warehouse list has the focus, for a change too: Enter, Enter, Enter
    // goes through warehouse, quantity and price to the store.
    m_lvBodegas->setFocus();
    // When adding, the first warehouse is preselected so Enter alone moves on.
    if (m_adding) {
        m_lvBodegas->setSelectedRow(0);
        return;
    }
    // The warehouse of the line being changed; with none of that name no row
    // is chosen, and the line is not stored until one is.
    const auto *document = ui::FormRegistry::find<frmMov_CosData>();
    const int line = document ? document->lvData()->selectedRow() : -1;
    const QString bodega = line < 0 ? QString() : document->lvData()->subItem(line, frmMov_CosData::ColBodega);
    m_lvBodegas->setSelectedRow(-1);
    for (int r = 0; r < m_lvBodegas->count(); ++r) {
        // Matches the trimmed name in column 1 against the receipt's text as it stands; the id in
        // column 0 is not compared.
        if (m_lvBodegas->subItem(r, 1) == bodega) {
            m_lvBodegas->setSelectedRow(r);
            m_lvBodegas->scrollTo(m_lvBodegas->model()->index(r, 0));
            break;
        }
    }
}

void frmMov_CosArtData::rewrite(QLineEdit *box)
{
    // Parses the box's text and writes it back in that box's pattern; for example, "12.5" in the
    // price box becomes "12.50000".
    box->setText(format::VbFormat(ParseAmount(QVariant(box->text())), box == m_cantidad ? kQuantity : kPrice));
}

void frmMov_CosArtData::store()
{
    // The quantity is stored as its box shows it, with two decimals.
    rewrite(m_cantidad);
    const double cantidad = ParseAmount(QVariant(m_cantidad->text()));
    // A quantity or price of zero stores nothing and shows no message; the focus stays on the
    // price.
    if (cantidad == 0)
        return;
    const double precio = ParseAmount(QVariant(m_precio->text()));
    if (precio == 0)
        return;
    // The chosen row of the warehouse list; its text, in column 0, is the hidden id stored with
    // the line.
    const int bodega = m_lvBodegas->selectedRow();
    if (m_lvBodegas->count() == 0 || bodega < 0) {
        refuseCosArtData(QStringLiteral("DEBE DE SELECCIONAR UNA BODEGA"));
        m_lvBodegas->setFocus();
        return;
    }
    Guarded([&] {
        auto *document = ui::FormRegistry::find<frmMov_CosData>();
        auto *search = ui::FormRegistry::find<frmMov_CosArtCon>();
        // Adding needs both windows for the ids; changing needs only the receipt. The throw goes
        // to Guarded, and nothing is sent to the server.
        if (!document || (m_adding && !search))
            throw std::runtime_error("La ventana del documento ya no esta abierta.");
        compras::ReceiptLine line;
        line.idBodega = m_lvBodegas->text(bodega);
        // Only the first character of the receipt's price type is stored.
        line.tipoPrecio = document->TIPOPRECIO()->text().left(1);
        line.tasa = ParseAmount(QVariant(document->TASA()->text()));
        line.cantidad = cantidad;
        line.precio = precio;
        QString sql;
        if (m_adding) {
            line.idMovimiento = document->IDMovimiento()->text();
            line.numero = document->Numero()->text();
            line.idArticulo = search->itemCode();
            line.idPresentacion = search->presentationId();
            line.idLote = search->lotId();
            sql = compras::AddLineStatement(line);
        } else {
            const int selected = document->lvData()->selectedRow();
            // The line to change is the receipt's selected row, with its id in column 0; with no
            // row selected the id stays empty.
            line.idTabla = selected < 0 ? QString() : document->lvData()->text(selected);
            sql = compras::ChangeLineStatement(line);
        }
        // A refusal from the server is shown and keeps this window open with its values, so the
        // user can correct them and press Enter again.
        if (const auto refusal = ServerRefusal(RunSql(sql))) {
            ShowError(*refusal);
            return;
        }
        // On success this window goes first, then the search window when adding, and the receipt
        // is re-enabled last.
        unload();
        if (m_adding && search)
            search->unload();
        giveBack(document);
    });
}

void frmMov_CosArtData::leave()
{
    unload();
    if (m_adding)
        giveBack(ui::FormRegistry::find<frmMov_CosArtCon>());
    else
        giveBack(ui::FormRegistry::find<frmMov_CosData>());
}

bool frmMov_CosArtData::eventFilter(QObject *watched, QEvent *event)
{
    // Leaving a box reformats it, and returning false lets the focus move on as usual.
    if (event->type() == QEvent::FocusOut && (watched == m_cantidad || watched == m_precio)) {
        rewrite(static_cast<QLineEdit *>(watched));
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return ui::Form::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    const bool esc = key->key() == Qt::Key_Escape;
    if (!isEnterCosArtData(key) && !esc)
        return ui::Form::eventFilter(watched, event);
    if (watched == m_lvBodegas) {
        if (esc)
            leave();
        else
            m_cantidad->setFocus();
    } else if (watched == m_cantidad) {
        (esc ? static_cast<QWidget *>(m_lvBodegas) : m_precio)->setFocus();
    } else if (watched == m_precio) {
        if (esc)
            leave();
        else
            store();
    } else {
        return ui::Form::eventFilter(watched, event);
    }
    return true;
}

} // namespace qinv
