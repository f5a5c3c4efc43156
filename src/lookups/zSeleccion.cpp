/*
 * Shows a check list from which any number of codes of one kind can be chosen, driven by
 * kKindsSeleccion. Each kind in that table carries its caption, its column titles, its statement
 * and the names of its columns. openSelection stores the kind, the calling window and the button
 * in gHand. onLoad copies those into members and applies the matching table row, and onActivate
 * fills the list once. onUnload writes the ticked codes into the button's tag, joined by ",", and
 * re-enables the caller. Escape closes the window through key preview, and the two buttons tick or
 * untick every row.
 */
#include "lookups/zSeleccion.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/db/Recordset.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Twips.h"
#include "shell/Database.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"
#include "shell/Session.h"
#include "shell/Teclas.h"

namespace qinv {

namespace {

// There is one entry per kind. sql runs unchanged, and codeField and textField name the recordset
// columns shown in list columns 0 and 1.
struct KindSeleccion {
    qint16 kind;
    const char *caption;
    const char *codeTitle;
    const char *textTitle;
    const char *sql; // run unchanged
    const char *codeField;
    const char *textField;
};

constexpr KindSeleccion kKindsSeleccion[] = {
    {selection::InvoiceSeries, "Series Facturas", "Serie", "Descripcion", "Exec vekGetFacturas @Opcion='30'", "Serie",
     "Descripcion"},
    {selection::Warehouses, "Bodegas", "Codigo", "Bodega", "Exec vekGetBodegas @Opcion='D'", "IdBodega", "Nombre"},
    {selection::Salespeople, "Vendedores", "Codigo", "Vendedor", "Exec vekGetVendedores @Opcion='05'", "IdVendedor",
     "Nombre"},
    {selection::ReceiptSeries, "Series de Recibos", "Codigo", "Transaccion",
     "SELECT CODIGO, DESCRIPCION FROM SISTEMA_VEK.dbo.CXC_TRANSACCIONES WHERE TIPO2 IN('R','N') AND DESCRIPCION NOT "
     "LIKE '%AUTOMATICO%' ORDER BY DESCRIPCION",
     "Codigo", "Descripcion"},
    {selection::ReceiptSeriesTypeC, "Series de Recibos", "Codigo", "Transaccion",
     "SELECT CODIGO, DESCRIPCION FROM SISTEMA_VEK.dbo.CXC_TRANSACCIONES WHERE TIPO='C' ORDER BY CODIGO", "Codigo",
     "Descripcion"},
};

} // namespace

zSeleccion::zSeleccion()
{
    setObjectName(QStringLiteral("zSeleccion"));
    setCaption(QStringLiteral("Seleccionar"));
    setKeyPreview(true);

    auto *layout = new QVBoxLayout(this);
    m_lvData = ui::addNamed<ui::ListView>(layout, "lvData");
    m_lvData->setCheckBoxes(true);
    m_lvData->addColumn(QStringLiteral("Codigo"), 1500);
    m_lvData->addColumn(QStringLiteral("Descripcion"), 4500);
    m_lvData->header()->setStretchLastSection(true);

    auto *buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    m_cMarcar = ui::addNamed<QPushButton>(buttons, "cMarcar", QStringLiteral("Marcar Todas"));
    m_cDesmarcar = ui::addNamed<QPushButton>(buttons, "cDesmarcar", QStringLiteral("Desmarcar Todas"));
    buttons->addStretch();

    setFocusProxy(m_lvData);
    resize(ui::twips(6600), ui::twips(5400));

    connect(m_cMarcar, &QPushButton::clicked, this, [this] { tickAll(true); });
    connect(m_cDesmarcar, &QPushButton::clicked, this, [this] { tickAll(false); });
}

void zSeleccion::onLoad()
{
    m_kind = gHand.gLookupKind;
    m_button = gHand.gPickButton;
    m_caller = gHand.gCallerForm;
    // Only a matching entry sets the statement and the field names. With no match m_sql stays as
    // it was, so an unknown kind normally lists nothing.
    for (const KindSeleccion &k : kKindsSeleccion) {
        if (k.kind != m_kind)
            continue;
        setCaption(QLatin1String(k.caption));
        m_lvData->setColumnTitle(0, QLatin1String(k.codeTitle));
        m_lvData->setColumnTitle(1, QLatin1String(k.textTitle));
        m_sql = QLatin1String(k.sql);
        m_codeField = QLatin1String(k.codeField);
        m_textField = QLatin1String(k.textField);
    }
}

void zSeleccion::onActivate()
{
    // Activation can come many times, so the list is loaded only while it has not been filled, and
    // ticks made since are kept.
    if (!m_filled)
        LoadSeleccion();
}

bool zSeleccion::LoadSeleccion()
{
    // A kind the window does not know has no statement: the list stays empty.
    if (m_sql.isEmpty())
        return true;
    return Guarded([this] {
        db::Recordset rs = RunSql(m_sql);
        // Without a button nothing is pre-ticked, because the tag text is then empty.
        const QString chosen = m_button ? ControlTag(m_button) : QString();
        std::vector<QStringList> rows;
        std::vector<int> ticked;
        rows.reserve(size_t(rs.recordCount()));
        for (; !rs.eof(); rs.moveNext()) {
            const db::Field code = rs.field(m_codeField);
            // A row without a code cannot be chosen by its code.
            if (code.isNull())
                continue;
            // ticked holds positions in rows counted after the null codes are skipped, so they
            // match the rows that fillChecked creates.
            rows.push_back({code.toText(), rs.field(m_textField).textOr({})});
            if (IsInList(chosen, rows.back().front()))
                ticked.push_back(int(rows.size()) - 1);
        }
        m_lvData->fillChecked(rows, ticked);
        // This is set only after a successful fill, so after a server failure the next activation
        // tries again, and onUnload leaves the button's tag alone.
        m_filled = true;
    });
}

QString zSeleccion::selectionText() const
{
    QString text;
    // Rows are taken in list order. For example, with codes A, B and C where A and C are ticked,
    // the result is "A,C". With nothing ticked it is empty.
    for (int row = 0; row < m_lvData->count(); ++row) {
        if (!m_lvData->checked(row))
            continue;
        if (!text.isEmpty())
            text += QLatin1Char(',');
        text += m_lvData->text(row);
    }
    return text;
}

void zSeleccion::tickAll(bool on)
{
    for (int row = 0; row < m_lvData->count(); ++row)
        m_lvData->setChecked(row, on);
}

bool zSeleccion::onKeyPreview(QKeyEvent *event)
{
    // Escape goes through unload, so onUnload still writes back whatever is ticked.
    if (event->type() == QEvent::KeyPress && event->key() == Qt::Key_Escape) {
        unload();
        return true;
    }
    return false;
}

void zSeleccion::onUnload()
{
    // A list the server never gave cannot say what is chosen: the button keeps
    // the codes it had.
    if (m_filled && m_button)
        SetControlTag(m_button, selectionText());
    if (QWidget *caller = m_caller.data()) {
        caller->setEnabled(true);
        ui::activate(caller);
    }
}

zSeleccion &openSelection(QWidget *caller, QPushButton *button, qint16 kind)
{
    gHand.gLookupKind = kind;
    // The top-level window is stored, because that is the window onUnload re-enables.
    gHand.gCallerForm = caller ? caller->window() : nullptr;
    gHand.gPickButton = button;
    auto &w = ui::form<zSeleccion>();
    w.showForm();
    return w;
}

} // namespace qinv
