/*
 * Edits the counted quantities of one counting day. The hidden labels IdInventario and Fecha,
 * filled by the list before the window is shown, form the day that every statement uses, and the
 * lines are read again on each activation. An edit of Conteo first runs beforeEdit, which records
 * the row and its old value. It then runs afterEdit, which passes the raw cell text to
 * storeConteo. storeConteo rechecks the day's state, cleans and validates the text, and either
 * stores it or puts the old value back. Del deletes the current line's count and reads the lines
 * again.
 */
#include "counts/frmMov_InventarioCiclicoGrid.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "counts/CiclicoDay.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Twips.h"
#include "shell/Database.h"
#include "shell/Funciones.h"
#include "shell/Permisos.h"
#include "shell/Session.h"
#include "shell/Teclas.h"

namespace qinv {

namespace {

// Digits with at most one decimal point: what may be stored as typed.
bool isCount(const QString &text)
{
    // Accepts "12", "12.", "12.5" and ".5". Rejects the empty string, a sign, or a second point as
    // in "1.2.3".
    static const QRegularExpression number(QStringLiteral("^(\\d+\\.?\\d*|\\.\\d+)$"));
    return number.match(text).hasMatch();
}

// What the cell's key filter would have let through, for text that reached
// the cell without keys (pasted).
QString filtered(const QString &text)
{
    QString kept;
    // A character is kept only when it is ASCII and FilterNumericKey returns its own code; every
    // other character is dropped.
    for (const QChar c : text)
        if (c.unicode() < 128 && FilterNumericKey(c.unicode()) == c.unicode())
            kept += c;
    return kept;
}

// The refusal a store or a delete may answer with; none without a row.
QString refusalOf(const db::Recordset &rs)
{
    return ServerRefusal(rs).value_or(QString());
}

} // namespace

frmMov_InventarioCiclicoGrid::frmMov_InventarioCiclicoGrid()
{
    setObjectName(QStringLiteral("frmMov_InventarioCiclicoGrid"));
    setCaption(QStringLiteral("Ingreso de Conteo Inventario Ciclico"));

    auto *layout = new QVBoxLayout(this);
    auto *head = new QGridLayout;
    layout->addLayout(head);
    m_lFecha = ui::named<QLabel>("lFecha");
    m_lBodega = ui::named<QLabel>("lBodega");
    for (QLabel *l : {m_lFecha, m_lBodega})
        l->setStyleSheet(QStringLiteral("font-weight: bold;"));
    head->addWidget(new QLabel(QStringLiteral("Fecha:")), 0, 0);
    head->addWidget(m_lFecha, 0, 1);
    head->addWidget(new QLabel(QStringLiteral("Bodega:")), 1, 0);
    head->addWidget(m_lBodega, 1, 1);
    head->setColumnStretch(1, 1);
    m_idInventario = ui::named<QLabel>("IdInventario", this);
    m_fecha = ui::named<QLabel>("Fecha", this);
    m_idInventario->hide();
    m_fecha->hide();

    m_vsData = ui::addNamed<ui::Grid>(layout, "vsData");
    m_vsData->setFixedRows(1);
    m_vsData->setFixedCols(1);
    m_vsData->setCols(ColConteo + 1);
    m_vsData->setEditable(true);
    m_vsData->setSelectionBehavior(QAbstractItemView::SelectItems);
    layOutColumns();
    // Saves the edited row and its value so that storeConteo restores that value only for the same
    // row.
    connect(m_vsData, &ui::Grid::beforeEdit, this, [this](int row, int, bool *) {
        m_editRow = row;
        m_before = m_vsData->value(row, ColConteo);
    });
    // The cell's value is the text as it was typed; afterEdit reports it formatted.
    connect(m_vsData, &ui::Grid::afterEdit, this, [this](int row, int col, const QString &, const QString &) {
        if (col == ColConteo)
            storeConteo(row, m_vsData->value(row, ColConteo).toString());
    });
    connect(m_vsData, &ui::Grid::keyDown, this, &frmMov_InventarioCiclicoGrid::onGridKey);
    resize(ui::twips(9000), ui::twips(6600));
}

void frmMov_InventarioCiclicoGrid::layOutColumns()
{
    const char *const headings[] = {"IdPresentacion", "Codigo", "Articulo", "Conteo"};
    for (int c = ColIdPresentacion; c <= ColConteo; ++c) {
        m_vsData->setText(0, c, QLatin1String(headings[c - 1]));
        m_vsData->setColEditable(c, c == ColConteo);
    }
    m_vsData->setColWidthTwips(0, 195);
    m_vsData->setColFormat(ColConteo, QStringLiteral("#,###.##"));
    m_vsData->setColAlignment(ColConteo, Qt::AlignRight | Qt::AlignVCenter);
    // Typed keys pass through FilterNumericKey; text that arrives without keys is cleaned again in
    // storeConteo through filtered.
    m_vsData->setColKeyFilter(ColConteo, [](int key) { return FilterNumericKey(key); });
}

void frmMov_InventarioCiclicoGrid::onActivate()
{
    LoadConteos();
}

ciclico::Day frmMov_InventarioCiclicoGrid::day() const
{
    // toLongLong gives 0 for an id that is not a number; the date is the raw day text.
    return {m_idInventario->text().toLongLong(), m_fecha->text()};
}

void frmMov_InventarioCiclicoGrid::LoadConteos()
{
    Guarded([this] {
        const db::Recordset rs = RunSql(ciclico::linesSql(day()));
        const int presentacion = rs.requiredColumn(QStringLiteral("IdPresentacion"));
        const int codigo = rs.requiredColumn(QStringLiteral("Codigo"));
        const int articulo = rs.requiredColumn(QStringLiteral("Articulo"));
        const int conteo = rs.requiredColumn(QStringLiteral("Conteo"));
        std::vector<QVariantList> rows;
        rows.reserve(rs.rows().size());
        for (const QVariantList &r : rs.rows())
            rows.push_back({r[presentacion], r[codigo], r[articulo], r[conteo]});
        m_vsData->bind(db::Recordset({QStringLiteral("IdPresentacion"), QStringLiteral("Codigo"),
                                      QStringLiteral("Articulo"), QStringLiteral("Conteo")},
                                     std::move(rows)));
        // Binding lays the columns out anew: the design comes back after it.
        layOutColumns();
        if (m_vsData->dataRows() > 0)
            m_vsData->setRow(m_vsData->fixedRows());
        m_vsData->autoSizeCols();
        m_vsData->autoSizeRows();
    });
}

QString frmMov_InventarioCiclicoGrid::GetDayState() const
{
    // With no selected line, NoDay is returned without asking the server.
    if (m_vsData->dataRows() == 0 || m_vsData->row() < m_vsData->fixedRows())
        return ciclico::NoDay;
    return ciclico::GetDayState(day());
}

void frmMov_InventarioCiclicoGrid::storeConteo(int row, const QString &typed)
{
    // The saved value counts only if beforeEdit recorded this row; otherwise a restore writes an
    // empty value. Resetting m_editRow stops a later edit from reusing the saved value.
    const QVariant before = row == m_editRow ? m_before : QVariant();
    m_editRow = -1;
    const auto restore = [&] { m_vsData->setValue(row, ColConteo, before); };
    Guarded([&] {
        // The state is asked on every store, so a day that has left "P" since the window opened
        // refuses the edit, shows the message and closes the window.
        if (ciclico::GetDayState(day()) != QLatin1String("P")) {
            restore();
            ShowError(QStringLiteral("Solo se pueden modificar conteos no actualizados"));
            unload();
            return;
        }
        // Cleaned text that fails isCount, such as "1.2.3" or an empty string, brings back the old
        // value without sending anything.
        const QString text = filtered(typed);
        if (!isCount(text)) {
            // The server keeps its count: so does the cell.
            restore();
            return;
        }
        // The cell shows the cleaned text, which is the same text the store statement sends.
        m_vsData->setValue(row, ColConteo, text);
        const qint64 idPresentacion = m_vsData->value(row, ColIdPresentacion).toLongLong();
        // A refusal row from the server is shown as an error message.
        const QString refusal = refusalOf(RunSql(ciclico::storeSql(day(), idPresentacion, text, gLogin.gIdUsuario)));
        if (!refusal.isEmpty())
            ShowError(refusal);
    });
}

void frmMov_InventarioCiclicoGrid::onGridKey(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Delete)
        return;
    // The Delete press is marked as handled even when it is an auto-repeat.
    event->accept();
    // Held down it deletes one count: the counts read again make the first
    // one current, and the repeats would delete it without a word.
    if (!event->isAutoRepeat())
        DeleteConteo();
}

void frmMov_InventarioCiclicoGrid::DeleteConteo()
{
    bool deleted = false;
    Guarded([&] {
        // This is the same permission code the list requires to annul a day.
        if (!CheckMenuPermission(QStringLiteral("M1303"), gLogin.gIdUsuario, false))
            return;
        const int row = m_vsData->row();
        // Nothing is deleted when there are no lines or the heading row is current.
        if (m_vsData->dataRows() == 0 || row < m_vsData->fixedRows())
            return;
        const qint64 idPresentacion = m_vsData->value(row, ColIdPresentacion).toLongLong();
        const QString refusal = refusalOf(RunSql(ciclico::deleteSql(day(), idPresentacion, gLogin.gIdUsuario)));
        if (!refusal.isEmpty()) {
            ShowError(refusal);
            return;
        }
        deleted = true;
    });
    // The lines are read again only after an accepted delete, outside the guarded block.
    if (deleted)
        LoadConteos();
}

} // namespace qinv
