/*
 * Runs the price and stock query for items. The user types part of a code or description, and
 * Enter searches by text while F2 searches by supplier description. The found items fill
 * lvArticulos; choosing one reads its presentations and prices into lvPresentaciones, and choosing
 * a presentation reads its lots into the stock grid and its transit figure. Each level empties the
 * levels below it before reading, so no list shows rows left over from an earlier choice. Under
 * installation profile 23, searching goes through a field chosen in a combo, and the barcode takes
 * the place of the local price. onLoad must build the presentation columns before any list is
 * filled.
 */
#include "queries/frmCon_ArtCon.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "lookups/ItemSearch.h"
#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/format/VbFormat.h"
#include "platform/sys/Sys.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Grid.h"
#include "platform/ui/KeyCombo.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Twips.h"
#include "queries/ItemChildren.h"
#include "queries/ItemDetailWindow.h"
#include "queries/StockGrid.h"
#include "shell/Database.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"
#include "shell/Session.h"
#include "shell/Teclas.h"
#include "shell/Windows.h"

namespace qinv {

namespace {

const QString kPromptAll =
    QStringLiteral("Ingrese una parte del codigo o de la descripcion del producto y presione [Enter] ó [F2]  para "
                   "buscar por Descripcion de Proveedor");
const QString kPromptField = QStringLiteral("Seleccione Campo de Busqueda:");
const QString kNoPresentations = QStringLiteral("NO HAY PRESENTACIONES CREADAS PARA ESTE ARTICULO");
// Compared with gSys.gIdCliente; under this profile the window searches by field and shows
// barcodes.
constexpr int kFieldSearchProfile = 23;
const QString kTwoPriceAgency = QStringLiteral("hn"); // compared exactly

// The field search's option by the first letter of the chosen field.
QString fieldOption(const QString &field)
{
    if (field.startsWith(u'C'))
        return QStringLiteral("37");
    if (field.startsWith(u'D'))
        return QStringLiteral("39");
    if (field.startsWith(u'B'))
        return QStringLiteral("40");
    return {};
}

QString price(const db::Field &field)
{
    // The value is formatted with the Amount pattern; when FormatOr treats it as empty, the cell
    // shows the empty text instead.
    return FormatOr(field.value(), format::patterns::Amount, {});
}

QString withoutTrailingBlanks(QString text)
{
    // Only spaces at the end are removed, so "CAJA  " becomes "CAJA" while leading blanks stay.
    while (text.endsWith(u' '))
        text.chop(1);
    return text;
}

bool fieldSearchProfile()
{
    return gSys.gIdCliente == kFieldSearchProfile;
}

} // namespace

frmCon_ArtCon::frmCon_ArtCon()
{
    setObjectName(QStringLiteral("frmCon_ArtCon"));
    setCaption(QStringLiteral("Consulta de Productos (Precios y Existencias)"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(128, 255, 128));
    setPalette(palette);
    // F9 works wherever the focus is.
    setKeyPreview(true);
    const QFont narrow(QStringLiteral("Arial Narrow"));

    auto *layout = new QVBoxLayout(this);
    auto *searchRow = new QHBoxLayout;
    m_lblBuscar = ui::addNamed<QLabel>(searchRow, "lblBuscar", kPromptField);
    m_idCampoBusca = ui::addNamed<ui::KeyCombo>(searchRow, "IdCampoBusca");
    // The field combo stays hidden unless onLoad finds the field search profile.
    m_idCampoBusca->hide();
    searchRow->addStretch();
    layout->addLayout(searchRow);
    auto *articulo = ui::addNamed<QLineEdit>(layout, "Articulo");
    articulo->setFont(narrow);
    InstallUpperCase(articulo);

    m_lvArticulos = ui::addNamed<ui::ListView>(layout, "lvArticulos");
    m_lvArticulos->addColumn(QStringLiteral("Codigo"), 1500);
    m_lvArticulos->addColumn(QStringLiteral("Descripcion"), 7500);
    // A width of 0 hides the supplier column until a supplier search widens it.
    m_lvArticulos->addColumn(QStringLiteral("Desc. Proveedor"), 0);
    m_lvArticulos->setFont(narrow);
    layout->setStretchFactor(m_lvArticulos, 3);

    QLabel *presentaciones = ui::addNamed<QLabel>(layout, "Label2", QStringLiteral("PRESENTACIONES"));
    QFont bold = presentaciones->font();
    bold.setBold(true);
    presentaciones->setFont(bold);
    m_lvPresentaciones = ui::addNamed<ui::ListView>(layout, "lvPresentaciones");
    m_lvPresentaciones->setFont(narrow);
    layout->setStretchFactor(m_lvPresentaciones, 2);

    ui::addNamed<QLabel>(layout, "Label3", QStringLiteral("EXISTENCIA"))->setFont(bold);
    ui::Grid *lots = AddDetailGrid(layout, "vsData", 360, StockGridColumns());
    lots->setFont(narrow);
    layout->setStretchFactor(lots, 2);

    // The available figure is shown, and a click on the "TRANSITO:" caption opens the transit
    // orders just as a double-click on the figure does.
    addFigureLine(layout, bold, true, true);
    ui::addNamed<QLabel>(layout, "Label1",
                         QStringLiteral("El precio en moneda local esta basado en Tasa de Contado  "
                                        "Efectivo/Cheque/Deposito"));

    // The search box gets its length limit, select-on-focus and event filter here, so it needs to
    // exist before this call.
    setControls(articulo, lots);
    // A filled list comes up with its first row current, so a click on that
    // row changes nothing: a click loads its row all the same.
    connect(m_lvArticulos, &ui::ListView::selectionChangedByUser, this, &frmCon_ArtCon::LoadPresentaciones);
    connect(m_lvArticulos, &ui::ListView::currentRowClicked, this, &frmCon_ArtCon::LoadPresentaciones);
    connect(m_lvArticulos, &ui::ListView::keyDown, this, &frmCon_ArtCon::onItemKeyDown);
    // Activating an item opens that item's documents.
    connect(m_lvArticulos, &ui::ListView::itemActivated, this, &frmCon_ArtCon::showItemDocuments);
    connect(m_lvPresentaciones, &ui::ListView::selectionChangedByUser, this, &frmCon_ArtCon::LoadLotes);
    connect(m_lvPresentaciones, &ui::ListView::currentRowClicked, this, &frmCon_ArtCon::LoadLotes);
    connect(m_lvPresentaciones, &ui::ListView::keyDown, this, &frmCon_ArtCon::onPresentationKeyDown);
    connect(lots, &ui::Grid::keyDown, this, &frmCon_ArtCon::onLotKeyDown);
    connect(lots, &ui::Grid::cellDoubleClicked, this, &frmCon_ArtCon::showLotDocuments);

    resize(ui::twips(12000), ui::twips(9500));
}

void frmCon_ArtCon::onLoad()
{
    // The price columns by agency and installation profile; the profile last.
    m_lvPresentaciones->clearColumns();
    m_lvPresentaciones->addColumn(QStringLiteral("IdPresentacion"), 1300);
    m_lvPresentaciones->addColumn(QStringLiteral("Descripcion"), 4000);
    m_lvPresentaciones->addColumn(QStringLiteral("Precio US. $."), 1400, Qt::AlignRight);
    m_lvPresentaciones->addColumn(QStringLiteral("Precio (") + gSys.gMonedaVenta + u')', 1400, Qt::AlignRight);
    if (gSys.gIdAgencia == kTwoPriceAgency) {
        m_lvPresentaciones->setColumnTitle(2, QStringLiteral("San Pedro US.$."));
        m_lvPresentaciones->addColumn(QStringLiteral("Tegucigalpa US. $."), 1400, Qt::AlignRight);
    }
    m_lvPresentaciones->addColumn(QStringLiteral("Proveedor"), 2500);
    // Customs mode is read here when the window loads, so the visible customs columns follow the
    // mode current at that moment.
    ShowLotColumns(vsData());
    m_lblBuscar->setText(kPromptAll);
    if (fieldSearchProfile()) {
        // Without the local price: the fourth column becomes the barcode.
        QStringList titles;
        QList<int> widths;
        QList<Qt::Alignment> alignments;
        // Every column except 3 (the local price) is copied, and columns 2 to 4 are right-aligned.
        // With one price, columns 0, 1, 2 and 4 remain; the old Proveedor column becomes the
        // fourth column, titled "Barra", and keeps its 2500 width. With two prices, the
        // Tegucigalpa column becomes "Barra" and Proveedor stays fifth.
        for (int c = 0; c < m_lvPresentaciones->columnCount(); ++c) {
            if (c == 3)
                continue;
            titles << m_lvPresentaciones->columnTitle(c);
            widths << m_lvPresentaciones->columnWidthTwips(c);
            alignments << (c >= 2 && c <= 4 ? Qt::AlignRight : Qt::AlignLeft);
        }
        titles[2] = QStringLiteral("Precio Q.");
        titles[3] = QStringLiteral("Barra");
        m_lvPresentaciones->clearColumns();
        for (int c = 0; c < titles.size(); ++c)
            m_lvPresentaciones->addColumn(titles[c], widths[c], alignments[c]);
        Guarded([this] { FillSearchModeCombo(m_idCampoBusca); });
        m_idCampoBusca->show();
        m_lblBuscar->setText(kPromptField);
    }
    // The lists start empty at every load, even if an earlier search had filled them.
    m_lvArticulos->clear();
    m_lvPresentaciones->clear();
    vsData()->clearRows();
}

void frmCon_ArtCon::search(Search kind)
{
    Guarded([&] {
        const QString text = Articulo()->text();
        db::Recordset answer;
        if (kind == Search::Field) {
            const QString option = fieldOption(m_idCampoBusca->currentText());
            // An unknown field returns before anything is cleared, so the earlier results stay on
            // screen.
            if (option.isEmpty())
                return;
            answer = GetArticulosCommand(option, text);
        } else {
            // A supplier search sends option '6' and a text search sends 'Q'; the typed text is
            // passed through db::sqlText.
            answer =
                RunSql(QStringLiteral("Exec vekGetArticulos @OPCION='") + (kind == Search::Supplier ? u'6' : u'Q') +
                       QStringLiteral("', @CONSULTA=") + db::sqlText(text));
        }
        // The lower lists are cleared only after the statement has returned its answer.
        m_lvPresentaciones->clear();
        clearLots();
        lDisponible()->setText(QStringLiteral("0.00"));
        fillItems(std::move(answer), kind == Search::Supplier);
        if (kind == Search::Supplier) {
            // A supplier search gives the description and supplier columns 4500 twips each; any
            // other search hides the supplier column again and gives the description its full
            // 7500.
            m_lvArticulos->setColumnWidthTwips(1, 4500);
            m_lvArticulos->setColumnWidthTwips(2, 4500);
        } else {
            m_lvArticulos->setColumnWidthTwips(2, 0);
            m_lvArticulos->setColumnWidthTwips(1, 7500);
        }
        // A barcode names one presentation: its item is chosen at once.
        if (kind == Search::Field && fieldOption(m_idCampoBusca->currentText()) == QLatin1String("40") &&
            m_lvArticulos->count() > 0) {
            m_lvArticulos->setSelectedRow(0);
            LoadPresentaciones();
        }
    });
}

void frmCon_ArtCon::fillItems(db::Recordset answer, bool withSupplier)
{
    std::vector<QStringList> rows;
    for (; !answer.eof(); answer.moveNext()) {
        QStringList row{answer[QStringLiteral("IDARTICULO")].textOr(QString()),
                        answer[QStringLiteral("DESCRIPCION")].textOr(QString())};
        if (withSupplier)
            row << answer[QStringLiteral("DESCRIPCION_PROVEEDOR")].textOr(QString());
        rows.push_back(std::move(row));
    }
    m_lvArticulos->clear();
    // The old rows are removed before the new ones are added, so an empty answer leaves an empty
    // list.
    m_lvArticulos->addItems(rows);
    // The keys act on the current item: a filled list always has one.
    if (m_lvArticulos->count() > 0)
        m_lvArticulos->setSelectedRow(0);
}

QString frmCon_ArtCon::itemCode() const
{
    const int row = m_lvArticulos->selectedRow();
    // With no row selected, the code is the empty text; the other three getters below follow the
    // same rule.
    return row < 0 ? QString() : m_lvArticulos->text(row);
}

QString frmCon_ArtCon::itemDescription() const
{
    const int row = m_lvArticulos->selectedRow();
    return row < 0 ? QString() : m_lvArticulos->subItem(row, 1);
}

QString frmCon_ArtCon::presentationId() const
{
    const int row = m_lvPresentaciones->selectedRow();
    return row < 0 ? QString() : m_lvPresentaciones->text(row);
}

QString frmCon_ArtCon::presentationDescription() const
{
    const int row = m_lvPresentaciones->selectedRow();
    return row < 0 ? QString() : m_lvPresentaciones->subItem(row, 1);
}

void frmCon_ArtCon::clearLots()
{
    vsData()->removeSubtotals();
    vsData()->clearRows();
}

void frmCon_ArtCon::LoadPresentaciones()
{
    // The list shows the chosen item's presentations or none: after a read
    // that failed, the last item's would be taken for this one's, and their
    // lots read under this item's code.
    m_lvPresentaciones->clear();
    clearLots();
    lDisponible()->setText(QStringLiteral("0.00"));
    // With no item found or none selected, all three lower areas stay empty and the transit figure
    // keeps its value.
    if (m_lvArticulos->count() == 0 || m_lvArticulos->selectedRow() < 0)
        return;
    // A barcode search that found one item names its presentation by the text.
    const bool byBarcode =
        m_lvArticulos->count() == 1 && fieldSearchProfile() && m_idCampoBusca->currentText().startsWith(u'B');
    // Otherwise @Ean is sent as the empty text.
    const QString ean = byBarcode ? Articulo()->text() : QString();
    const bool read = Guarded([&] {
        db::Recordset answer = RunSql(QStringLiteral("Exec vekGetPrecios01 @IdArticulo=") + db::sqlText(itemCode()) +
                                      QStringLiteral(", @Ean=") + db::sqlText(ean) + QStringLiteral(", @IdEquipo=") +
                                      db::sqlText(GetLocalComputerName()));
        const bool twoPrices = gSys.gIdAgencia == kTwoPriceAgency;
        std::vector<QStringList> rows;
        for (; !answer.eof(); answer.moveNext()) {
            QStringList row{answer[QStringLiteral("IDPRESENTACION")].textOr(QString()),
                            answer[QStringLiteral("DESCRIPCION")].textOr(QString()),
                            price(answer[QStringLiteral("PRECIO")]), price(answer[QStringLiteral("PRECIOL")])};
            // Each row keeps the cells in the order onLoad built the columns. Under the profile a
            // row has 4 cells, with the barcode in place of the local price. For the two-price
            // agency the row holds the US price, the local price, the second price and then the
            // supplier. Otherwise the supplier is the fifth cell.
            if (fieldSearchProfile())
                row[3] = answer[QStringLiteral("EAN")].textOr(QString());
            else if (twoPrices)
                row << price(answer[QStringLiteral("PRECIO2")])
                    << answer[QStringLiteral("PROVEEDOR")].textOr(QString());
            else
                row << answer[QStringLiteral("PROVEEDOR")].textOr(QString());
            rows.push_back(std::move(row));
        }
        m_lvPresentaciones->addItems(rows);
        // The first presentation becomes current so the keys have one to act on; its lots are not
        // read until the user chooses it or presses Enter.
        if (m_lvPresentaciones->count() > 0)
            m_lvPresentaciones->setSelectedRow(0);
    });
    // Unread, no presentation is shown that the transit figure could belong
    // to: it goes with the lots. Read, it stays until lots are read, as after
    // a search.
    if (!read)
        lTransito()->setText(QStringLiteral("0.00"));
}

void frmCon_ArtCon::LoadLotes()
{
    clearLots();
    // The lots and the transit figure are reset before any check, so a skipped or failed read
    // shows an empty grid and 0.00.
    lTransito()->setText(QStringLiteral("0.00"));
    if (m_lvArticulos->count() == 0 || m_lvPresentaciones->count() == 0)
        return;
    // The presentation id goes in without quotes: only a whole number may.
    const QString id = WholeNumberKey(presentationId());
    // An id such as "12A" gives the empty text, and the grid then stays empty.
    if (id.isEmpty())
        return;
    Guarded([&] {
        FillStockGrid(
            vsData(),
            RunSql(QStringLiteral("Exec vekGetLotes @OPCION='I', @DETRES='V', @TRANSITO = 'T', @IDARTICULO=") +
                   db::sqlText(itemCode()) + QStringLiteral(", @IDPRESENTACION=") + id +
                   QStringLiteral(",@IDUSUARIO=") + db::sqlText(gLogin.gIdUsuario)),
            {"Reservado", "Fecha", "Vence", ""});
        const db::Recordset transit =
            RunSql(QStringLiteral("Exec vekGetArticulos @OPCION='21', @IDPRESENTACION = ") + id);
        // An answer with no row leaves the figure at 0.00.
        if (!transit.eof())
            lTransito()->setText(price(transit[QStringLiteral("TRANSITO")]));
    });
}

void frmCon_ArtCon::ShowReservas()
{
    // Reservations, transit and uses all need a current presentation; without one they do nothing.
    if (m_lvPresentaciones->selectedRow() < 0)
        return;
    Guarded([this] {
        OpenReservations(*this, presentationId(),
                         itemCode() + QStringLiteral(" - ") + itemDescription() + u' ' +
                             withoutTrailingBlanks(presentationDescription()));
    });
}

void frmCon_ArtCon::showTransit()
{
    if (m_lvPresentaciones->selectedRow() < 0)
        return;
    Guarded([this] { OpenTransit(*this, presentationId(), QStringLiteral("Transitos de: ") + itemDescription()); });
}

void frmCon_ArtCon::ShowUsos()
{
    if (m_lvPresentaciones->selectedRow() < 0)
        return;
    Guarded([this] { OpenUses(itemDescription(), presentationDescription(), presentationId()); });
}

void frmCon_ArtCon::showPictures()
{
    if (m_lvArticulos->selectedRow() < 0 || m_lvPresentaciones->selectedRow() < 0)
        return;
    Guarded([this] { OpenPictures(itemCode(), itemDescription(), presentationDescription(), presentationId()); });
}

void frmCon_ArtCon::showCompetitors()
{
    if (m_lvArticulos->selectedRow() < 0)
        return;
    Guarded([this] {
        ui::Form &competitors = Window(QStringLiteral("frmCon_CompetenciaCon"));
        // The competitors window receives the item code as its Tag, and this window is disabled
        // before that window shows.
        competitors.setTag(itemCode());
        setEnabled(false);
        competitors.showForm();
    });
}

void frmCon_ArtCon::showItemDocuments()
{
    if (m_lvArticulos->selectedRow() < 0)
        return;
    Guarded([this] {
        OpenItemDocuments(*this, itemCode(),
                          QStringLiteral("Documentos del Articulo: ") + itemCode() + QStringLiteral(" - ") +
                              itemDescription());
    });
}

void frmCon_ArtCon::showLotDocuments()
{
    const QString lote = LotOfRow(vsData(), vsData()->row());
    // A heading row, a total row or no current row gives no lot, so nothing opens.
    if (lote.isEmpty())
        return;
    Guarded([&] { OpenLotDocuments(*this, lote); });
}

bool frmCon_ArtCon::onSearchKey(QKeyEvent *event)
{
    // Releases return false, so the box handles them as usual.
    if (event->type() != QEvent::KeyPress)
        return false;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Under the field search profile, Enter searches by the chosen field instead of by text.
        search(fieldSearchProfile() ? Search::Field : Search::Text);
        return true;
    case Qt::Key_F2:
        search(Search::Supplier);
        return true;
    case Qt::Key_Down:
        // Down makes the first item current if none is, moves the focus to the list and reads that
        // item's presentations.
        if (m_lvArticulos->count() > 0 && m_lvArticulos->selectedRow() < 0)
            m_lvArticulos->setSelectedRow(0);
        m_lvArticulos->setFocus();
        LoadPresentaciones();
        return true;
    case Qt::Key_Escape:
        unload();
        return true;
    default:
        return false;
    }
}

bool frmCon_ArtCon::onKeyPreview(QKeyEvent *event)
{
    // Key preview delivers F9 here from any control; every other key goes on unhandled.
    if (event->key() != Qt::Key_F9)
        return false;
    showCompetitors();
    return true;
}

void frmCon_ArtCon::onItemKeyDown(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // With no presentations the user is told so; otherwise the first presentation becomes
        // current if none is, the focus moves to that list and its lots are read.
        if (m_lvPresentaciones->count() == 0) {
            ui::dialogs().message(kNoPresentations, QStringLiteral("ERROR"), ui::Icon::Information, ui::Buttons::Ok);
        } else {
            if (m_lvPresentaciones->selectedRow() < 0)
                m_lvPresentaciones->setSelectedRow(0);
            m_lvPresentaciones->setFocus();
            LoadLotes();
        }
    } else if (event->key() == Qt::Key_Escape) {
        Articulo()->setFocus();
    } else {
        return;
    }
    // Only the keys handled above are accepted; any other key returned earlier, and the list
    // handles it as usual.
    event->accept();
}

void frmCon_ArtCon::onPresentationKeyDown(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        vsData()->setFocus();
        break;
    case Qt::Key_Escape:
        m_lvArticulos->setFocus();
        break;
    case Qt::Key_F10:
        ShowReservas();
        break;
    case Qt::Key_F8:
        ShowUsos();
        break;
    case Qt::Key_F3:
        showPictures();
        break;
    default:
        // Keys without an action are left unaccepted for the list.
        return;
    }
    event->accept();
}

void frmCon_ArtCon::onLotKeyDown(QKeyEvent *event)
{
    // F10 from the lots opens the reservations of the current presentation, just as it does from
    // the presentation list.
    if (event->key() == Qt::Key_F10)
        ShowReservas();
    else if (event->key() == Qt::Key_Escape)
        m_lvPresentaciones->setFocus();
    else
        return;
    event->accept();
}

} // namespace qinv
