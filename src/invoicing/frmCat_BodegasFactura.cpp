/*
 * Edits the invoicing settings of one warehouse, which are the billing customer, the invoice
 * series and the price zone. The warehouse id comes from the IdBodega label's tag. onLoad fills
 * the zone combo. The first successful onActivate reads the settings and enables saving. The
 * customer and series code boxes change only through a lookup window that fills both code and
 * name. grabar stores through a stored procedure and closes the form on success, and onUnload
 * hands focus back to the warehouse list window.
 */
#include "invoicing/frmCat_BodegasFactura.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "invoicing/WriteRefusal.h"
#include "lookups/PickList.h"
#include "lookups/zConsultas2.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/format/VbFormat.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/KeyCombo.h"
#include "platform/ui/Twips.h"
#include "shell/Database.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"
#include "shell/Session.h"
#include "shell/Teclas.h"
#include "shell/Windows.h"

namespace qinv {

namespace {

// On unload this window is re-enabled and activated if it is still open.
const QString kWarehouseList = QStringLiteral("frmCat_BodegasCon");
// Lookup kinds passed to the query window, one for customers and one for series.
constexpr int kCustomers = 5;
constexpr int kSeries = 6;

// A code box changed only through its lookup. Its five-character limit
// would only ever bite on what the read or the lookup writes, cutting a
// longer code that the save would then store: the box takes no typing, so
// it carries no limit.
QLineEdit *lookupBox(const char *name)
{
    auto *box = ui::named<QLineEdit>(name);
    box->setReadOnly(true);
    box->setFixedWidth(ui::twips(1000));
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, QColor(255, 224, 192));
    box->setPalette(palette);
    box->setToolTip(QStringLiteral("Doble click para consultar"));
    return box;
}

QLineEdit *nameBox(const char *name)
{
    auto *box = ui::named<QLineEdit>(name);
    box->setReadOnly(true);
    return box;
}

} // namespace

frmCat_BodegasFactura::frmCat_BodegasFactura()
{
    setObjectName(QStringLiteral("frmCat_BodegasFactura"));
    setCaption(QStringLiteral("Datos para facturar Diferencias de Inventario"));
    auto *layout = new QVBoxLayout(this);
    m_idBodega = ui::addNamed<QLabel>(layout, "IdBodega");
    QFont bold = m_idBodega->font();
    bold.setBold(true);
    m_idBodega->setFont(bold);

    auto *grid = new QGridLayout;
    layout->addLayout(grid);
    m_idCliente = lookupBox("IdCliente");
    m_cliente = nameBox("Cliente");
    m_serie = lookupBox("Serie");
    m_serieFactura = nameBox("SerieFactura");
    m_idZona = ui::named<ui::KeyCombo>("IdZona");
    grid->addWidget(new QLabel(QStringLiteral("Cliente:")), 0, 0);
    grid->addWidget(m_idCliente, 0, 1);
    grid->addWidget(m_cliente, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Serie Factura:")), 1, 0);
    grid->addWidget(m_serie, 1, 1);
    grid->addWidget(m_serieFactura, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Zona Precios:")), 2, 0);
    grid->addWidget(m_idZona, 2, 1, 1, 2);
    grid->setColumnStretch(2, 1);

    auto *audit = new QGroupBox(QStringLiteral("Informacion de Auditoria"));
    layout->addWidget(audit);
    auto *auditRow = new QHBoxLayout(audit);
    auditRow->addWidget(new QLabel(QStringLiteral("Ultima Modificación:")));
    m_idUsuarioModifica = ui::addNamed<QLabel>(auditRow, "IdUsuarioModifica");
    m_fechaModifica = ui::addNamed<QLabel>(auditRow, "FechaModifica");
    auditRow->addStretch(1);
    layout->addStretch(1);

    QHBoxLayout *bar = ui::addButtonBar(layout, "fraBotones");
    m_cGrabar = ui::addNamed<QPushButton>(bar, "cGrabar", QStringLiteral("Aceptar"));
    m_cSalida = ui::addNamed<QPushButton>(bar, "cSalida", QStringLiteral("Salida"));
    connect(m_cGrabar, &QPushButton::clicked, this, &frmCat_BodegasFactura::grabar);
    connect(m_cSalida, &QPushButton::clicked, this, &ui::Form::unload);
    // The zone is saved from the combo's tag rather than its current index, so choosing a zone
    // must copy the key into the tag.
    connect(m_idZona, &QComboBox::activated, this, [this] { SetControlTag(m_idZona, m_idZona->key()); });
    onPickRequest(m_idCliente, PickKeys::DoubleClick, [this] { PickCliente(); });
    onPickRequest(m_serie, PickKeys::DoubleClick, [this] { PickSerie(); });
    // Nothing is stored until the settings have been read.
    m_cGrabar->setEnabled(false);
    resize(ui::twips(7200), ui::twips(3600));
}

void frmCat_BodegasFactura::onLoad()
{
    // Clearing the flag makes every load read the settings again at the next activation. The combo
    // is filled first, so the stored key can be selected.
    m_loaded = false;
    Guarded([this] {
        FillDbCombo(m_idZona, QStringLiteral("NombreZona"), QStringLiteral("IdZona"),
                    QStringLiteral("Exec vekGetListasPreciosZonas @Opcion='06'"));
    });
}

void frmCat_BodegasFactura::onActivate()
{
    // Read once: coming back from a lookup keeps what was chosen there. A
    // read that failed is tried again, and until one succeeds nothing can be
    // stored over the settings the user has not seen.
    if (!m_loaded && Guarded([this] { LoadDatosFactura(); })) {
        m_loaded = true;
        m_cGrabar->setEnabled(true);
    }
}

void frmCat_BodegasFactura::LoadDatosFactura()
{
    const db::Recordset rs =
        RunSql(QStringLiteral("Exec vekGetBodegas @Opcion='32', @IdBodega=") + db::sqlText(ControlTag(m_idBodega)));
    if (rs.eof())
        throw db::DbError(QStringLiteral("No se encontraron los datos de facturación de la bodega ") +
                          m_idBodega->text() + QLatin1Char('.'));
    // A Null column gives an empty text instead of raising.
    auto text = [&rs](const char *column) { return rs[QLatin1String(column)].textOr(QString()); };
    m_idCliente->setText(text("IdCliente"));
    m_cliente->setText(text("Cliente"));
    m_serie->setText(text("Serie"));
    m_serieFactura->setText(text("Descripcion"));
    const QString zona = text("IdZona");
    // The tag keeps the stored zone even when neither the key nor the name finds an entry, so
    // saving without touching the combo writes the zone back unchanged.
    SetControlTag(m_idZona, zona);
    if (!m_idZona->setCurrentKey(zona))
        m_idZona->setCurrentIndex(m_idZona->findText(text("NombreZona")));
    m_idUsuarioModifica->setText(text("IdUsuarioFactura"));
    // FechaFactura is shown with the Stamp pattern, or left empty when it cannot be formatted.
    m_fechaModifica->setText(FormatOr(rs[QStringLiteral("FechaFactura")].value(), format::patterns::Stamp, {}));
}

void frmCat_BodegasFactura::pick(int kind, const QString &mode, QLineEdit *code, QLineEdit *name)
{
    // The query window writes the chosen code into code and the chosen text into name, so the
    // read-only boxes change only through it.
    Consultas2Request request;
    request.kind = qint16(kind);
    request.mode = mode;
    request.codeBox = code;
    request.textBox = name;
    openConsultas2(this, request);
}

void frmCat_BodegasFactura::PickCliente()
{
    // The customer's name is the lookup's third column: its NIT is skipped.
    pick(kCustomers, QStringLiteral("TEXT3"), m_idCliente, m_cliente);
}

void frmCat_BodegasFactura::PickSerie()
{
    pick(kSeries, QStringLiteral("TEXT"), m_serie, m_serieFactura);
}

void frmCat_BodegasFactura::grabar()
{
    // The zone tag is parsed as a number, and the other values are sent as quoted text.
    Guarded([this] {
        // No validation: an empty customer or series is how a setting is cleared.
        const db::Recordset answer = RunSql(
            QStringLiteral("Exec vekSetBodegas @Opcion='09',@IdCliente=") + db::sqlText(m_idCliente->text()) +
            QStringLiteral(",@SerieFactura=") + db::sqlText(m_serie->text()) + QStringLiteral(",@IdZona=") +
            db::sqlNum(ParseAmount(ControlTag(m_idZona))) + QStringLiteral(",@IdUsuario=") +
            db::sqlText(gLogin.gIdUsuario) + QStringLiteral(",@IdBodega=") + db::sqlText(ControlTag(m_idBodega)));
        // When the answer carries a refusal, it is shown and the form stays open with what was
        // entered.
        if (const auto refusal = WriteRefusal(answer)) {
            ShowError(*refusal);
            return;
        }
        unload();
    });
}

void frmCat_BodegasFactura::onUnload()
{
    // Nothing happens if the list window has already been closed.
    if (ui::Form *list = FindOpenWindow(kWarehouseList)) {
        list->setEnabled(true);
        ui::activate(list);
    }
}

} // namespace qinv
