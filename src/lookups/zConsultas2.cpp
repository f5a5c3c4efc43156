/*
 * Lists the rows of one lookup kind and hands the chosen row back to the opener. The kind number
 * in gHand selects a row of kKinds, and layOut turns that row into the grid's titles, the answer
 * fields to read and a base statement. RunConsulta appends the quoted search text, reads the whole
 * answer into a new recordset and binds it to vsData. Choosing a row passes the texts of grid
 * columns 1 to 3, with the Param1 label text, to the function of the mode named in gHand. In
 * onUnload, that mode's Focus decides where the focus goes. Each activation rebuilds this state
 * from gHand, so the shared values must be set before the window activates.
 */
#include "lookups/zConsultas2.h"

#include <array>
#include <optional>
#include <vector>

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "lookups/PickList.h"
#include "lookups/zConsultas.h"
#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/format/VbFormat.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Twips.h"
#include "shell/Database.h"
#include "shell/Funciones.h"
#include "shell/Session.h"
#include "shell/Teclas.h"

namespace qinv {

namespace {

// Kinds use up to five data columns. The grid adds the fixed column 0, so it has six columns in
// all.
constexpr int kDataColumns = 5;

// ---- Lookup kinds ----

struct Col {
    const char *header = nullptr; // none: the kind has no such column
    const char *field = nullptr;  // the answer column shown in it
};

// What the base statement sends after its option.
enum class Extra { None, ItemOfParam1, User };

// One lookup kind. Its number is matched against gLookupKind, and its columns are read from the
// first one up to the first Col that has no header.
struct KindDef {
    int number;
    std::array<Col, kDataColumns> columns;
    const char *procedure;
    const char *textOption; // sent quoted; null: numberOption is sent bare
    int numberOption;
    Extra extra;
};

// Example: kind 1 sends Opcion as the bare number 1, followed by IdArticulo quoted from Param1.
// Kind 4 sends Opcion quoted as '30', followed by the logged-in user's id.
constexpr KindDef kKinds[] = {
    {1,
     {{{"SKU", "IdPresentacion"}, {"Descripcion", "Descripcion"}, {"Proveedor", "Proveedor"}}},
     "Exec vekGetConsultas",
     nullptr,
     1,
     Extra::ItemOfParam1},
    {2,
     {{{"Id-Lote", "IdLote"}, {"Numero de Lote", "Numero_Lote"}, {"F/Produccion", "FP"}, {"F/Vencimiento", "FV"}}},
     "Exec vekGetConsultas",
     nullptr,
     2,
     Extra::ItemOfParam1},
    {3,
     {{{"SKU", "IdPresentacion"},
       {"Codigo", "IdArticulo"},
       {"Articulo", "Descripcion"},
       {"Presentacion", "Presentacion"},
       {"Proveedor", "Proveedor"}}},
     "Exec vekGetConsultas",
     nullptr,
     3,
     Extra::None},
    {4, {{{"Codigo", "IdBodega"}, {"Bodega", "Nombre"}}}, "Exec vekGetBodegas", "30", 0, Extra::User},
    {5, {{{"Codigo", "Codigo"}, {"NIT", "Nit"}, {"Nombre", "Nombre"}}}, "Exec vekGetClientes", "04", 0, Extra::None},
    {6, {{{"Serie", "Serie"}, {"Descripcion", "Descripcion"}}}, "Exec vekGetSeriesFacturas", "13", 0, Extra::None},
    {7,
     {{{"Codigo", "CardCode"}, {"NIT", "LicTradNum"}, {"Nombre", "CardName"}}},
     "Exec vekGetDSContra",
     nullptr,
     1,
     Extra::None},
    {8, {{{"Codigo", "Codigo"}, {"Actividad", "Actividad"}}}, "Exec vekGetFESalvador", nullptr, 1, Extra::None},
    {9,
     {{{"Codigo", "PostalCode"}, {"Departamento", "Region1Name"}, {"Municipio", "Locality"}}},
     "Exec vekGetFESalvador",
     nullptr,
     3,
     Extra::None},
    {10,
     {{{"Codigo", "FEIdTipoDocumento"}, {"Documento", "FETipoDocumento"}}},
     "Exec vekGetClientes",
     "06",
     0,
     Extra::None},
    {11, {{{"Codigo", "IdGasto"}, {"Gasto", "Descripcion"}}}, "Exec vekGetGastosCompra", "05", 0, Extra::None},
    {12,
     {{{"Codigo", "IdProveedor"}, {"Proveedor", "Nombre"}, {"Razon Social", "RazonSocial"}, {"Nite", "Nit"}}},
     "Exec vekGetProveedores",
     "B",
     0,
     Extra::None},
    {13, {{{"Serie", "Serie"}, {"Descripcion", "Descripcion"}}}, "Exec vekGetSeriesFacturas", "14", 0, Extra::User},
    {14, {{{"Serie", "Serie"}, {"Descripcion", "Descripcion"}}}, "Exec vekGetCCFacturas", nullptr, 1, Extra::None},
    {15, {{{"Codigo", "IdVendedor"}, {"Vendedor", "Nombre"}}}, "Exec vekGetVendedores", "B", 0, Extra::None},
};

// Kind 2 lists lots with their production and expiry dates.
bool isDateColumn(int kind, int column)
{
    // Columns are grid columns counted from 1. For kind 2 these hold the answer fields FP and FV.
    return kind == 2 && (column == 3 || column == 4);
}

// The search is linear, so the table need not be in any order. An unknown number gives nullptr.
const KindDef *findKindConsultas2(int number)
{
    for (const KindDef &k : kKinds)
        if (k.number == number)
            return &k;
    return nullptr;
}

// Builds the statement only up to its options. RunConsulta appends the search parameter to
// whatever this returns.
QString baseStatement(const KindDef &kind, const QString &param1)
{
    db::Exec sql{QLatin1String(kind.procedure)};
    // A kind with a text option sends it quoted. Otherwise numberOption is sent as a bare number.
    if (kind.textOption)
        sql.text(QStringLiteral("Opcion"), QLatin1String(kind.textOption));
    else
        sql.num(QStringLiteral("Opcion"), kind.numberOption);
    switch (kind.extra) {
    case Extra::None:
        break;
    case Extra::ItemOfParam1:
        // Param1 is read when layOut runs, so the item code must already be on the label at
        // activation.
        sql.text(QStringLiteral("IdArticulo"), param1);
        break;
    case Extra::User:
        sql.text(QStringLiteral("IdUsuario"), gLogin.gIdUsuario);
        break;
    }
    return sql;
}

// ---- Return modes ----

// The texts of columns 1 to 3 of the chosen row.
using Chosen = std::array<QString, 3>;

// Each mode returns false to keep the window open.
bool modeTag(const Chosen &c, const QString &)
{
    // The code box keeps column 1 in its tag and shows column 2.
    setTagOf(gHand.gPickCodeBox, c[0]);
    setControlValue(gHand.gPickCodeBox, c[1]);
    return true;
}

bool modeText0(const Chosen &c, const QString &)
{
    // Only column 1 is written; the text box is left as it was.
    setControlValue(gHand.gPickCodeBox, c[0]);
    return true;
}

bool modeText(const Chosen &c, const QString &)
{
    setControlValue(gHand.gPickCodeBox, c[0]);
    setControlValue(gHand.gPickTextBox, c[1]);
    return true;
}

bool modeText3(const Chosen &c, const QString &)
{
    setControlValue(gHand.gPickCodeBox, c[0]);
    // Column 3 goes to the text box, and column 2 is skipped.
    setControlValue(gHand.gPickTextBox, c[2]);
    return true;
}

bool modeText4(const Chosen &c, const QString &)
{
    setControlValue(gHand.gPickCodeBox, c[0]);
    // Example: if columns 2 and 3 hold "San Salvador" and "Centro", the text box shows "San
    // Salvador, Centro".
    setControlValue(gHand.gPickTextBox, c[1] + QStringLiteral(", ") + c[2]);
    return true;
}

bool modeTag2(const Chosen &c, const QString &)
{
    // Works like modeTag, but the code box shows column 3 instead of column 2.
    setTagOf(gHand.gPickCodeBox, c[0]);
    setControlValue(gHand.gPickCodeBox, c[2]);
    return true;
}

bool modeTl01(const Chosen &c, const QString &)
{
    setControlValue(gHand.gPickCodeBox, c[0]);
    // Column 2 goes to the label instead of the text box.
    setControlValue(gHand.gPickLabel, c[1]);
    return true;
}

// The values that go bare are checked before the user is asked for a number,
// so that a row that cannot be stored does not cost the user the typing.
bool modeCidet(const Chosen &c, const QString &customer)
{
    // bareInteger throws when the first column is not a whole number, so the prompt never appears
    // for such a row.
    const QString presentation = consultas::bareInteger(c[0]);
    const std::optional<QString> margin =
        consultas::askDecimal(QStringLiteral("Ingrese % de Margen"), QStringLiteral("% Margen"));
    // askDecimal has already reported a cancelled or unacceptable entry. Returning false keeps the
    // list open for another choice.
    if (!margin)
        return false;
    // The customer comes from Param1 and is quoted. The margin is sent bare, and plainDecimal only
    // lets through an optional minus, digits and at most one point.
    RunSql(QStringLiteral("Exec vekSetClienteInterno @Opcion='03', @IdCliente=") + db::sqlText(customer) +
           QStringLiteral(", @Margen=") + *margin + QStringLiteral(",@IdUsuario=") + db::sqlText(gLogin.gIdUsuario) +
           QStringLiteral(", @IdPresentacion=") + presentation);
    return true;
}

bool modeRevcos(const Chosen &c, const QString &revaluation)
{
    // The revaluation number comes from Param1. Both integers are checked before the prompt, for
    // the same reason as in modeCidet.
    const QString number = consultas::bareInteger(revaluation);
    const QString presentation = consultas::bareInteger(c[0]);
    const std::optional<QString> cost =
        consultas::askDecimal(QStringLiteral("Ingrese el nuevo costo"), QStringLiteral("Costo"));
    if (!cost)
        return false;
    // If the server's answer carries an Error text, serverAccepts shows it and returns false, so
    // the window stays open.
    return consultas::serverAccepts(QStringLiteral("Exec vekSetRevalorizaciones @Opcion=2, @idRevalorizacion=") +
                                    number + QStringLiteral(", @NuevoCosto=") + *cost +
                                    QStringLiteral(",@IdPresentacion=") + presentation);
}

// Chooses where onUnload puts the focus: the opener's code box, or the opener window itself.
enum class Focus { CodeBox, Opener };

struct ModeDef {
    const char *name;
    bool (*apply)(const Chosen &, const QString &param1);
    Focus focus;
};

// The names are stored in upper case because findMode compares them against the upper-cased mode.
constexpr ModeDef kModes[] = {
    {"TAG", modeTag, Focus::CodeBox},    {"TEXT0", modeText0, Focus::CodeBox}, {"TEXT", modeText, Focus::CodeBox},
    {"TEXT3", modeText3, Focus::Opener}, {"TEXT4", modeText4, Focus::CodeBox}, {"TAG2", modeTag2, Focus::Opener},
    {"TL01", modeTl01, Focus::Opener},   {"CIDET", modeCidet, Focus::Opener},  {"REVCOS", modeRevcos, Focus::Opener},
};

const ModeDef *findMode(const QString &mode)
{
    // Example: "text3" becomes "TEXT3" and finds modeText3.
    const QString upper = mode.toUpper();
    for (const ModeDef &m : kModes)
        if (upper == QLatin1String(m.name))
            return &m;
    return nullptr;
}

} // namespace

zConsultas2::zConsultas2()
{
    setObjectName(QStringLiteral("zConsultas2"));
    setCaption(QStringLiteral("Consultas"));

    auto *layout = new QVBoxLayout(this);
    // The search box gets this form as its event filter, so Enter, Esc and Down are handled before
    // the line edit sees them.
    m_Consulta = ui::addNamed<QLineEdit>(layout, "Consulta");
    QFont tahoma = m_Consulta->font();
    tahoma.setFamily(QStringLiteral("Tahoma"));
    m_Consulta->setFont(tahoma);
    InstallSelectOnFocus(m_Consulta);
    m_Consulta->installEventFilter(this);

    m_vsData = ui::addNamed<ui::Grid>(layout, "vsData");
    // Row 0 holds the headings and column 0 is a narrow fixed margin. Data starts at row 1, column
    // 1.
    m_vsData->setFixedRows(1);
    m_vsData->setFixedCols(1);
    m_vsData->setCols(kDataColumns + 1);
    m_vsData->setMinimumSize(ui::twips(9000), ui::twips(5000));
    for (int c = 1; c <= kDataColumns; ++c)
        m_vsData->setColWidthTwips(c, 960);
    // No kind has been laid out yet, so m_titles is empty and all five data columns start hidden.
    shapeColumns();

    m_Param1 = ui::addNamed<QLabel>(layout, "Param1");

    // Focus given to the window goes to the search box.
    setFocusProxy(m_Consulta);
    connect(m_vsData, &ui::Grid::keyDown, this, &zConsultas2::onGridKeyDown);
    connect(m_vsData, &ui::Grid::cellDoubleClicked, this, &zConsultas2::ReturnSelection);
}

void zConsultas2::onActivate()
{
    // The opener stays disabled until onUnload enables it again.
    if (QWidget *caller = gHand.gCallerForm.data())
        caller->setEnabled(false);
    // The mode is stored upper-cased so that ReturnSelection and onUnload look up the same name.
    gHand.gLookupMode = gHand.gLookupMode.toUpper();
    // layOut must run first, because it sets m_kind and m_titles, which shapeColumns reads.
    layOut();
    m_vsData->clearRows();
    shapeColumns();
    m_vsData->autoSizeCols(1);
    // The flag is cleared after the load. A later activation then waits for the user to search,
    // unless the opener sets the flag again.
    if (gHand.gLookupLoadNow) {
        RunConsulta();
        gHand.gLookupLoadNow = false;
    }
}

void zConsultas2::layOut()
{
    m_kind = gHand.gLookupKind;
    m_titles.clear();
    m_fields.clear();
    m_base.clear();
    // A kind outside the table shows no column and has nothing to search.
    const KindDef *kind = findKindConsultas2(m_kind);
    if (!kind)
        return;
    // The loop stops at the first Col whose header is null. Every kind in kKinds fills its array
    // from the start, so no shown column comes after an empty one.
    for (const Col &c : kind->columns) {
        if (!c.header)
            break;
        m_titles << QLatin1String(c.header);
        m_fields << QLatin1String(c.field);
    }
    // The Param1 text is taken now. Changing the label afterwards does not change the statement
    // until the next activation.
    m_base = baseStatement(*kind, m_Param1->text());
}

void zConsultas2::shapeColumns()
{
    m_vsData->setColWidthTwips(0, 150);
    for (int c = 1; c <= kDataColumns; ++c) {
        // Example: kind 6 has two titles. Columns 1 and 2 get "Serie" and "Descripcion", and
        // columns 3 to 5 are hidden with empty headings.
        const bool shown = c <= m_titles.size();
        m_vsData->setText(0, c, shown ? m_titles[c - 1] : QString());
        m_vsData->setColHidden(c, !shown);
        m_vsData->setColFormat(c, isDateColumn(m_kind, c) ? format::patterns::ShownDate : QString());
    }
}

bool zConsultas2::RunConsulta()
{
    // A kind outside the table sends nothing and counts as success.
    if (m_base.isEmpty())
        return true;
    // The grid changes only once the whole answer has been read, so a failing
    // statement leaves the earlier list in place.
    return Guarded([this] {
        // db::sqlText quotes the search text, and it is appended after the base statement's
        // options as @Consulta. An empty box sends an empty quoted text.
        const db::Recordset answer = RunSql(m_base + QStringLiteral(", @Consulta=") + db::sqlText(m_Consulta->text()));
        std::vector<int> index;
        for (const QString &field : std::as_const(m_fields))
            index.push_back(answer.requiredColumn(field));
        std::vector<QVariantList> rows;
        rows.reserve(size_t(answer.recordCount()));
        for (const QVariantList &values : answer.rows()) {
            QVariantList shown;
            shown.reserve(qsizetype(index.size()));
            for (size_t c = 0; c < index.size(); ++c) {
                // values.value returns an empty QVariant for a position past the end of the row.
                const QVariant &v = values.value(index[c]);
                // Dates keep their value so that the column's format shows them.
                if (isDateColumn(m_kind, int(c) + 1))
                    shown << v;
                else
                    shown << db::Field(m_fields[qsizetype(c)], v).textOr(QString());
            }
            rows.push_back(std::move(shown));
        }
        // The headings are padded to five so the bound recordset has a column for every data
        // column, shown or not.
        QStringList headings = m_titles;
        while (headings.size() < kDataColumns)
            headings << QString();
        m_vsData->bind(db::Recordset(headings, std::move(rows)));
        // Shaping again after bind reapplies the headings, the hidden columns and the date format
        // to the new rows.
        shapeColumns();
        m_vsData->autoSizeCols(1);
    });
}

void zConsultas2::ReturnSelection()
{
    const int row = m_vsData->row();
    // Row 0 is the heading row, and an empty grid has nothing to return.
    if (row < 1 || m_vsData->dataRows() < 1)
        return;
    // Example: for kind 1, a row yields its SKU, description and supplier as c[0], c[1] and c[2].
    const Chosen chosen{m_vsData->text(row, 1), m_vsData->text(row, 2), m_vsData->text(row, 3)};
    // A mode that is not in the table closes without writing anything.
    if (const ModeDef *mode = findMode(gHand.gLookupMode)) {
        bool close = false;
        // The window stays open with its list if Guarded reports a failure or the mode returns
        // false.
        if (!Guarded([&] { close = mode->apply(chosen, m_Param1->text()); }) || !close)
            return;
    }
    unload();
}

void zConsultas2::onGridKeyDown(QKeyEvent *event)
{
    if (isEnterKey(event)) {
        event->accept();
        ReturnSelection();
    } else if (event->key() == Qt::Key_Escape) {
        event->accept();
        // Esc in the grid only returns to the search box. Esc in the search box closes the window.
        m_Consulta->setFocus();
    }
}

bool zConsultas2::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_Consulta) {
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            // Enter is consumed, so the line edit does not handle it further.
            if (isEnterKey(key)) {
                RunConsulta();
                return true;
            }
            if (key->key() == Qt::Key_Escape) {
                unload();
                return true;
            }
        } else if (event->type() == QEvent::KeyRelease && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Down &&
                   m_vsData->dataRows() >= 1) {
            // Down is caught on key release, and only when the grid has rows. With no current row,
            // the first data cell is selected so that Enter can choose at once.
            m_vsData->setFocus();
            if (m_vsData->row() < 1)
                m_vsData->setCurrentCell(1, 1);
            return true;
        }
    }
    // Every other event, including all events of other objects, goes to the base form's filter.
    return ui::Form::eventFilter(watched, event);
}

void zConsultas2::onUnload()
{
    QWidget *caller = gHand.gCallerForm.data();
    // This runs however the window closes, so the opener is not left disabled.
    if (caller)
        caller->setEnabled(true);
    // An unknown mode has no focus rule, so the focus goes to the opener.
    const ModeDef *mode = findMode(gHand.gLookupMode);
    QWidget *codeBox = gHand.gPickCodeBox.data();
    // The code box of an opener that has gone away cannot take the focus.
    if (mode && mode->focus == Focus::CodeBox && codeBox)
        ui::activate(codeBox);
    else
        ui::activate(caller);
}

zConsultas2 &openConsultas2(QWidget *caller, const Consultas2Request &request)
{
    // The hand-over values must be in gHand before the window activates, because onActivate and
    // layOut read them.
    handOverLookup(caller, request);
    zConsultas2 &window = ui::form<zConsultas2>();
    // Param1 is set before showForm, since layOut reads it when it builds the base statement.
    window.param1()->setText(request.param1);
    // An empty caption leaves the window with the caption it already has.
    if (!request.caption.isEmpty())
        window.setCaption(request.caption);
    window.showForm();
    return window;
}

} // namespace qinv
