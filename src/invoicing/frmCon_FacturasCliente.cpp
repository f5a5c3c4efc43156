/*
 * Queries the issued invoices of a date range, for one customer or for all, and shows them in a
 * grid, plus the return entry window that opens this query and a returns toolbar. The customer and
 * item code boxes look themselves up on Enter or when focus leaves; F1 or a double-click on either
 * box opens a lookup list instead. "Aplicar Filtro" first looks up the customer again, and the
 * item if it has not been looked up yet. It refuses to run while an item code is present, and
 * otherwise rebuilds the grid from the invoice headers. The return entry window disables itself
 * before showing the query, and the query's onUnload enables it and activates it again.
 */
#include "invoicing/frmCon_FacturasCliente.h"

#include <utility>

#include <QAction>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

#include "lookups/zConsultas.h"
#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/format/VbFormat.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Grid.h"
#include "platform/ui/KeyCombo.h"
#include "platform/ui/LeaveCheck.h"
#include "platform/ui/Twips.h"
#include "shell/Database.h"
#include "shell/Funciones.h"
#include "shell/Session.h"

namespace qinv {

namespace {

// Only a code that survived its lookup reaches this message: LoadArticulo clears an unknown code
// first, so filtrar then goes on with an empty item box.
const QString kRefusedItem = QStringLiteral("BORRE EL CODIGO DE ARTICULO: LA CONSULTA NO FILTRA POR ARTICULO");

// The whole last day counts: up to, not including, the day after it.
QString dateRange(const QDate &start, const QDate &end)
{
    // With end day D the bound is FECHA < D+1 as yyyyMMdd, so a row stamped late on D, such as
    // 23:59, is kept, while a bound of FECHA <= D would drop it.
    return QStringLiteral(" AND FECHA >= ") + db::sqlText(start.toString(QStringLiteral("yyyyMMdd"))) +
           QStringLiteral(" AND FECHA < ") + db::sqlText(end.addDays(1).toString(QStringLiteral("yyyyMMdd")));
}

// The first answer's column, or nothing when the server does not know the code.
std::optional<QString> firstText(const QString &sql, const QString &column)
{
    // Only the first row is read; eof is the single sign that the code is unknown.
    const db::Recordset answer = RunSql(sql);
    if (answer.eof())
        return std::nullopt;
    // A found row whose column is null still yields an empty string and not nullopt, so callers
    // treat the code as known and keep it.
    return answer[column].textOr(QString());
}

// A width of 0 leaves the box free to stretch in its row; any other width is fixed after twips
// conversion.
QLineEdit *addBox(QHBoxLayout *row, const char *name, int widthTwips = 0)
{
    auto *box = ui::addNamed<QLineEdit>(row, name);
    if (widthTwips > 0)
        box->setFixedWidth(ui::twips(widthTwips));
    return box;
}

// Both range ends get the Spanish calendar popup and a day-first display.
QDateEdit *addDate(QFormLayout *form, const QString &label, const char *name)
{
    auto *date = ui::addNamedRow<QDateEdit>(form, label, name);
    ui::SetSpanishCalendarPopup(date);
    date->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return date;
}

} // namespace

// Builds the form; the two code boxes get the event filter and the Enter and leave lookups, and
// the grid gets its headings.
frmCon_FacturasCliente::frmCon_FacturasCliente()
{
    setObjectName(QStringLiteral("frmCon_FacturasCliente"));
    setCaption(QStringLiteral("Consulta de Facturas"));
    auto *layout = new QVBoxLayout(this);
    auto *fields = new QFormLayout;
    auto *cliente = new QHBoxLayout;
    m_idCliente = addBox(cliente, "IdCliente", 1500);
    m_cliente = addBox(cliente, "Cliente");
    fields->addRow(QStringLiteral("Cliente:"), cliente);
    auto *producto = new QHBoxLayout;
    m_idArticulo = addBox(producto, "IdArticulo", 1500);
    m_articulo = addBox(producto, "Articulo");
    fields->addRow(QStringLiteral("Producto:"), producto);
    m_tipo = ui::addNamedRow<ui::KeyCombo>(fields, QStringLiteral("Tipo:"), "Tipo");
    layout->addLayout(fields);

    auto *dates = new QHBoxLayout;
    auto *range = new QFormLayout;
    m_inicial = addDate(range, QStringLiteral("Inicial:"), "Inicial");
    m_final = addDate(range, QStringLiteral("Final:"), "Final");
    dates->addWidget(ui::named<QLabel>("Label3", QStringLiteral("Fechas:")));
    dates->addLayout(range);
    dates->addStretch();
    m_filtrar = ui::addNamed<QPushButton>(dates, "Filtrar", QStringLiteral("Aplicar Filtro"));
    layout->addLayout(dates);

    m_vsData = ui::addNamed<ui::Grid>(layout, "vsData");
    // Five columns with headings on 1 to 4 only: column 0 stays a narrow blank, and filtrar fills
    // it with an empty QVariant so each row's values land under the right heading.
    m_vsData->setCols(5);
    const char *headers[] = {"Serie", "Numero", "Fecha", "Cliente"};
    for (int c = 1; c <= 4; ++c)
        m_vsData->setText(0, c, QLatin1String(headers[c - 1]));
    m_vsData->setColFormat(3, format::patterns::ShownDate);
    m_vsData->setColWidthTwips(0, 240);
    m_vsData->setColWidthTwips(4, 4500);

    // Routes F1 and double-clicks on the code boxes to eventFilter, which opens the lookup list.
    for (QLineEdit *box : {m_idCliente, m_idArticulo})
        box->installEventFilter(this);
    // Any edit of the item code, by typing or by clearing, marks it unchecked, so filtrar looks it
    // up again before using it.
    connect(m_idArticulo, &QLineEdit::textChanged, this, [this] { m_articuloLooked = false; });
    // A code is looked up on Enter, or when its box is left for another
    // control of this window; a list opened from the box, with the code half
    // typed, looks nothing up.
    const std::pair<QLineEdit *, void (frmCon_FacturasCliente::*)()> lookups[] = {
        {m_idCliente, &frmCon_FacturasCliente::LoadCliente},
        {m_idArticulo, &frmCon_FacturasCliente::validateArticulo},
    };
    // The member pointer is copied into the lambda, so each connection keeps its own lookup after
    // the loop ends.
    for (const auto &[box, lookUp] : lookups) {
        const auto step = [this, lookUp = lookUp] { Guarded([this, lookUp] { (this->*lookUp)(); }); };
        connect(box, &QLineEdit::returnPressed, this, step);
        ui::CheckOnLeave(box, [step] {
            step();
            return true;
        });
    }
    connect(m_filtrar, &QPushButton::clicked, this, &frmCon_FacturasCliente::filtrar);
    resize(ui::twips(9000), ui::twips(6500));
}

// Default range: the first day of the current month through today.
void frmCon_FacturasCliente::onLoad()
{
    const QDate today = QDate::currentDate();
    m_inicial->setDate(QDate(today.year(), today.month(), 1));
    m_final->setDate(today);
}

// The return entry window disabled itself when it opened this query; this gives it back its input
// and the focus.
void frmCon_FacturasCliente::onUnload()
{
    if (auto *entry = ui::FormRegistry::find<frmMov_Devoluciones>()) {
        entry->setEnabled(true);
        ui::activate(entry);
    }
}

bool frmCon_FacturasCliente::eventFilter(QObject *watched, QEvent *event)
{
    // F1 acts on release, not on press; double-clicks act on both code boxes.
    const bool lookupKey = event->type() == QEvent::KeyRelease && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1;
    if (lookupKey || event->type() == QEvent::MouseButtonDblClick) {
        if (watched == m_idCliente)
            lookUp(m_idCliente, m_cliente, 2);
        else if (watched == m_idArticulo)
            lookUp(m_idArticulo, m_articulo, 3);
        else
            return ui::Form::eventFilter(watched, event);
        // Consuming the event keeps the box from also handling the key or selecting a word on the
        // double-click.
        return true;
    }
    return ui::Form::eventFilter(watched, event);
}

// kind tells openConsultas which list to show, and both boxes go with the request in "TXT" mode.
void frmCon_FacturasCliente::lookUp(QLineEdit *code, QLineEdit *text, qint16 kind)
{
    Guarded([&] {
        ConsultasRequest request;
        request.kind = kind;
        request.mode = QStringLiteral("TXT");
        request.codeBox = code;
        request.textBox = text;
        openConsultas(this, request);
    });
}

// The customer name comes from the server for whatever the code box holds, empty included.
void frmCon_FacturasCliente::LoadCliente()
{
    // Even an empty code is asked for: it empties both boxes when unknown.
    const std::optional<QString> nombre =
        firstText(QStringLiteral("Exec vekGetClientesI @Opcion='D', @IdCliente=") + db::sqlText(m_idCliente->text()),
                  QStringLiteral("Nombre"));
    // An unknown code clears both boxes, and filtrar then runs without the IDCLIENTE condition,
    // that is for every customer.
    if (nombre) {
        m_cliente->setText(*nombre);
    } else {
        m_idCliente->clear();
        m_cliente->clear();
    }
}

// An empty code costs no query and leaves the flag as it was; a non-empty one is looked up and
// marked checked.
void frmCon_FacturasCliente::validateArticulo()
{
    if (m_idArticulo->text().isEmpty())
        return;
    LoadArticulo();
    m_articuloLooked = true;
}

// When the first query finds no item, both boxes are cleared and the function returns before the
// type list, so types from an earlier item stay listed. When it finds one, the list is rebuilt
// from the second query, showing Descripcion and keyed by IdTipoArticulo.
void frmCon_FacturasCliente::LoadArticulo()
{
    const std::optional<QString> descripcion =
        firstText(QStringLiteral("Exec vekGetArticulos @Opcion='C2', @IdArticulo=") + db::sqlText(m_idArticulo->text()),
                  QStringLiteral("Descripcion"));
    if (!descripcion) {
        m_idArticulo->clear();
        m_articulo->clear();
        return;
    }
    m_articulo->setText(*descripcion);
    m_tipo->clearRows();
    m_tipo->setProperty("Tag", QStringLiteral("0"));
    db::Recordset types =
        RunSql(QStringLiteral("Exec vekGetArticulos @Opcion = 'D', @IdArticulo=") + db::sqlText(m_idArticulo->text()));
    for (; !types.eof(); types.moveNext())
        m_tipo->addRow(types[QStringLiteral("Descripcion")].textOr(QString()),
                       types[QStringLiteral("IdTipoArticulo")].textOr(QString()));
}

// Order matters: the customer is always looked up again, so a code typed without Enter is checked
// or cleared before it reaches the WHERE clause, and the item check must run before the refusal
// test.
void frmCon_FacturasCliente::filtrar()
{
    Guarded([this] {
        LoadCliente();
        if (!m_articuloLooked)
            validateArticulo();
        // The invoice headers hold no items: a query by item cannot be made.
        if (!m_idArticulo->text().isEmpty()) {
            ShowError(kRefusedItem);
            return;
        }
        // Only headers with ESTADO 'I' are listed; the customer condition is added only for a
        // non-empty code.
        QString sql = QStringLiteral("SELECT SERIE, NUMERO, FECHA, TNOMBRE FROM FACTURAS_ENC WHERE ESTADO='I'");
        if (!m_idCliente->text().isEmpty())
            sql += QStringLiteral(" AND IDCLIENTE = ") + db::sqlText(m_idCliente->text());
        sql += dateRange(m_inicial->date(), m_final->date()) + QStringLiteral(" ORDER BY SERIE, NUMERO");
        db::Recordset answer = RunSql(sql);
        // The old rows go even when the answer is empty, so an empty grid means no invoices
        // matched.
        m_vsData->clearRows();
        for (; !answer.eof(); answer.moveNext())
            m_vsData->addRow(QVariantList{
                QVariant(), answer[QStringLiteral("SERIE")].value(), answer[QStringLiteral("NUMERO")].value(),
                answer[QStringLiteral("FECHA")].value(), answer[QStringLiteral("TNOMBRE")].value()});
        // Only Serie, Numero and Fecha are sized to their contents; the customer column keeps its
        // fixed width.
        m_vsData->autoSizeCols(1, 3);
    });
}

// Series and number boxes and two buttons; "Buscar" opens the invoice query.
frmMov_Devoluciones::frmMov_Devoluciones()
{
    setObjectName(QStringLiteral("frmMov_Devoluciones"));
    setCaption(QStringLiteral("Ingreso de Devoluciones"));
    auto *layout = new QHBoxLayout(this);
    auto *fields = new QFormLayout;
    ui::addNamedRow<QLineEdit>(fields, QStringLiteral("Serie:"), "Serie");
    ui::addNamedRow<QLineEdit>(fields, QStringLiteral("Numero:"), "Numero");
    layout->addLayout(fields);
    auto *buttons = new QVBoxLayout;
    auto *buscar = ui::addNamed<QPushButton>(buttons, "Buscar", QStringLiteral("Buscar"));
    buscar->setToolTip(QStringLiteral("Buscar una factura"));
    auto *cargar = ui::addNamed<QPushButton>(buttons, "Cargar", QStringLiteral("Cargar"));
    cargar->setToolTip(QStringLiteral("Cargar datos de factura"));
    layout->addLayout(buttons);
    connect(buscar, &QPushButton::clicked, this, [this] {
        // Disabled before the query is shown; only the query's onUnload enables this window again.
        setEnabled(false);
        ui::form<frmCon_FacturasCliente>().showForm();
    });
}

// Each toolbar action gets its one-letter key as its object name, and only the "S" action is
// connected, to unload.
frmMov_DevolucionesCon::frmMov_DevolucionesCon()
{
    setObjectName(QStringLiteral("frmMov_DevolucionesCon"));
    setCaption(QStringLiteral("Devoluciones"));
    auto *layout = new QVBoxLayout(this);
    auto *toolbar = ui::addNamed<QToolBar>(layout, "Toolbar1");
    toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    const struct {
        const char *caption;
        const char *key;
        const char *tip;
    } buttons[] = {{"Nuevo", "N", "Adicionar Devolucion"},
                   {"Modificar", "M", "Modificar devolucion"},
                   {"Eliminar", "E", "Eliminar devolucion"},
                   {"Autorizar", "A", "Autorizar ingreso a inventario"},
                   {"Salida", "S", "Menu principal"}};
    for (const auto &b : buttons) {
        QAction *action = toolbar->addAction(QLatin1String(b.caption));
        action->setObjectName(QLatin1String(b.key));
        action->setToolTip(QLatin1String(b.tip));
        if (qstrcmp(b.key, "S") == 0)
            connect(action, &QAction::triggered, this, &ui::Form::unload);
    }
    layout->addStretch();
}

} // namespace qinv
