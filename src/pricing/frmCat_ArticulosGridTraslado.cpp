/*
 * Moves the stock of one presentation onto another and deactivates the first. Origin and
 * destination are shown as two columns of nine labels, each filled by read from one server call
 * keyed by the presentation id in that column's presentation label Tag. The origin is read on the
 * first activation. The destination is read by GetDestino after a code is picked in the lookup,
 * which a left click on the destination code opens. transfer checks the pair and asks for
 * confirmation; TransferPresentacion then runs the move, removes the origin from the item grid and
 * closes.
 */
#include "pricing/frmCat_ArticulosGridTraslado.h"

#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/format/VbFormat.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Twips.h"
#include "pricing/PricingForms.h"
#include "pricing/frmCat_ArticulosGrid.h"
#include "pricing/frmCat_ArticulosGridTrasladoConsulta.h"
#include "shell/Database.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"
#include "shell/Session.h"
#include "shell/Teclas.h"

namespace qinv {

namespace {

// The rows of both columns, top to bottom: caption, the two labels and the
// answer column; from kFirstAmount on they are amounts.
const char *const kCaptions[] = {"Codigo:",
                                 "Articulo:",
                                 "Presentacion:",
                                 "Costo Local Sin Impuesto:",
                                 "Costo Local Con Impuesto:",
                                 "Tasa de Cambio:",
                                 "Costo US. $. Sin Impuesto:",
                                 "Costo US. $. Con Impuesto:",
                                 "Precio de Venta US. $. Con Impuesto:"};
// The two name tables and kColumns run parallel to kCaptions: entry i of each belongs to the same
// row.
const char *const kOriginNames[] = {"IdArticuloOrigen", "ArticuloO",      "IdPresentacionOrigen",
                                    "CostoOrigenLSI",   "CostoOrigenLCI", "TasaOrigen",
                                    "CostoOrigenUSI",   "CostoOrigenUSC", "PrecioOrigen"};
const char *const kDestinationNames[] = {"IdArticuloDestino", "ArticuloD",       "IdPresentacionDestino",
                                         "CostoDestinoLSI",   "CostoDestinoLCI", "TasaDestino",
                                         "CostoDestinoUSI",   "CostoDestinoUSC", "PrecioDestino"};
// Field names in the read's answer, matched by index to the labels that read fills.
const char *const kColumns[] = {"IdArticulo", "Articulo", "Presentacion",  "Costo", "CostoConIva",
                                "Tasa",       "CostoUS",  "CostoUSConIva", "Precio"};
constexpr int kFirstAmount = 3;

void criticalBox(const QString &text)
{
    ui::MsgBox(text, ui::Buttons::Ok, QStringLiteral("Error"), ui::Icon::Critical);
}

QString presentationId(const QLabel *label)
{
    // The Tag is parsed and written back as a number, so a Tag of "42" is sent as 42.
    return db::sqlNum(ParseAmount(ControlTag(label)));
}

} // namespace

frmCat_ArticulosGridTraslado::frmCat_ArticulosGridTraslado()
{
    setObjectName(QStringLiteral("frmCat_ArticulosGridTraslado"));
    setCaption(QStringLiteral("Traslado de Existencias de Presentaciones"));
    auto *layout = new QVBoxLayout(this);
    AddTitleBand(layout, QStringLiteral("  Traslado de Existencias de Presentaciones"));
    auto *grid = new QGridLayout;
    const auto heading = [](const char *text) {
        auto *l = new QLabel(QLatin1String(text));
        l->setStyleSheet(QStringLiteral("font-weight: bold; color: rgb(0, 0, 128)"));
        return l;
    };
    grid->addWidget(heading("ORIGEN"), 0, 0);
    grid->addWidget(heading("DESTINO"), 0, 1);
    QLabel *origin[9];
    QLabel *destination[9];
    for (int i = 0; i < 9; ++i) {
        // Each entry takes two grid rows, caption above value, below the ORIGEN and DESTINO
        // headings in row 0: entry 0 sits in rows 1 and 2, entry 8 in rows 17 and 18.
        const int row = 1 + i * 2;
        grid->addWidget(new QLabel(QLatin1String(kCaptions[i])), row, 0);
        grid->addWidget(new QLabel(QLatin1String(kCaptions[i])), row, 1);
        origin[i] = ui::named<QLabel>(kOriginNames[i]);
        destination[i] = ui::named<QLabel>(kDestinationNames[i]);
        for (QLabel *value : {origin[i], destination[i]}) {
            value->setFrameShape(QFrame::Panel);
            value->setFrameShadow(QFrame::Sunken);
            value->setMinimumWidth(ui::twips(3600));
            // Entries from kFirstAmount (3) on hold amounts and are right-aligned.
            if (i >= kFirstAmount)
                value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
        grid->addWidget(origin[i], row + 1, 0);
        // The destination code shares its cell with the hint and takes the spare width.
        if (i == 0) {
            auto *pick = new QHBoxLayout;
            pick->addWidget(destination[i], 1);
            auto *hint = new QLabel(QStringLiteral("Doble click para seleccionar codigo"));
            hint->setStyleSheet(QStringLiteral("color: rgb(192, 0, 0)"));
            pick->addWidget(hint);
            grid->addLayout(pick, row + 1, 1);
        } else {
            grid->addWidget(destination[i], row + 1, 1);
        }
    }
    m_origin = {origin[0], origin[1], origin[2], origin[3], origin[4], origin[5], origin[6], origin[7], origin[8]};
    m_destination = {destination[0], destination[1], destination[2], destination[3], destination[4],
                     destination[5], destination[6], destination[7], destination[8]};
    layout->addLayout(grid);
    layout->addStretch();
    QHBoxLayout *buttons = ui::addButtonBar(layout, "fraBotones");
    m_btActualizar = ui::addNamed<QPushButton>(buttons, "btActualizar", QStringLiteral("Trasladar"));
    m_btRegresar = ui::addNamed<QPushButton>(buttons, "btRegresar", QStringLiteral("Salir"));

    // The destination code label acts as the button that opens the lookup, through eventFilter.
    m_destination.codigo->setCursor(Qt::PointingHandCursor);
    m_destination.codigo->installEventFilter(this);
    connect(m_btActualizar, &QPushButton::clicked, this, [this] { Guarded([this] { transfer(); }); });
    connect(m_btRegresar, &QPushButton::clicked, this, &frmCat_ArticulosGridTraslado::unload);
    resize(ui::twips(8400), ui::twips(6600));
}

void frmCat_ArticulosGridTraslado::onActivate()
{
    // Coming back from the lookup reads nothing again.
    if (m_loaded)
        return;
    // Set before reading, so the origin is read at most once for each instance of the window.
    m_loaded = true;
    LoadOrigen();
}

void frmCat_ArticulosGridTraslado::LoadOrigen()
{
    bool read = false;
    // read keeps false unless this->read returns true, whether the call reports an error or does
    // not finish.
    Guarded([&] { read = this->read(m_origin); });
    // Without its origin the window has nothing to transfer.
    if (!read)
        unload();
}

void frmCat_ArticulosGridTraslado::GetDestino()
{
    bool read = false;
    Guarded([&] { read = this->read(m_destination); });
    // A failed destination read empties every destination label and its Tag, so transfer then
    // finds no destination.
    if (!read) {
        clear(m_destination);
        SetControlTag(m_destination.presentation, QString());
    }
}

bool frmCat_ArticulosGridTraslado::read(Column &column)
{
    // The server takes this statement without the Exec keyword.
    const db::Recordset answer =
        RunSql(QStringLiteral("vekGetArt @Opcion ='H', @IdPresentacion = ") + presentationId(column.presentation));
    // A non-empty Error field in the first row means the server refused. Its text is shown and no
    // label is changed.
    const QString error = answer.eof() ? QString() : answer[QStringLiteral("Error")].textOr(QString());
    if (!error.isEmpty()) {
        criticalBox(error);
        return false;
    }
    // No row is a failed read as well (raised below): labels of another
    // presentation must not stay under this one's id.
    QLabel *labels[] = {column.codigo, column.articulo, column.presentation, column.costoLSI, column.costoLCI,
                        column.tasa,   column.costoUSI, column.costoUSC,     column.precio};
    for (int i = 0; i < 9; ++i) {
        const db::Field field = answer[QLatin1String(kColumns[i])];
        // Amounts go through the Amount pattern, with a missing value taken as 0, so an absent
        // cost shows as a formatted zero rather than blank.
        labels[i]->setText(i < kFirstAmount ? field.textOr(QString())
                                            : format::VbFormat(field.doubleOr(0), format::patterns::Amount));
    }
    return true;
}

void frmCat_ArticulosGridTraslado::clear(Column &column)
{
    for (QLabel *l : {column.codigo, column.articulo, column.presentation, column.costoLSI, column.costoLCI,
                      column.tasa, column.costoUSI, column.costoUSC, column.precio})
        l->clear();
}

bool frmCat_ArticulosGridTraslado::eventFilter(QObject *watched, QEvent *event)
{
    // Only a left-button release on the destination code opens the lookup; every other event goes
    // on to the form.
    if (watched == m_destination.codigo && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        openLookup();
        return true;
    }
    return ui::Form::eventFilter(watched, event);
}

void frmCat_ArticulosGridTraslado::openLookup()
{
    // The whole window is disabled while the lookup is shown, so no second lookup and no transfer
    // can start meanwhile.
    setEnabled(false);
    ui::form<frmCat_ArticulosGridTrasladoConsulta>().showForm();
}

void frmCat_ArticulosGridTraslado::transfer()
{
    const double origin = ParseAmount(ControlTag(m_origin.presentation));
    const double destination = ParseAmount(ControlTag(m_destination.presentation));
    // Both ids are compared as numbers, and equality is checked first. With no origin and no
    // destination (both 0) the message is the one about equal presentations; a destination of 0
    // against an origin of 15 gets the one asking to select a destination.
    if (origin == destination)
        return criticalBox(QStringLiteral("La presentacion destino debe ser diferente de la presentacion origen"));
    if (destination == 0)
        return criticalBox(QStringLiteral("Debe seleccionar una presentacion destino"));
    const QString question =
        QStringList{QStringLiteral("Traslado de Presentacion: "),
                    QString(),
                    QStringLiteral("Este proceso NO traslada la historia de la presentacion a una nueva"),
                    QStringLiteral("debe tomar en cuenta que en este proceso se botaran todas las reservas"),
                    QStringLiteral("incluyendo traslados y facturas posiblemente ya autorizadas para su emision"),
                    QStringLiteral("se aconseja hacer esto en horas inhabiles para evitar problemas con los pedidos."),
                    QString(),
                    QStringLiteral("Los datos que quedaran son los de la Presentacion Destino y la Origen sera "
                                   "desactivada."),
                    QString(),
                    QStringLiteral("Este proceso NO TIENE REVERSION, desea continuar?")}
            .join(u'\n');
    // Nothing is sent unless the user answers yes to the warning.
    if (!ui::AskYesNo(question, QStringLiteral("Trasladar?")))
        return;
    TransferPresentacion();
}

void frmCat_ArticulosGridTraslado::TransferPresentacion()
{
    const QString sql = QStringLiteral("Exec vekTrasladaPresentacion @PreO = ") +
                        presentationId(m_origin.presentation) + QStringLiteral(",@PreD = ") +
                        presentationId(m_destination.presentation) + QStringLiteral(",@IdUsuario=") +
                        db::sqlText(gLogin.gIdUsuario);
    ShowSqlForDebug(sql);
    const db::Recordset answer = RunSql(sql);
    // An Error field with text is the server's refusal; the grid and the window stay as they are.
    const QString error = answer[QStringLiteral("Error")].textOr(QString());
    if (!error.isEmpty()) {
        criticalBox(error);
        return;
    }
    ShowInfo(QStringLiteral("Traslado efectuado exitosamente"));
    // The origin's row, and only that one, leaves the grid.
    if (auto *grid = ui::FormRegistry::find<frmCat_ArticulosGrid>()) {
        const int row = grid->selectedPresentationRow();
        // The selected row is removed only when its id cell equals the origin's Tag as text, so a
        // grid that moved to another presentation meanwhile keeps its rows.
        if (row >= 0 && grid->presentationCell(presentation_col::Id) == ControlTag(m_origin.presentation))
            grid->lvPresentaciones()->removeItem(row);
    }
    // Closing hands control back to the item grid through onUnload.
    unload();
}

void frmCat_ArticulosGridTraslado::onUnload()
{
    ReturnToGrid();
}

} // namespace qinv
