/*
 * Lets the user pick the destination of a presentation transfer. The search box lists matching
 * items, and the selected item's presentations fill a second list. Enter on a presentation writes
 * its id into the transfer window's destination Tag, has that window read it, and closes this
 * window. Keys move the focus forward and back across the three controls. Each "+" button opens a
 * data window with this one disabled and recorded as its caller in gHand, and a new presentation
 * can be pre-filled from the transfer's origin through kPrefill. Closing re-enables and activates
 * the transfer window when it is open.
 */
#include "pricing/frmCat_ArticulosGridTrasladoConsulta.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <utility>

#include "lookups/zConsultas.h"
#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/format/VbFormat.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Twips.h"
#include "pricing/PricingForms.h"
#include "pricing/frmCat_ArticulosGridTraslado.h"
#include "shell/Database.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"
#include "shell/Session.h"
#include "shell/Teclas.h"
#include "shell/Windows.h"

namespace qinv {

namespace {

// Names passed to Window() to open the item and presentation data windows from the "+" buttons.
const QString kItemWindowArticulosGridTrasladoConsulta = QStringLiteral("frmCat_ArticulosData");
const QString kPresentationWindowArticulosGridTrasladoConsulta = QStringLiteral("frmCat_ArticulosPresentacionesData");

// How an answer column goes into a control of the presentation window.
enum class Into { Text, FlagFirst, FlagSecond, Option, Price, Size };

// One prefill step: the answer column, the presentation window control (matched by object name in
// any case), and how the value goes in. The option codes are only read for Into::Option.
struct Prefill {
    const char *column;
    const char *control;
    Into into;
    const char *firstOption = nullptr; // the code that selects option 0 (the other selects option 1)
    const char *secondOption = nullptr;
};

// In the order they are written.
const Prefill kPrefill[] = {
    {"IDPROVEEDOR", "IdProveedor", Into::Text},
    {"CODIGO_PROVEEDOR", "Codigo_Proveedor", Into::Text},
    {"DESCRIPCION_PROVEEDOR", "Descripcion_Proveedor", Into::Text},
    {"ANTERIOR", "cAnterior", Into::Text},
    {"IDMEDIDA", "IdMedida", Into::Text},
    {"IDEMPAQUE", "IdEmpaque", Into::Text},
    {"DESCRIPCION", "Descripcion", Into::Text},
    {"IMPRESION", "Impresion", Into::Text},
    {"VMARCA", "chkVM", Into::FlagFirst},
    {"VMARCA", "chkIM", Into::FlagSecond},
    {"VTIPO", "chkVT", Into::FlagFirst},
    {"VTIPO", "chkIT", Into::FlagSecond},
    {"VPROVEEDOR", "chkVP", Into::FlagFirst},
    {"VPROVEEDOR", "chkIP", Into::FlagSecond},
    {"VENDIBLE", "oVendible", Into::Option, "S", "N"},
    {"ESTADO", "oEstado", Into::Option, "A", "I"},
    {"PRECIO", "Precio", Into::Price},
    {"COSTO", "Costo", Into::Price},
    {"Alto", "Alto", Into::Size},
    {"Ancho", "Ancho", Into::Size},
    {"Profundidad", "Profundidad", Into::Size},
    {"Bruto", "Bruto", Into::Size},
    {"Neto", "Neto", Into::Size},
};

// A control of the presentation window by its name, in any case; null when
// the window has none.
template <class C> C *presentationControl(const ui::Form &window, const QString &name)
{
    // Searches every descendant of type C and returns the first match, so "chkvm" finds a control
    // named "chkVM".
    for (C *c : window.findChildren<C *>())
        if (c->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return nullptr;
}

// Writes one answer field into one control. If the window has no control of that name and kind,
// nothing is written and no error is raised.
void writeInto(const ui::Form &window, const Prefill &p, const db::Field &field)
{
    const QString control = QLatin1String(p.control);
    // Read once with an empty default, so a null field clears a text box and unchecks both flags.
    const QString text = field.textOr(QString());
    switch (p.into) {
    case Into::Text:
    case Into::Price:
    case Into::Size:
        if (auto *box = presentationControl<QLineEdit>(window, control)) {
            if (p.into == Into::Text)
                box->setText(text);
            else
                box->setText(format::VbFormat(field.doubleOr(0), p.into == Into::Price ? format::patterns::Rate
                                                                                       : format::patterns::Amount));
        }
        break;
    case Into::FlagFirst:
    case Into::FlagSecond:
        if (auto *flag = presentationControl<QCheckBox>(window, control))
            flag->setChecked(text.mid(p.into == Into::FlagFirst ? 0 : 1, 1) == QLatin1String("1"));
        break;
    case Into::Option: {
        // Another code leaves the option as it is.
        const int option = text == QLatin1String(p.firstOption) ? 0 : text == QLatin1String(p.secondOption) ? 1 : -1;
        if (option >= 0)
            if (auto *button = presentationControl<QRadioButton>(window, control + u'_' + QString::number(option)))
                button->setChecked(true);
        break;
    }
    }
}

} // namespace

frmCat_ArticulosGridTrasladoConsulta::frmCat_ArticulosGridTrasladoConsulta()
{
    setObjectName(QStringLiteral("frmCat_ArticulosGridTrasladoConsulta"));
    setCaption(QStringLiteral("Seleccione un Articulo"));
    auto *layout = new QVBoxLayout(this);
    AddTitleBand(layout, QStringLiteral("  Seleccione un Articulo"));
    m_consulta = ui::addNamed<QLineEdit>(layout, "Consulta");
    auto *items = new QHBoxLayout;
    items->addWidget(new QLabel(QStringLiteral("Articulo")));
    items->addStretch();
    m_cNuevoArticulo = ui::addNamed<QPushButton>(items, "cNuevoArticulo", QStringLiteral("+"));
    layout->addLayout(items);
    m_lvArticulos = ui::addNamed<ui::ListView>(layout, "lvArticulos");
    m_lvArticulos->addColumn(QStringLiteral("Codigo"), 1440);
    m_lvArticulos->addColumn(QStringLiteral("Articulo"), 6000);
    auto *presentations = new QHBoxLayout;
    presentations->addWidget(new QLabel(QStringLiteral("Presentaciones")));
    presentations->addStretch();
    m_cNuevaPresentacion = ui::addNamed<QPushButton>(presentations, "cNuevaPresentacion", QStringLiteral("+"));
    m_cNuevaPresentacion->setToolTip(QStringLiteral("Agregar una nueva presentacion al articulo seleccionado"));
    layout->addLayout(presentations);
    m_lvPresentaciones = ui::addNamed<ui::ListView>(layout, "lvPresentaciones");
    // The hidden column 0 holds the presentation id that choose() reads with text(row).
    m_lvPresentaciones->addColumn(QStringLiteral("IdPresentacion"), 0);
    m_lvPresentaciones->setColumnHidden(0, true);
    m_lvPresentaciones->addColumn(QStringLiteral("Presentacion"), 6000);
    m_lvPresentaciones->addColumn(QStringLiteral("Proveedor"), 2500);
    for (QPushButton *plus : {m_cNuevoArticulo, m_cNuevaPresentacion})
        plus->setMaximumWidth(ui::twips(400));

    InstallUpperCase(m_consulta);
    InstallSelectOnFocus(m_consulta);
    // The search box and both lists are watched for the keys handled in eventFilter.
    for (QObject *watched : {static_cast<QObject *>(m_consulta), static_cast<QObject *>(m_lvArticulos),
                             static_cast<QObject *>(m_lvPresentaciones)})
        watched->installEventFilter(this);
    // A mouse press lands on the list's viewport, not the view itself, so the viewport is watched
    // in order to reset m_clickRead before each click.
    m_lvArticulos->viewport()->installEventFilter(this);
    // A click that moves to another row is read once, by the move; a click on
    // the row already chosen reads it again.
    connect(m_lvArticulos, &ui::ListView::selectionChangedByUser, this, [this] {
        // The selection moves on the press, before clicked fires on release. Setting the flag here
        // tells the clicked handler that this row has already been read.
        m_clickRead = true;
        Guarded([this] { LoadPresentaciones(); });
    });
    connect(m_lvArticulos, &QAbstractItemView::clicked, this, [this] {
        // std::exchange both reads and clears the flag. A click that changed the row skips this
        // reload, while a click on the current row (flag still false from the press) reloads.
        if (!std::exchange(m_clickRead, false))
            Guarded([this] { LoadPresentaciones(); });
    });
    connect(m_cNuevoArticulo, &QPushButton::clicked, this, [this] { Guarded([this] { newItem(); }); });
    connect(m_cNuevaPresentacion, &QPushButton::clicked, this, [this] { Guarded([this] { newPresentation(); }); });
    resize(ui::twips(8400), ui::twips(6400));
}

void frmCat_ArticulosGridTrasladoConsulta::onActivate()
{
    // A presentation saved meanwhile is listed at once.
    Guarded([this] { LoadPresentaciones(); });
}

void frmCat_ArticulosGridTrasladoConsulta::GetArticulosTR()
{
    // The search text is quoted by sqlText. Both lists are cleared first, so a search with no
    // matches leaves no presentations of an earlier item.
    const db::Recordset answer =
        RunSql(QStringLiteral("Exec vekGetArticulos @OPCION = 'X', @IDFAMILIACON = '', @CONSULTA=") +
               db::sqlText(m_consulta->text()));
    m_lvArticulos->clear();
    m_lvPresentaciones->clear();
    m_lvArticulos->addItemsSelectingFirst(
        ColumnTexts(answer, {QStringLiteral("IdArticulo"), QStringLiteral("Descripcion")}));
    // Loads the presentations of the item just selected first. With no items, it returns at once
    // and both lists stay empty.
    LoadPresentaciones();
}

void frmCat_ArticulosGridTrasladoConsulta::LoadPresentaciones()
{
    const int row = m_lvArticulos->selectedRow();
    // With no item selected, the presentation list is left as it is, not cleared.
    if (m_lvArticulos->count() == 0 || row < 0)
        return;
    const db::Recordset answer = RunSql(QStringLiteral("EXEC vekGetListasPrecios @OPCION = 'M', @IDARTICULO=") +
                                        db::sqlText(m_lvArticulos->text(row)));
    m_lvPresentaciones->clear();
    m_lvPresentaciones->addItemsSelectingFirst(ColumnTexts(
        answer, {QStringLiteral("IDPRESENTACION"), QStringLiteral("DESCRIPCION"), QStringLiteral("PROVEEDOR")}));
}

bool frmCat_ArticulosGridTrasladoConsulta::eventFilter(QObject *watched, QEvent *event)
{
    const auto type = event->type();
    if (watched == m_lvArticulos->viewport() && type == QEvent::MouseButtonPress)
        m_clickRead = false;
    // Clicking into the search box reloads the presentations of the item still selected.
    if (watched == m_consulta && type == QEvent::MouseButtonPress)
        Guarded([this] { LoadPresentaciones(); });
    // Only key presses are handled below; every other event goes to the base form.
    if (type != QEvent::KeyPress)
        return ui::Form::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (watched == m_consulta) {
        if (enter) {
            Guarded([this] { GetArticulosTR(); });
            // Returning true consumes the key, so the box does not also act on it.
            return true;
        }
        if (key == Qt::Key_Down) {
            m_lvArticulos->setFocus();
            return true;
        }
    } else if (watched == m_lvArticulos) {
        if (key == Qt::Key_Escape) {
            m_consulta->setFocus();
            return true;
        }
        if (enter) {
            m_lvPresentaciones->setFocus();
            return true;
        }
    } else if (watched == m_lvPresentaciones) {
        if (key == Qt::Key_Escape) {
            m_lvArticulos->setFocus();
            return true;
        }
        if (enter) {
            // Enter on an empty presentation list is consumed but does nothing.
            if (m_lvPresentaciones->count() > 0)
                Guarded([this] { choose(); });
            return true;
        }
    }
    return ui::Form::eventFilter(watched, event);
}

void frmCat_ArticulosGridTrasladoConsulta::choose()
{
    const int row = m_lvPresentaciones->selectedRow();
    // Without a selected presentation, the window stays open.
    if (row < 0)
        return;
    if (auto *transfer = ui::FormRegistry::find<frmCat_ArticulosGridTraslado>()) {
        // The id text is parsed as a number and written back with sqlNum. If the transfer window
        // is not open, nothing is written, yet this window still closes.
        SetControlTag(transfer->IdPresentacionDestino(), db::sqlNum(ParseAmount(m_lvPresentaciones->text(row))));
        transfer->GetDestino();
    }
    unload();
}

void frmCat_ArticulosGridTrasladoConsulta::newItem()
{
    // The caller is recorded before the item window shows, and this window stays disabled until
    // that window gives the focus back.
    gHand.gArticuloDataCaller = this;
    setEnabled(false);
    gHand.gNewRecord = true;
    Window(kItemWindowArticulosGridTrasladoConsulta).showForm();
}

void frmCat_ArticulosGridTrasladoConsulta::newPresentation()
{
    const int row = m_lvArticulos->selectedRow();
    // A new presentation needs an item: its code and description are copied into the presentation
    // window's source labels.
    if (m_lvArticulos->count() == 0 || row < 0) {
        ShowError(QStringLiteral("Debe seleccionar un articulo"));
        return;
    }
    gHand.gPresentacionDataCaller = this;
    gHand.gNewRecord = true;
    ui::Form &presentation = Window(kPresentationWindowArticulosGridTrasladoConsulta);
    WindowControl<QLabel>(presentation, QStringLiteral("IDARTICULOSRC")).setText(m_lvArticulos->text(row));
    WindowControl<QLabel>(presentation, QStringLiteral("DescripcionSrc")).setText(m_lvArticulos->subItem(row, 1));
    // The question is asked before the window shows. Its answer is only used once the window has
    // been shown and activated.
    const bool prefill = ui::AskYesNo(
        QStringLiteral("Desea utilizar la informacion de la presentacion actual para pre-llenar la nueva?"),
        QStringLiteral("?"));
    setEnabled(false);
    presentation.showForm();
    if (!prefill)
        return;
    // The window prepares itself for a new presentation when it first becomes
    // active: that comes first, so the values written here stay.
    ui::activate(&presentation);
    PrefillPresentacion(presentation);
}

void frmCat_ArticulosGridTrasladoConsulta::PrefillPresentacion(ui::Form &presentation)
{
    // The origin presentation is read from the transfer window's IdPresentacionOrigen Tag. If that
    // window is closed or the read returns no row, the new presentation keeps the values it
    // prepared for itself.
    auto *transfer = ui::FormRegistry::find<frmCat_ArticulosGridTraslado>();
    if (!transfer)
        return;
    const db::Recordset answer = RunSql(QStringLiteral("EXEC vekGetArticulos @OPCION='J', @IDPRESENTACION=") +
                                        consultas::bareInteger(ControlTag(transfer->IdPresentacionOrigen())));
    if (answer.eof())
        return;
    // Writes every table entry into its control, one field each.
    for (const Prefill &p : kPrefill)
        writeInto(presentation, p, answer[QLatin1String(p.column)]);
}

void frmCat_ArticulosGridTrasladoConsulta::onUnload()
{
    // Gives the transfer window back however this one closes: after a choice, or when closed
    // without one.
    if (auto *transfer = ui::FormRegistry::find<frmCat_ArticulosGridTraslado>()) {
        transfer->setEnabled(true);
        ui::activate(transfer);
    }
}

} // namespace qinv
