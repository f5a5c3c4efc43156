/*
 * Runs the purchase lookup: one window whose caption, columns, statement and hand-back come from
 * two static tables keyed by the kind number in gHand.gLookupKind. openConsultasCompra sets that
 * kind, the receiver and, for kinds 32 and 34, the item code, then disables the receiver and shows
 * the window. onLoad titles the columns and, for kind 44, opens the accounting table; onActivate
 * fills the list at once for kinds marked so. Rows come from the server statement or, for kind 44,
 * from the accounting table filtered in memory. On Enter, handBack writes the chosen row into the
 * receiver's controls, and onUnload re-enables and focuses the receiver.
 */
#include "lookups/frmConsultas.h"

#include <QEvent>
#include <QLineEdit>
#include <QRegularExpression>

#include <algorithm>

#include "platform/db/DbError.h"
#include "platform/db/Sql.h"
#include "platform/dbf/Dbf.h"
#include "platform/ini/Ini.h"
#include "platform/ui/Form.h"
#include "platform/ui/ListView.h"
#include "shell/Conexiones.h"
#include "shell/Funciones.h"
#include "shell/Session.h"
#include "shell/Teclas.h"

namespace qinv {

using namespace Qt::StringLiterals;

namespace {

// Where a kind's rows come from.
enum class Source {
    Search,     // head + the search text as a quoted literal
    Fixed,      // head alone, whatever the search box holds
    Accounting, // the accounting system's supplier table
};

struct Column {
    QString title;
    int widthTwips = 0; // 0 hides the column
};

// One entry of the kinds table, written positionally in this field order. The two trailing flags
// default to false, so an entry with one extra true only sets atOnce; kinds 32 and 34 set both
// flags.
struct Kind {
    // Each number from 1 to 49 appears in exactly one entry, so findKind never has two candidates.
    std::vector<int> numbers;
    QString caption;
    std::vector<Column> columns;
    Source source = Source::Search;
    // The statement's start. Search kinds append the quoted search text, Fixed kinds use it as the
    // whole statement, and for kind 44 it is empty and unused.
    QString head;
    QStringList fields; // answer columns into code, description, third
    // When true, onActivate fills the list as soon as the window is shown; otherwise the list
    // waits for a search.
    bool atOnce = false;
    bool itemKind = false; // the caller writes an item code; no search box
};

// Captions, titles, widths in twips and statements as the server and the
// users have always seen them; the statements keep their own spacing.
const std::vector<Kind> &kinds()
{
    // Built once on first use. Example: for kind 1 and the search ACME, the statement is this head
    // followed by db::sqlText of ACME, and the answer's IDPROVEEDOR and NOMBRE fill the code and
    // name columns.
    static const std::vector<Kind> table{
        {{1, 3, 14, 16, 19, 22, 35, 42},
         u"Consulta de Proveedores"_s,
         {{u"CODIGO"_s, 1000}, {u"NOMBRE"_s, 5000}},
         Source::Search,
         u"Exec vekGetProveedores @OPCION='B', @CONSULTA="_s,
         {u"IDPROVEEDOR"_s, u"NOMBRE"_s}},
        {{2, 4, 28},
         u"Tipo de Precio"_s,
         {{u"CODIGO"_s, 0}, {u"DESCRIPCION"_s, 3500}, {u"INICIALES"_s, 1000}},
         Source::Search,
         u"Exec vekGetTCCompra @OPCION='B', @CONSULTA="_s,
         {u"IDTC"_s, u"DESCRIPCION"_s, u"INICIALES"_s},
         true},
        {{5, 29, 36, 37},
         u"Forma de Pago"_s,
         {{u"CODIGO"_s, 0}, {u"DESCRIPCION"_s, 3500}, {u"INICIALES"_s, 1000}},
         Source::Search,
         u"Exec vekGetTPCompra @OPCION='B', @CONSULTA="_s,
         {u"IDTP"_s, u"DESCRIPCION"_s, u"INICIALES"_s},
         true},
        {{6, 30},
         u"Consulta de Paises"_s,
         {{u"CODIGO"_s, 0}, {u"PAIS"_s, 3500}},
         Source::Search,
         u"Exec vekGetPaises @OPCION='C', @CONSULTA="_s,
         {u"IDPAIS"_s, u"NOMBRE"_s}},
        {{7, 24, 25},
         u"Consulta de Familias"_s,
         {{u"CODIGO"_s, 1000}, {u"FAMILIA"_s, 5000}},
         Source::Search,
         u"Exec vekGetFamilias @OPCION = 'C', @CONSULTA = "_s,
         {u"IDFAMILIA"_s, u"DESCRIPCION"_s}},
        {{8, 9},
         u"Consulta de Bodegas"_s,
         {{u"CODIGO"_s, 1000}, {u"BODEGA"_s, 5000}},
         Source::Search,
         u"Exec vekGetBodegas @OPCION = 'F', @CONSULTA = "_s,
         {u"IDBODEGA"_s, u"NOMBRE"_s},
         true},
        {{10},
         u"Consulta de Codigos sistema anterior"_s,
         {{u"CODIGO"_s, 1000}, {u"DESCRIPCION"_s, 5000}},
         Source::Search,
         u"Exec vekGetArticulos @OPCION = 'Y', @CONSULTA="_s,
         {u"CODIGO"_s, u"DESCRIPCION"_s}},
        {{11, 43},
         u"Consulta de Documentos de Compra"_s,
         {{u"ID"_s, 0}, {u"DOCUMENTO"_s, 5000}},
         Source::Search,
         u"Exec vekGetDocumentosCompra @OPCION = 'B', @CONSULTA = "_s,
         {u"IDDOCUMENTO"_s, u"DESCRIPCION"_s},
         true},
        {{12},
         u"Consulta Transportes"_s,
         {{u"ID"_s, 0}, {u"TRANSPORTE"_s, 5000}},
         Source::Search,
         u"Exec vekGetTransportesCompra @OPCION = 'C', @CONSULTA = "_s,
         {u"IDTRANSPORTE"_s, u"NOMBRE"_s},
         true},
        {{13, 39},
         u"Consulta de Medidas"_s,
         {{u"ID"_s, 0}, {u"MEDIDA"_s, 5000}},
         Source::Search,
         u"Exec vekGetMedidas @OPCION = 'A', @CONSULTA = "_s,
         {u"IDMEDIDA"_s, u"DESCRIPCION"_s}},
        {{15, 18, 21, 40},
         u"Consulta de Gastos"_s,
         {{u"ID"_s, 0}, {u"GASTOS"_s, 5000}},
         Source::Search,
         u"Exec vekGetGastosCompra @OPCION = 'B', @CONSULTA = "_s,
         {u"IDGASTO"_s, u"DESCRIPCION"_s},
         true},
        {{17, 20, 23, 41},
         u"Documento"_s,
         {{u"ID"_s, 0}, {u"Documento"_s, 5000}},
         Source::Fixed,
         u"SELECT * FROM DOCUMENTOS_GASTOS ORDER BY DESCRIPCION"_s,
         {u"IDDOCGASTO"_s, u"DESCRIPCION"_s},
         true},
        {{26, 27, 31, 33, 47, 48, 49},
         u"Clientes"_s,
         {{u"CODIGO"_s, 1000}, {u"CLIENTE"_s, 5000}},
         Source::Search,
         u"Exec vekGetClientes @OPCION = 'E', @CONSULTA = "_s,
         {u"CODIGO"_s, u"NOMBRE"_s}},
        {{32},
         u"Presentaciones"_s,
         {{u"ID"_s, 0}, {u"Presentacion"_s, 3500}, {u"Proveedor"_s, 3500}},
         Source::Search,
         u"Exec vekGetArticulos @OPCION='T', @IDARTICULO="_s,
         {u"IDPRESENTACION"_s, u"DESCRIPCION"_s, u"Proveedor"_s},
         true,
         true},
        {{34},
         u"Lotes"_s,
         {{u"ID"_s, 0}, {u"LOTE"_s, 5000}},
         Source::Search,
         u"Exec vekGetLotes @OPCION = 'D', @IDARTICULO = "_s,
         {u"IDLOTE"_s, u"NUMERO_LOTE"_s},
         true,
         true},
        {{38},
         u"Consulta de Empaques"_s,
         {{u"ID"_s, 0}, {u"EMPAQUE"_s, 5000}},
         Source::Search,
         u"Exec vekGetEmpaques @OPCION = 'A', @CONSULTA = "_s,
         {u"IDEMPAQUE"_s, u"DESCRIPCION"_s},
         true},
        {{44},
         u"Consulta de proveedores sistema contable"_s,
         {{u"Codigo"_s, 1000}, {u"Proveedor"_s, 5000}},
         Source::Accounting,
         {},
         {u"codigo_prv"_s, u"nombre_prv"_s}},
        {{45, 46},
         u"Consulta de Venedores"_s,
         {{u"Codigo"_s, 1000}, {u"Vendedor"_s, 4000}},
         Source::Search,
         u"Exec vekGetVendedores @OPCION='B', @CONSULTA = "_s,
         {u"IDVENDEDOR"_s, u"NOMBRE"_s}},
    };
    return table;
}

// A linear search that returns the first entry listing the number. An unknown kind, such as 0
// before any opener set one, gives nullptr, and each caller treats that as nothing to do or as an
// error.
const Kind *findKind(int number)
{
    for (const Kind &k : kinds())
        if (std::find(k.numbers.begin(), k.numbers.end(), number) != k.numbers.end())
            return &k;
    return nullptr;
}

// What Enter writes into the receiving window, in this order.
enum class Part { Code, Description, Third, One };
// Where one Write puts its part of the row.
enum class Into {
    Value,         // a text box's text, a label's caption
    Tag,           // a control's Tag
    WindowTag,     // the receiving window's own Tag
    EnableControl, // the control is enabled
};
// One step of the hand-back: the receiver's control by name, where the value goes and which part
// of the row it takes. The name is null only for WindowTag steps, and steps run in table order.
struct Write {
    const char *control;
    Into into;
    Part part;
};
// Kind numbers that share one list of writes. A kind with no entry writes nothing to the receiver,
// though handBack still returns true.
struct Return {
    std::vector<int> numbers;
    std::vector<Write> writes;
};

// Example: kind 8 writes the warehouse name into BodegaSalida's text and its code into
// BodegaSalida's Tag, so the box shows the name while the code travels with it.
const std::vector<Return> &returns()
{
    static const std::vector<Return> table{
        {{1}, {{"IdProveedor", Into::Value, Part::Code}, {"PROVEEDORNOMBRE", Into::Value, Part::Description}}},
        {{3, 35}, {{"IdProveedor", Into::Value, Part::Code}, {"NombreProveedor", Into::Value, Part::Description}}},
        {{14}, {{"IdProveedor", Into::Value, Part::Code}, {"NomProv", Into::Value, Part::Description}}},
        // The price types show their initials in the box, not their name.
        {{2, 4, 28}, {{"IdTc", Into::Tag, Part::Code}, {"IdTc", Into::Value, Part::Third}}},
        {{5, 29, 36, 37}, {{"IdTp", Into::Tag, Part::Code}, {"IdTp", Into::Value, Part::Description}}},
        {{6, 30}, {{"idPAIS", Into::Tag, Part::Code}, {"idPAIS", Into::Value, Part::Description}}},
        {{7}, {{"IdFamilia", Into::Value, Part::Code}}},
        {{8}, {{"BodegaSalida", Into::Value, Part::Description}, {"BodegaSalida", Into::Tag, Part::Code}}},
        {{9}, {{"BodegaEntrada", Into::Value, Part::Description}, {"BodegaEntrada", Into::Tag, Part::Code}}},
        {{10}, {{"cAnterior", Into::Value, Part::Code}, {"cAntDesc", Into::Value, Part::Description}}},
        {{11, 43}, {{"documento", Into::Tag, Part::Code}, {"documento", Into::Value, Part::Description}}},
        {{13}, {{"IdMedida", Into::Tag, Part::Code}, {"IdMedida", Into::Value, Part::Description}}},
        {{15, 18, 21, 40}, {{"IdGasto", Into::Tag, Part::Code}, {"IdGasto", Into::Value, Part::Description}}},
        {{16, 19, 22, 42}, {{"IdProveedor", Into::Tag, Part::Code}, {"IdProveedor", Into::Value, Part::Description}}},
        {{17, 20, 23}, {{"IdDocGasto", Into::Tag, Part::Code}, {"IdDocGasto", Into::Value, Part::Description}}},
        {{24}, {{"FamIni", Into::Value, Part::Code}, {"FamIniN", Into::Value, Part::Description}}},
        {{25}, {{"FamFin", Into::Value, Part::Code}, {"FamFinN", Into::Value, Part::Description}}},
        {{26}, {{"CliIni", Into::Value, Part::Code}, {"CliIniN", Into::Value, Part::Description}}},
        {{27}, {{"CliFin", Into::Value, Part::Code}, {"CliFinN", Into::Value, Part::Description}}},
        {{31},
         {{"IdCliente", Into::Value, Part::Code},
          {"Cliente", Into::Value, Part::Description},
          {nullptr, Into::WindowTag, Part::One},
          {"Nuevo", Into::EnableControl, Part::One}}},
        {{32}, {{"IdPresentacion", Into::Tag, Part::Code}, {"IdPresentacion", Into::Value, Part::Description}}},
        {{33}, {{"Cliente", Into::Tag, Part::Code}, {"Cliente", Into::Value, Part::Description}}},
        {{34}, {{"IdLote", Into::Tag, Part::Code}, {"IdLote", Into::Value, Part::Description}}},
        {{38}, {{"IdEmpaque", Into::Value, Part::Code}, {"EmpaqueDescripcion", Into::Value, Part::Description}}},
        {{39}, {{"IdMedida", Into::Value, Part::Code}, {"MedidaDescripcion", Into::Value, Part::Description}}},
        {{44}, {{"Codigo", Into::Value, Part::Code}, {"Nombre", Into::Value, Part::Description}}},
        {{45}, {{"vInicial", Into::Value, Part::Code}}},
        {{46}, {{"vFinal", Into::Value, Part::Code}}},
        {{47, 48}, {{"IdCliente", Into::Value, Part::Code}, {"Cliente", Into::Value, Part::Description}}},
    };
    return table;
}

// The same first-match search as findKind, giving the kind's writes or nullptr.
const std::vector<Write> *findReturn(int number)
{
    for (const Return &r : returns())
        if (std::find(r.numbers.begin(), r.numbers.end(), number) != r.numbers.end())
            return &r.writes;
    return nullptr;
}

// The receiving window's control of that name, matched without regard to
// case as the windows' own code names them.
QWidget *controlOf(QWidget *window, const char *name)
{
    const QString wanted = QLatin1String(name);
    // findChildren searches the whole tree under the window, so nested controls are found too. The
    // first case-insensitive match in that order wins, and nullptr means the receiver has no such
    // control.
    const auto children = window->findChildren<QWidget *>();
    for (QWidget *w : children)
        if (w->objectName().compare(wanted, Qt::CaseInsensitive) == 0)
            return w;
    return nullptr;
}

// Built once and shared by every frmConsultas.
const PickList::Design &designFrmConsultas()
{
    static const PickList::Design d = [] {
        PickList::Design d;
        d.name = "frmConsultas";
        d.caption = u"Consulta de..."_s;
        // Five untitled columns of width 0. Kinds use at most three of them; onLoad titles and
        // sizes only those, and the rest stay hidden as the constructor left them.
        d.columns.assign(5, PickList::Column{{}, {}, 0});
        d.searchBox = "Consulta";
        // The search text is upper-cased, nothing loads on activation (onActivate decides
        // instead), and Esc in the list returns to the search box.
        d.searchCase = PickList::SearchCase::Upper;
        d.loadOnActivate = false;
        d.escInListToSearch = true;
        d.widthTwips = 7095 + 240;
        d.heightTwips = 375 + 3975 + 360;
        return d;
    }();
    return d;
}

} // namespace

frmConsultas::frmConsultas() : PickList(designFrmConsultas())
{
    // The design's five columns stay out of sight until a kind titles them.
    for (int c = 0; c < list()->columnCount(); ++c)
        list()->setColumnHidden(c, true);
    setFont(QFont(u"Arial Narrow"_s));
    InstallSelectOnFocus(searchBox());
    // A double-click chooses nothing here: only Enter returns a row.
    list()->viewport()->installEventFilter(this);
}

frmConsultas::~frmConsultas() = default;

void frmConsultas::onLoad()
{
    // Read once at load. Every later step looks the kind up again from m_kind, so a later change
    // to gLookupKind does not reach this window.
    m_kind = gHand.gLookupKind;
    const Kind *kind = findKind(m_kind);
    // An unknown kind leaves the caption and all five hidden columns as the constructor set them.
    if (!kind)
        return;
    setCaption(kind->caption);
    for (size_t c = 0; c < kind->columns.size(); ++c) {
        const auto &column = kind->columns[c];
        list()->setColumnTitle(int(c), column.title);
        // A width of 0 keeps the code in the row but out of sight.
        list()->setColumnHidden(int(c), column.widthTwips == 0);
        if (column.widthTwips > 0)
            list()->setColumnWidthTwips(int(c), column.widthTwips);
    }
    if (kind->source == Source::Accounting) {
        // The table stays open while the list is, as the accounting
        // system's own lookups hold it.
        Guarded([this] {
            // An unset DB_PATH is raised on the same path as a failed open. Either way
            // m_accounting stays empty, and fetchRows then refuses to list.
            const QString folder = ReadIniSetting(ConexionesIniFile(), u"CONTA_DB"_s, u"DB_PATH"_s, {});
            if (folder.isEmpty())
                throw dbf::DbfError(
                    u"No se ha indicado la carpeta del sistema contable (qOne.ini, CONTA_DB, DB_PATH)."_s);
            // The handle is held until releaseAccounting runs on unload.
            m_accounting = dbf::Table::open(folder, u"cc02"_s);
        });
    }
}

void frmConsultas::onActivate()
{
    const Kind *kind = findKind(m_kind);
    // Only kinds marked atOnce fill here; the others fill when the user searches.
    if (!kind || !kind->atOnce)
        return;
    // Kinds 32 and 34 list by the item code the opener wrote into the search box. The box is
    // hidden, but its text still feeds statement.
    if (kind->itemKind)
        searchBox()->hide();
    RunConsulta();
}

QString frmConsultas::statement()
{
    const Kind *kind = findKind(m_kind);
    // For an unknown kind the error is raised here, before any statement reaches the server.
    if (!kind)
        throw db::DbError(u"No hay una consulta para el tipo %1."_s.arg(m_kind));
    // Fixed kinds ignore the search box.
    if (kind->source == Source::Fixed)
        return kind->head;
    // For kinds 32 and 34 the appended literal is the item code. Example: kind 34 with code A100
    // gives the lots head followed by db::sqlText of A100 as @IDARTICULO.
    return kind->head + db::sqlText(searchText());
}

QStringList frmConsultas::answerColumns() const
{
    const Kind *kind = findKind(m_kind);
    // Empty for an unknown kind.
    return kind ? kind->fields : QStringList();
}

namespace {

// The accounting tables' LIKE: "%" stands for any run of characters, "_" for
// one character, everything else for itself; the whole name must match.
QRegularExpression likePattern(const QString &like)
{
    // Each character is mapped on its own, so a % or _ typed in the search also acts as a
    // wildcard. Example: %AB_% becomes .*AB..*, which matches ZABC1 but not AB.
    QString pattern;
    for (const QChar c : like) {
        if (c == u'%')
            pattern += u".*"_s;
        else if (c == u'_')
            pattern += u'.';
        else
            pattern += QRegularExpression::escape(QString(c));
    }
    // Anchored, so the whole name must match. DotMatchesEverythingOption lets the wildcards span
    // line breaks too.
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern),
                              QRegularExpression::DotMatchesEverythingOption);
}

} // namespace

std::vector<QStringList> frmConsultas::fetchRows()
{
    const Kind *kind = findKind(m_kind);
    // Kind 44 is the only Accounting kind; every other kind goes through the base class's server
    // query.
    if (!kind || kind->source != Source::Accounting)
        return PickList::fetchRows();

    if (!m_accounting)
        throw dbf::DbfError(u"La tabla de proveedores del sistema contable no está abierta."_s);
    // The search is wrapped in %, so it may match anywhere in the name. Both sides are
    // upper-cased, which makes the match case-insensitive. Example: acme becomes %ACME%, which
    // matches the name Acme Ltda.
    const QRegularExpression wanted = likePattern(u'%' + searchText().toUpper() + u'%');
    std::vector<QStringList> rows;
    // kind->fields names the two columns read, code first, so value(0) is the code and value(1)
    // the name. value() on a shorter row gives an empty text.
    for (const QVariantList &r : m_accounting->rows(kind->fields)) {
        QStringList texts{r.value(0).toString(), r.value(1).toString()};
        if (wanted.match(texts.at(1).toUpper()).hasMatch())
            rows.push_back(std::move(texts));
    }
    // By name, as the accounting system's own machine collation orders it.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const QStringList &a, const QStringList &b) { return a.at(1) < b.at(1); });
    return rows;
}

bool frmConsultas::handBack(int row)
{
    // The QPointer is null once the receiver has been destroyed; then nothing is written.
    QWidget *window = m_receiver.data();
    const std::vector<Write> *writes = findReturn(m_kind);
    if (window && writes) {
        // Indexed by Part: Code is column 0, Description column 1, Third column 2, and One the
        // constant 1. Example: kind 2 writes the code into IdTc's Tag and the initials from column
        // 2 into its text.
        const QString parts[] = {list()->text(row), list()->subItem(row, 1), list()->subItem(row, 2), u"1"_s};
        for (const Write &w : *writes) {
            const QString value = parts[int(w.part)];
            // WindowTag steps carry no control name and are handled before controlOf, so controlOf
            // is never given null.
            if (w.into == Into::WindowTag) {
                setTagOf(window, value);
                continue;
            }
            // A receiving window without the control takes the rest.
            QWidget *control = controlOf(window, w.control);
            if (!control)
                continue;
            switch (w.into) {
            case Into::Value:
                setControlValue(control, value);
                break;
            case Into::Tag:
                setTagOf(control, value);
                break;
            case Into::EnableControl:
                control->setEnabled(true);
                break;
            case Into::WindowTag:
                break;
            }
        }
    }
    // True in every case, also when nothing was written.
    return true;
}

void frmConsultas::onUnload()
{
    // Also without a choice: the accounting tables are not held after the
    // list has gone.
    releaseAccounting();
    // Re-enables the receiver that openConsultasCompra disabled, whether or not a row was chosen.
    if (QWidget *window = m_receiver.data()) {
        window->setEnabled(true);
        ui::activate(window);
    }
}

void frmConsultas::releaseAccounting()
{
    // Does nothing when no table was opened, so it runs for every kind.
    m_accounting.reset();
}

bool frmConsultas::eventFilter(QObject *watched, QEvent *event)
{
    // Swallowing the double-click on the viewport keeps the list view from acting on it; every
    // other event goes to PickList.
    if (watched == list()->viewport() && event->type() == QEvent::MouseButtonDblClick)
        return true;
    return PickList::eventFilter(watched, event);
}

frmConsultas &openConsultasCompra(QWidget *caller, qint16 kind, const QString &idArticulo)
{
    // Set before the form is fetched or shown, because onLoad reads the kind from here.
    gHand.gLookupKind = kind;
    QWidget *window = caller ? caller->window() : nullptr;
    // For kinds 32 and 34 the caller's window is also kept in gCallerForm2.
    if (kind == 32 || kind == 34)
        gHand.gCallerForm2 = window;
    auto &w = ui::form<frmConsultas>();
    w.setReceiver(window);
    // Written before showForm, so the immediate fill in onActivate sends this item code.
    if (kind == 32 || kind == 34)
        w.searchBox()->setText(idArticulo);
    // The window stays disabled until onUnload. A null caller gives no receiver, and handBack then
    // writes nothing.
    if (window)
        window->setEnabled(false);
    w.showForm();
    return w;
}

} // namespace qinv
