/*
 * Base window for the lists of pending documents. It fills a warehouse combo with the user's
 * warehouses on load and reads the chosen warehouse's documents with the list option its subclass
 * gives. Its buttons preview, print or close. selectedDocument builds a MovementKey from the
 * selected row and the combo. Printing is left to the subclass through printMarked, and the list
 * is read again only when that reports the document marked. Closing shows the menu window again
 * when it is open.
 */
#include "movements/MovPendientes.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "movements/MovReports.h"
#include "platform/db/Sql.h"
#include "platform/format/VbFormat.h"
#include "platform/report/Report.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Twips.h"
#include "shell/Database.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"
#include "shell/Session.h"
#include "shell/Windows.h"

namespace qinv {

namespace {

struct PendingColumn {
    const char *header;
    const char *column;
    int width;
};
// Each entry gives the list heading, the answer column it shows, and the width in twips; the order
// fixes the subitem index of every column.
constexpr PendingColumn kColumns[] = {
    {"TRAN.", "IDMOVIMIENTO", 700},     {"TRANSACCION", "DESCRIPCION", 3000}, {"SERIE", "SERIE", 800},
    {"NUMERO", "NUMERO", 1000},         {"FECHA", "FECHA_DOCUMENTO", 1300},   {"TIPO", "REFTIPO", 900},
    {"REFERENCIA", "REFERENCIA", 1800},
};
// Indices into kColumns: they must move with it, or the date is formatted into the wrong column
// and the wrong number is sent as the key.
constexpr int kFechaColumn = 4;
constexpr int kNumeroColumn = 3;

} // namespace

MovPendingList::MovPendingList(const char *windowName, const QString &caption, const QString &listOption)
    : m_listOption(listOption)
{
    setObjectName(QLatin1String(windowName));
    setCaption(caption);

    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(ui::named<QLabel>("Label1", QStringLiteral("BODEGA:")));
    m_cbBodegas = ui::addNamed<QComboBox>(top, "cbBodegas");
    m_cbBodegas->setMinimumWidth(ui::twips(4800));
    top->addStretch(1);
    layout->addLayout(top);

    m_lvData = ui::addNamed<ui::ListView>(layout, "lvData");
    for (const PendingColumn &c : kColumns)
        m_lvData->addColumn(QLatin1String(c.header), c.width);
    layout->setStretchFactor(m_lvData, 1);

    QHBoxLayout *buttons = ui::addButtonBar(layout, "Picture1");
    m_cConsultar = ui::addNamed<QPushButton>(buttons, "cConsultar", QStringLiteral("Consultar"));
    m_cImprimir = ui::addNamed<QPushButton>(buttons, "cImprimir", QStringLiteral("Imprimir"));
    m_cSalida = ui::addNamed<QPushButton>(buttons, "cSalida", QStringLiteral("Salida"));
    for (QPushButton *b : {m_cConsultar, m_cImprimir, m_cSalida})
        b->setAutoDefault(false);
    resize(ui::twips(10200), ui::twips(5400));

    // An empty combo text means no warehouse is chosen, so no list is read.
    connect(m_cbBodegas, &QComboBox::activated, this, [this] {
        if (!m_cbBodegas->currentText().isEmpty())
            Guarded([this] { GetPendientes(); });
    });
    connect(m_cConsultar, &QPushButton::clicked, this, &MovPendingList::PreviewBoleta);
    connect(m_cImprimir, &QPushButton::clicked, this, &MovPendingList::PrintBoleta);
    connect(m_cSalida, &QPushButton::clicked, this, &ui::Form::unload);
}

void MovPendingList::onLoad()
{
    Guarded([this] {
        m_cbBodegas->clear();
        const db::Recordset answer =
            RunSql(QStringLiteral("Exec vekGetBodegas @OPCION='P', @IDUSUARIO=") + db::sqlText(gLogin.gIdUsuario));
        QStringList rows;
        for (const QStringList &row : ColumnTexts(answer, {QStringLiteral("IDBODEGA"), QStringLiteral("NOMBRE")}))
            rows.append(PadText(row[0], 5, QStringLiteral("D")) + QStringLiteral(" - ") + row[1]);
        m_cbBodegas->addItems(rows);
        // With no warehouse chosen, the list stays empty until the user picks one.
        m_cbBodegas->setCurrentIndex(-1);
    });
}

void MovPendingList::onUnload()
{
    if (ui::Form *menu = FindOpenWindow(QStringLiteral("frmMenu")))
        menu->show();
}

QString MovPendingList::warehouseCode() const
{
    return m_cbBodegas->currentText().left(5).trimmed();
}

void MovPendingList::GetPendientes()
{
    // The subclass's option decides which pending documents the server returns.
    const db::Recordset answer = RunSql(QStringLiteral("Exec vekGetMovInv @OPCION='") + m_listOption +
                                        QStringLiteral("', @IDBODEGA=") + db::sqlText(warehouseCode()));
    QStringList names;
    for (const PendingColumn &c : kColumns)
        names.append(QLatin1String(c.column));
    std::vector<QStringList> rows = ColumnTexts(answer, names);
    // Rows from ColumnTexts keep the answer's order, so row r here is answer row r, and its raw
    // date is formatted as dd-MMM-yyyy in place of the text form.
    const int fecha = answer.requiredColumn(QStringLiteral("FECHA_DOCUMENTO"));
    for (size_t r = 0; r < rows.size(); ++r)
        rows[r][kFechaColumn] = format::VbFormat(answer.rows()[r].value(fecha), QStringLiteral("dd-MMM-yyyy"));
    // The list is cleared and filled again as a whole, so a document that was marked on the server
    // drops out.
    m_lvData->clear();
    m_lvData->addItems(rows);
}

std::optional<MovementKey> MovPendingList::selectedDocument() const
{
    // The document type is the first column (IDMOVIMIENTO) and the number comes from column 3; the
    // warehouse comes from the combo, not from the row.
    const int row = m_lvData->selectedRow();
    if (m_lvData->count() == 0 || row < 0)
        return std::nullopt;
    return MovementKey{m_lvData->text(row), warehouseCode(), m_lvData->subItem(row, kNumeroColumn)};
}

void MovPendingList::PreviewBoleta()
{
    if (const std::optional<MovementKey> key = selectedDocument())
        Guarded([&] { PreviewSlip(*key); });
}

void MovPendingList::PrintBoleta()
{
    const std::optional<MovementKey> key = selectedDocument();
    if (!key)
        return;
    // Stays false when the subclass reports a cancelled print, so the list is not read again.
    bool marked = false;
    Guarded([&] {
        try {
            // A ReportError sets marked and is rethrown for Guarded to handle, and the list is
            // still read again below.
            marked = printMarked(*key);
        } catch (const report::ReportError &) {
            // The slip's rows were read, so the document is marked already,
            // though the printer failed.
            marked = true;
            throw;
        }
    });
    if (marked)
        Guarded([this] { GetPendientes(); });
}

} // namespace qinv
