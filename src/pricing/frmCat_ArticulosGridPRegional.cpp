/*
 * Shows, for one presentation, the cost, price and minimum each agency's own server holds, and
 * lets the user change one agency's price in the grid. LoadRegionalPrices gets the agency list
 * from the local server, then connects to every agency in turn. beforeEdit only allows the price
 * cell of a row that has a price-list id and remembers what the row showed. afterEdit redraws
 * price and minimum and calls changePrice, which demands notes and writes to that agency's server.
 * frmWWW shows a fixed web address and opens it in the desktop browser.
 */
#include "pricing/frmCat_ArticulosGridPRegional.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include <memory>

#include "lookups/zConsultas.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Sql.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Twips.h"
#include "pricing/PriceText.h"
#include "pricing/PricingForms.h"
#include "pricing/frmCat_ArticulosGrid.h"
#include "shell/Database.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"
#include "shell/Session.h"
#include "shell/Teclas.h"

namespace qinv {

namespace {

namespace col {
// Grid columns. Column 0 is the fixed row-header column; Agencia, Ip and Tabla are hidden and
// carry the agency id, its server address and the price-list row id there.
inline constexpr int Agencia = 1;
inline constexpr int Ip = 2;
inline constexpr int Tabla = 3;
inline constexpr int Nombre = 4;
inline constexpr int Costo = 5;
inline constexpr int Precio = 6;
inline constexpr int Minimo = 7;
} // namespace col

// Every agency keeps its data in the same catalog of its own server.
QString agencyConnection(const QString &address)
{
    return ConnectionStringFor(address, QStringLiteral("QuorvantelaOne"));
}

// A price cell as a number: "$ 1,500.00" is 1500.
double cellAmount(const QString &text)
{
    return ParseAmount(QString(text).remove(u'$').remove(u','));
}

// The minimum that goes with a price; not rounded.
double minimumOf(double price)
{
    // For a price of 102 the minimum is 102 / 1.02 = 100.
    return price / 1.02;
}

} // namespace

frmCat_ArticulosGridPRegional::frmCat_ArticulosGridPRegional()
{
    setObjectName(QStringLiteral("frmCat_ArticulosGridPRegional"));
    setCaption(QStringLiteral("Precios Regionales"));
    setKeyPreview(true);
    auto *layout = new QVBoxLayout(this);
    AddTitleBand(layout, QStringLiteral("  Precios Regionales"));
    auto *head = new QGridLayout;
    m_idArticulo = ui::named<QLabel>("IdArticulo");
    m_descripcion = ui::named<QLabel>("Descripcion");
    m_presentacion = ui::named<QLabel>("Presentacion");
    for (QLabel *shown : {m_idArticulo, m_descripcion, m_presentacion}) {
        QFont bold = shown->font();
        bold.setBold(true);
        shown->setFont(bold);
    }
    head->addWidget(m_idArticulo, 0, 0);
    head->addWidget(m_descripcion, 0, 1);
    head->addWidget(m_presentacion, 1, 0, 1, 2);
    head->setColumnStretch(1, 1);
    layout->addLayout(head);

    m_vsData = ui::addNamed<ui::Grid>(layout, "vsData");
    m_vsData->setFixedRows(1);
    m_vsData->setFixedCols(1);
    m_vsData->setCols(8);
    m_vsData->setColWidthTwips(0, 120);
    struct Column {
        int col;
        const char *title;
        int width;
        bool hidden;
    };
    static constexpr Column columns[] = {
        {col::Agencia, "IdAgencia", 960, true}, {col::Ip, "IP", 960, true},
        {col::Tabla, "IdTabla", 960, true},     {col::Nombre, "Agencia", 3495, false},
        {col::Costo, "Costo", 1200, false},     {col::Precio, "Precio", 1200, false},
        {col::Minimo, "Minimo", 1200, false},
    };
    for (const Column &c : columns) {
        m_vsData->setText(0, c.col, QLatin1String(c.title));
        m_vsData->setColWidthTwips(c.col, c.width);
        m_vsData->setColHidden(c.col, c.hidden);
    }
    for (int c : {col::Costo, col::Precio, col::Minimo})
        m_vsData->setColAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    m_vsData->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_vsData->setEditable(true);
    // The grid is editable, but beforeEdit still turns down every column but Precio, and keys
    // typed into Precio pass FilterNumericKey first.
    m_vsData->setColEditable(col::Precio, true);
    m_vsData->setColKeyFilter(col::Precio, FilterNumericKey);
    connect(m_vsData, &ui::Grid::beforeEdit, this, &frmCat_ArticulosGridPRegional::beforeEdit);
    connect(m_vsData, &ui::Grid::afterEdit, this,
            [this](int row, int col, const QString &, const QString &) { afterEdit(row, col); });

    auto *notes = new QHBoxLayout;
    notes->addWidget(new QLabel(QStringLiteral("NOTAS:")));
    m_notas = ui::named<QLineEdit>("Notas");
    notes->addWidget(m_notas);
    layout->addLayout(notes);
    resize(ui::twips(8200), ui::twips(4200));
}

void frmCat_ArticulosGridPRegional::onActivate()
{
    // Also on every return from another window: the agencies may have changed.
    Guarded([this] { LoadRegionalPrices(); });
}

void frmCat_ArticulosGridPRegional::LoadRegionalPrices()
{
    m_vsData->clearRows();
    // The statement is built once from the presentation id and sent unchanged to every agency's
    // server.
    const QString priceSql = QStringLiteral("Exec vekGetListasPrecios @OPCION = 'S', @IDPRESENTACION=") +
                             consultas::bareInteger(ControlTag(m_presentacion));
    const db::Recordset agencies = RunSql(QStringLiteral("Exec vekGetAgencias @OPCION='D'"));
    for (db::Recordset agency = agencies; !agency.eof(); agency.moveNext()) {
        const QString id = agency[QStringLiteral("IDAGENCIA")].textOr(QString());
        const QString address = agency[QStringLiteral("IP1")].textOr(QString());
        const QString name = agency[QStringLiteral("NOMBRE")].textOr(QString());
        db::Recordset price;
        try {
            db::Connection connection;
            // Each agency gets a new connection with a timeout of 10, so an unreachable server
            // holds up the loop for at most that timeout before the catch.
            connection.setTimeout(10);
            connection.open(agencyConnection(address));
            price = connection.execute(priceSql);
        } catch (const db::DbError &) {
            // An agency out of reach is listed by its name alone.
            price = {};
        }
        // An agency that answers with a nonzero ERROR gets no row at all. An unreachable agency or
        // an empty answer still gets a row with id, address and name.
        if (!price.eof() && price[QStringLiteral("ERROR")].intOr(0) != 0)
            continue; // no price row for the presentation there
        const int row = m_vsData->addRow();
        m_vsData->setText(row, col::Agencia, id);
        m_vsData->setText(row, col::Ip, address);
        m_vsData->setText(row, col::Nombre, name);
        // Without a price row the Tabla cell stays empty, which is what beforeEdit uses to refuse
        // editing that row.
        if (price.eof())
            continue;
        m_vsData->setText(row, col::Tabla, price[QStringLiteral("IDTABLA")].textOr(QString()));
        m_vsData->setText(row, col::Costo, PriceText(price[QStringLiteral("COSTO")].value()));
        m_vsData->setText(row, col::Precio, PriceText(price[QStringLiteral("PRECIO")].value()));
        m_vsData->setText(row, col::Minimo, PriceText(price[QStringLiteral("MINIMO")].value()));
    }
}

void frmCat_ArticulosGridPRegional::beforeEdit(int row, int col, bool *cancel)
{
    // Only the price, and only where the agency gave its price row.
    if (col != col::Precio || m_vsData->text(row, col::Tabla).isEmpty())
        *cancel = true;
    // m_oldValue is the amount of the cell being edited, which for an allowed edit is the price:
    // "$ 1,500.00" gives 1500.
    m_oldValue = cellAmount(m_vsData->text(row, col));
    m_oldPrice = m_vsData->text(row, col::Precio);
    m_oldMinimum = m_vsData->text(row, col::Minimo);
}

void frmCat_ArticulosGridPRegional::afterEdit(int row, int col)
{
    const double newValue = cellAmount(m_vsData->text(row, col));
    // Typing 1500 over "$ 1,500.00" parses to the same amount, so nothing is written.
    if (newValue == m_oldValue) {
        // Nothing to store; the cell shows its amount as before.
        m_vsData->setText(row, col::Precio, m_oldPrice);
        return;
    }
    // Price and minimum are shown before the write, so a new price of 102 already shows a minimum
    // of 100.
    m_vsData->setText(row, col::Precio, PriceText(newValue));
    m_vsData->setText(row, col::Minimo, PriceText(minimumOf(newValue)));
    bool stored = false;
    Guarded([&] { stored = changePrice(row, newValue); });
    // stored stays false both when changePrice returns false and when Guarded catches a failure it
    // raised. Either way, both cells go back to the texts saved in beforeEdit.
    if (!stored) {
        m_vsData->setText(row, col::Precio, m_oldPrice);
        m_vsData->setText(row, col::Minimo, m_oldMinimum);
    }
}

// False, or a failure raised, when the change is not stored; the user has
// been told why.
bool frmCat_ArticulosGridPRegional::changePrice(int row, double newValue)
{
    // Notes made only of blanks count as empty. The user gets one InputBox to give them, prefilled
    // with the current notes.
    if (TrimBlanks(m_notas->text()).isEmpty()) {
        ShowError(QStringLiteral("Debe justificar el porque del cambio de precio, Ingrese NOTAS"));
        // A cancelled InputBox gives an empty text through value_or, which the next check turns
        // into a refusal.
        m_notas->setText(ui::InputBox(QStringLiteral("JUSTIFICACION"), QStringLiteral("JUSTIFICACION"), m_notas->text())
                             .value_or(QString()));
        // A change nobody justified is not stored.
        if (TrimBlanks(m_notas->text()).isEmpty())
            return false;
    }
    // The same minimum rule as in afterEdit is sent as @MINIMO, and the notes go with the change
    // as its justification.
    const QString sql = QStringLiteral("Exec vekSetListasPrecios @OPCION = 'H' ,@IDTABLA = ") +
                        consultas::bareInteger(m_vsData->text(row, col::Tabla)) + QStringLiteral(" ,@PRECIO = ") +
                        db::sqlNum(newValue) + QStringLiteral(" ,@MINIMO = ") + db::sqlNum(minimumOf(newValue)) +
                        QStringLiteral(" ,@TIPO = 'D' ,@USUARIO = ") + db::sqlText(gLogin.gIdUsuario) +
                        QStringLiteral(" ,@NOTAS = ") + db::sqlText(m_notas->text());
    // The connection goes to the address in the row's hidden Ip column, so the change lands in
    // that agency's database, not the local one.
    db::Connection connection;
    connection.open(agencyConnection(m_vsData->text(row, col::Ip)));
    const db::Recordset answer = connection.execute(sql);
    if (const std::optional<QString> refusal = ServerRefusal(answer)) {
        ShowError(*refusal);
        return false;
    }
    // Compared as written.
    if (m_vsData->text(row, col::Agencia) == gSys.gIdAgencia) {
        // When the item grid is open, its presentation cells for price and minimum take the new
        // values too; when it is not, nothing else changes.
        if (auto *grid = ui::FormRegistry::find<frmCat_ArticulosGrid>()) {
            grid->setPresentationCell(presentation_col::Precio, PriceText(newValue));
            grid->setPresentationCell(presentation_col::Minimo, PriceText(minimumOf(newValue)));
        }
    }
    return true;
}

bool frmCat_ArticulosGridPRegional::onKeyPreview(QKeyEvent *event)
{
    if (event->type() == QEvent::KeyPress && event->key() == Qt::Key_Escape) {
        unload();
        return true;
    }
    return false;
}

void frmCat_ArticulosGridPRegional::onUnload()
{
    ReturnToGrid();
}

frmWWW::frmWWW()
{
    setObjectName(QStringLiteral("frmWWW"));
    setCaption(QStringLiteral("Form1"));
    auto *layout = new QVBoxLayout(this);
    auto *link = ui::addNamed<QLabel>(layout, "wb1", address());
    link->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *open = ui::addNamed<QPushButton>(layout, "cAbrir", QStringLiteral("Abrir"));
    // The address is read again on each click and handed to the desktop through the dialogs
    // service.
    connect(open, &QPushButton::clicked, this, [] { ui::dialogs().openUrl(QUrl(address())); });
    resize(ui::twips(5400), ui::twips(1400));
}

QString frmWWW::address()
{
    return QStringLiteral("http://localhost/xone/preciosregion.asp");
}

} // namespace qinv
