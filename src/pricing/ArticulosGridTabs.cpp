// The detail tabs of the item grid: what each shows of the current
// presentation, when it is read, and the reload timer of the child windows.
#include "pricing/frmCat_ArticulosGrid.h"

#include <QLabel>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "lookups/zConsultas.h"
#include "platform/db/Recordset.h"
#include "platform/format/VbFormat.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/ListView.h"
#include "pricing/PriceText.h"
#include "shell/Database.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"

namespace qinv {

namespace {

// How a source column is shown.
enum class Shown { AsRead, Stamp, Date, DateOrNA, Price, Amount, Cost };

// One column of a tab list: the header caption, the recordset column it is read from, how that
// value is turned into text, and the width and alignment passed to addColumn. A width of 0 (OCInt)
// still fills the cell, and PrintOrdenCompra reads it from there.
struct TabColumn {
    const char *header;
    const char *source;
    Shown shown;
    int width;
    Qt::Alignment alignment = Qt::AlignLeft;
};

// The lists of the tabs, in the order of m_tabLists.
enum TabListId { PV, Existencias, OC, Ingresos, PRecompra, PC, Costo, TabListCount };

// One list per tab: its object name, the statement that presentationKey() is appended to, its
// columns, and an optional totalSource. loadTabList indexes both tabLists() and m_tabLists by the
// same TabListId, so the two must stay in the same order.
struct TabList {
    const char *name;
    const char *statement; // the presentation id follows
    std::vector<TabColumn> columns;
    // The column summed into the list's total label, if it has one.
    const char *totalSource = nullptr;
};

// The vector is built once, on the first call, as a function-local static. buildListTabs pushes
// the lists in this order, which makes m_tabLists[id] the widget for tabLists()[id].
const std::vector<TabList> &tabLists()
{
    // The entries follow TabListId: PV, Existencias, OC, Ingresos, PRecompra, PC, Costo. In lvOC
    // the tenth column (index 9) is the one PrintOrdenCompra reads as kOrderNumber. Inserting a
    // column before it shifts which value gets printed.
    static const std::vector<TabList> lists{
        {"lvPV",
         "Exec vekGetArticulos @OPCION='13', @IDPRESENTACION=",
         {{"Fecha", "FECHA", Shown::Stamp, 2000},
          {"Usuario", "IDUSUARIO", Shown::AsRead, 1500},
          {"Precio", "PRECIO", Shown::Price, 1440, Qt::AlignRight},
          {"Notas", "NOTAS", Shown::AsRead, 3000}}},
        {"lvExistencias",
         "Exec vekGetArticulos @OPCION='14', @IDPRESENTACION=",
         {{"Bodega", "BODEGA", Shown::AsRead, 5000}, {"Cantidad", "SALDO", Shown::Amount, 1500, Qt::AlignRight}},
         "SALDO"},
        {"lvOC",
         "Exec vekGetArticulos @OPCION='15', @IDPRESENTACION=",
         {{"Fecha", "FECHA", Shown::Date, 1100},
          {"Proveedor", "PROVEEDOR", Shown::AsRead, 2000},
          {"OC", "OC", Shown::AsRead, 900},
          {"FDA", "FDA", Shown::DateOrNA, 1100},
          {"Cantidad", "CANTIDAD", Shown::Amount, 1200, Qt::AlignRight},
          {"Moneda", "MONEDA", Shown::AsRead, 1440},
          {"Precio", "PRECIO", Shown::Amount, 1200, Qt::AlignRight},
          {"Intcotherm", "Intcotherm", Shown::AsRead, 1440},
          {"Destino", "Destino", Shown::AsRead, 1440},
          // The order's internal number, which its printout reads.
          {"OCInt", "Numero", Shown::AsRead, 0}},
         "CANTIDAD"},
        {"lvIngresos",
         "Exec vekGetArticulos @OPCION='16', @IDPRESENTACION=",
         {{"Fecha", "FECHA_INGRESO", Shown::Date, 1100},
          {"Bodega", "BODEGA", Shown::AsRead, 3000},
          {"Cantidad", "CANTIDAD", Shown::Amount, 1100, Qt::AlignRight},
          {"Notas", "NOTAS", Shown::AsRead, 5000}}},
        {"lvPRecompra",
         "Exec vekGetArt @OPCION='03', @IDPRESENTACION=",
         {{"Fecha", "FECHA", Shown::Stamp, 2000},
          {"Usuario", "IDUSUARIO", Shown::AsRead, 1500},
          {"Precio", "PRECIO", Shown::Price, 1440, Qt::AlignRight},
          {"Notas", "NOTAS", Shown::AsRead, 3000}}},
        {"lvPC",
         "Exec vekGetListasPrecios @OPCION = 'Q', @IDPRESENTACION = ",
         {{"Tipo", "TIPO", Shown::AsRead, 1500},
          {"Presentacion", "PRESENTACION", Shown::AsRead, 1500},
          {"Precio", "PRECIO", Shown::Amount, 1100, Qt::AlignRight},
          {"Moneda", "MONEDA", Shown::AsRead, 1200},
          {"Fecha", "FECHA", Shown::Date, 1100, Qt::AlignHCenter},
          {"Competencia", "COMPETENCIA", Shown::AsRead, 2500},
          {"Usuario", "IDUSUARIO", Shown::AsRead, 1100},
          {"Notas", "NOTAS", Shown::AsRead, 2500}}},
        {"lvCosto",
         "Exec vekGetHistorialCosto @OPCION='01', @IDPRESENTACION=",
         {{"Fecha", "FECHA", Shown::Date, 1300}, {"Costo", "Costo", Shown::Cost, 1440, Qt::AlignRight}}},
    };
    return lists;
}

// Turns one field into cell text by its Shown kind. AsRead takes the field's text, or empty when
// there is none. The date and number kinds go through FormatOr with their pattern and fall back to
// empty, except DateOrNA, which falls back to "N/A". Price goes through PriceText, so it shows "$
// " and an empty cell for Null.
QString shownText(const db::Field &field, Shown shown)
{
    switch (shown) {
    case Shown::AsRead:
        return field.textOr(QString());
    case Shown::Stamp:
        return FormatOr(field.value(), format::patterns::Stamp, QString());
    case Shown::Date:
        return FormatOr(field.value(), format::patterns::ShownDate, QString());
    case Shown::DateOrNA:
        return FormatOr(field.value(), format::patterns::ShownDate, QStringLiteral("N/A"));
    case Shown::Price:
        return PriceText(field.value());
    case Shown::Amount:
        return FormatOr(field.value(), format::patterns::Amount, QString());
    case Shown::Cost:
        return FormatOr(field.value(), format::patterns::Rate, QString());
    }
    // Only a value outside the enum reaches this line; it shows as an empty cell.
    return {};
}

// A total uses the same Amount pattern as the Amount cells it sums.
QString totalText(double total)
{
    return format::VbFormat(total, format::patterns::Amount);
}

// Creates a named, bold, right-aligned sunken panel at least 120 wide, starting at "0.00".
// loadTabList and clearPresentationDetails reset it to that same text.
QLabel *totalLabel(const char *name)
{
    auto *label = ui::named<QLabel>(name, QStringLiteral("0.00"));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setMinimumWidth(120);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

} // namespace

// Creates every tab list in tabLists() order, then places the lists on tab pages 1 to 6. Tab 0
// gets no list; loadShownTab fills its labels through LoadInfoGeneral. This must run before
// loadTabList, lvOC or startReloadTimer, because they dereference m_tabLists and m_tGrid.
void frmCat_ArticulosGrid::buildListTabs()
{
    const QFont narrow(QStringLiteral("Arial Narrow"));
    for (const TabList &t : tabLists()) {
        auto *list = ui::named<ui::ListView>(t.name);
        list->setFont(narrow);
        for (const TabColumn &c : t.columns)
            list->addColumn(QLatin1String(c.header), c.width, c.alignment);
        m_tabLists.push_back(list);
    }
    // Installs a new vertical layout on the given tab's widget. Call it once per tab: a widget
    // that already has a layout does not take a second one.
    const auto page = [this](int tab) {
        auto *layout = new QVBoxLayout(m_tabInfo->widget(tab));
        return layout;
    };
    // Adds a row under a list: the note stretches over the spare width, and "Total:" and the total
    // label sit at the right.
    const auto totalRow = [](QVBoxLayout *layout, const QString &note, QLabel *total) {
        auto *row = new QHBoxLayout;
        row->addWidget(new QLabel(note), 1);
        row->addWidget(new QLabel(QStringLiteral("Total:")));
        row->addWidget(total);
        layout->addLayout(row);
    };
    page(1)->addWidget(m_tabLists[PV]);
    QVBoxLayout *stock = page(2);
    stock->addWidget(m_tabLists[Existencias]);
    m_tExistencia = totalLabel("tExistencia");
    totalRow(stock, {}, m_tExistencia);
    // A double click prints the selected order. PrintOrdenCompra returns without printing when the
    // list is empty or has no selection.
    connect(m_tabLists[OC], &QAbstractItemView::doubleClicked, this,
            [this] { Guarded([this] { PrintOrdenCompra(); }); });
    QVBoxLayout *orders = page(3);
    orders->addWidget(m_tabLists[OC]);
    m_tCompras = totalLabel("tCompras");
    totalRow(orders, QStringLiteral("** Ordenes de Compra Autorizadas, pendientes de Ingreso"), m_tCompras);
    page(4)->addWidget(m_tabLists[Ingresos]);
    QVBoxLayout *repurchase = page(5);
    // The stretch factors 3 and 1 give the repurchase price history three quarters of the height
    // and the competitor list one quarter.
    repurchase->addWidget(m_tabLists[PRecompra], 3);
    repurchase->addWidget(m_tabLists[PC], 1);
    QVBoxLayout *cost = page(6);
    cost->addWidget(new QLabel(QStringLiteral("** COSTO EN MONEDA LOCAL SIN IMPUESTOS **")));
    cost->addWidget(m_tabLists[Costo]);

    // The timer is single shot at 500 ms. Each startReloadTimer call restarts it, so a burst of
    // calls less than half a second apart ends in one GetPresentaciones call, 500 ms after the
    // last one.
    m_tGrid = new QTimer(this);
    m_tGrid->setObjectName(QStringLiteral("TGrid"));
    m_tGrid->setInterval(500);
    m_tGrid->setSingleShot(true);
    connect(m_tGrid, &QTimer::timeout, this, &frmCat_ArticulosGrid::GetPresentaciones);
}

// This is the order list PrintOrdenCompra reads. It is valid only after buildListTabs.
ui::ListView *frmCat_ArticulosGrid::lvOC() const
{
    return m_tabLists[OC];
}

void frmCat_ArticulosGrid::startReloadTimer()
{
    m_tGrid->start();
}

// Reads only the tab now shown. The indexes match the pages laid out in buildListTabs: 1 price
// history, 2 stock, 3 orders, 4 receipts, 5 repurchase and competitors, 6 cost. Tab 0 checks for a
// selected presentation here; the others check inside loadTabList.
void frmCat_ArticulosGrid::loadShownTab(LoadCause cause)
{
    switch (m_tabInfo->currentIndex()) {
    case 0:
        if (m_lvPresentaciones->count() > 0 && selectedPresentationRow() >= 0)
            Guarded([this] { LoadInfoGeneral(presentationCell(presentation_col::Id)); });
        break;
    case 1:
        Guarded([this] { LoadHistPrecio(); });
        break;
    case 2:
        Guarded([this] { LoadExistencias(); });
        break;
    case 3:
        Guarded([this] { LoadOrdenesCompra(); });
        break;
    case 4:
        Guarded([this] { LoadUltimasCompras(); });
        break;
    case 5:
        // A new presentation reads both lists of the tab, so that neither
        // shows another presentation's history.
        if (cause == LoadCause::Selection)
            Guarded([this] { LoadCompetencia(); });
        // The repurchase list is read for every cause, while the competitor list is read only when
        // the cause is a new selection.
        Guarded([this] { LoadPrecioRecompra(); });
        break;
    case 6:
        Guarded([this] { LoadHistCosto(); });
        break;
    default:
        break;
    }
}

// Fills the creation, modification and exemption labels from option '12'. The id goes through
// bareInteger before it is appended. A missing user or date shows "N/A"; a missing exemption user
// or date shows empty.
void frmCat_ArticulosGrid::LoadInfoGeneral(const QString &idPresentacion)
{
    const db::Recordset answer = RunSql(QStringLiteral("Exec vekGetArticulos @OPCION = '12', @IDPRESENTACION=") +
                                        consultas::bareInteger(idPresentacion));
    // Without a row the labels keep what they show.
    if (answer.eof())
        return;
    const QString na = QStringLiteral("N/A");
    m_lUCreaP->setText(answer[QStringLiteral("USUARIO_CREA")].textOr(na));
    m_lUModiP->setText(answer[QStringLiteral("USUARIO_MODIFICA")].textOr(na));
    m_lFCreaP->setText(FormatOr(answer[QStringLiteral("FECHA_CREA")].value(), format::patterns::ShownDate, na));
    m_lFModiP->setText(FormatOr(answer[QStringLiteral("FECHA_MODIFICA")].value(), format::patterns::ShownDate, na));
    m_lUsuarioExcento->setText(answer[QStringLiteral("USExt")].textOr(QString()));
    m_lFechaExcento->setText(FormatOr(answer[QStringLiteral("FExt")].value(), format::patterns::Stamp, QString()));
}

void frmCat_ArticulosGrid::LoadHistPrecio()
{
    loadTabList(PV);
}

void frmCat_ArticulosGrid::LoadExistencias()
{
    loadTabList(Existencias);
}

void frmCat_ArticulosGrid::LoadOrdenesCompra()
{
    loadTabList(OC);
}

void frmCat_ArticulosGrid::LoadUltimasCompras()
{
    loadTabList(Ingresos);
}

void frmCat_ArticulosGrid::LoadCompetencia()
{
    loadTabList(PC);
}

void frmCat_ArticulosGrid::LoadPrecioRecompra()
{
    loadTabList(PRecompra);
}

void frmCat_ArticulosGrid::LoadHistCosto()
{
    loadTabList(Costo);
}

// Clears the list and resets its total before checking the selection or querying. With no selected
// presentation, or if RunSql throws, the tab shows nothing rather than the previous presentation's
// rows.
void frmCat_ArticulosGrid::loadTabList(int id)
{
    const TabList &t = tabLists()[size_t(id)];
    ui::ListView *list = m_tabLists[size_t(id)];
    // Only Existencias and OC have a totalSource; every other list gets a null label and sums
    // nothing.
    QLabel *total = id == Existencias ? m_tExistencia : id == OC ? m_tCompras : nullptr;
    if (total)
        total->setText(QStringLiteral("0.00"));
    list->clear();
    if (m_lvPresentaciones->count() == 0 || selectedPresentationRow() < 0)
        return;
    db::Recordset answer = RunSql(QLatin1String(t.statement) + presentationKey());
    std::vector<QStringList> rows;
    // A plain running sum, as the totals were always added; a Null adds nothing.
    double sum = 0;
    for (; !answer.eof(); answer.moveNext()) {
        QStringList row;
        for (const TabColumn &c : t.columns)
            row << shownText(answer[QLatin1String(c.source)], c.shown);
        if (total)
            sum += answer[QLatin1String(t.totalSource)].doubleOr(0);
        rows.push_back(std::move(row));
    }
    // All rows are added in one call, and the first row is selected.
    list->addItemsSelectingFirst(rows);
    if (total)
        total->setText(totalText(sum));
}

// Unlike loadTabList, this clears every tab, not only the shown one, and runs no query. The info
// labels become empty rather than "N/A", and the totals go back to the "0.00" they start with.
void frmCat_ArticulosGrid::clearPresentationDetails()
{
    // Nothing of another presentation stays in view: every tab list, both
    // totals and the presentation's own labels.
    for (ui::ListView *list : m_tabLists)
        list->clear();
    for (QLabel *total : {m_tExistencia, m_tCompras})
        total->setText(QStringLiteral("0.00"));
    for (QLabel *label : {m_lUCreaP, m_lFCreaP, m_lUModiP, m_lFModiP, m_lUsuarioExcento, m_lFechaExcento})
        label->clear();
}

} // namespace qinv
