/*
 * Runs the window of one movement document. The constructor builds the header labels, the line
 * list, a hidden grid with the lines' raw template values, the clickable legends and the buttons.
 * Each activation reads the lines again, and reads the header first while gHand.gNewRecord is set.
 * Keys reach runKey through onKeyPreview, and legends call runKey directly. Line edits check
 * isPending before acting. Posting goes through MovementPosting, and only after a successful post
 * is the document marked as posted, locally.
 */
#include "movements/frmMov_Data.h"

#include <array>
#include <functional>

#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "lookups/ItemSearch.h"
#include "lookups/frmMov_ArticulosCon.h"
#include "lookups/zConsultas.h"
#include "movements/MovCommon.h"
#include "movements/MovPosting.h"
#include "movements/MovReports.h"
#include "movements/MovTemplate.h"
#include "movements/frmMov_ArtCon.h"
#include "movements/frmMov_ArtData.h"
#include "platform/db/Sql.h"
#include "platform/format/VbFormat.h"
#include "platform/sheet/Workbook.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Grid.h"
#include "platform/ui/ListView.h"
#include "platform/ui/OpenWorkbook.h"
#include "platform/ui/Twips.h"
#include "shell/Database.h"
#include "shell/Funciones.h"
#include "shell/RefusedRows.h"
#include "shell/Session.h"
#include "shell/SystemData.h"
#include "shell/Windows.h"
#include "shell/zCommon.h"

namespace qinv {

namespace {

// Format for the CANTIDAD column: LoadLineas applies it to the raw quantity value instead of using
// the text ColumnTexts gives.
const QString kQuantityFormat = QStringLiteral("##,##0.0000");

// The legends under the list: each is drawn from here and, when clicked,
// acts as its key (0: the legend only informs).
struct Legend {
    const char *text;
    int key;
};
// Order matters: entry i becomes the label named KeyMenu<i>, placed at row 1 + i % 4 and column i
// / 4 of the legend box. The first four fill the left column and the last four the right; entry 5,
// the F12 one, lands in row 2, column 1.
constexpr std::array<Legend, 8> kLegends = {{
    {" [Ins] o [Insert]  Agregar un artículo", Qt::Key_Insert},
    {" [Del] o [Supr]  Eliminar artículo", Qt::Key_Delete},
    {" [Enter]  Modificar cantidad", Qt::Key_Return},
    {" [Esc] o [Escape]  Salir", 0},
    {" [F10] Imprimir", Qt::Key_F10},
    {" [F12] Actualizar Inventario", Qt::Key_F12},
    {" [F9] Cargar Plantilla", Qt::Key_F9},
    {" [F8] Descargar Plantilla", Qt::Key_F8},
}};

// Index of the posting legend, which setConsultOnly hides by its object name; the assertion stops
// the build if a reorder of kLegends moves F12 away from this slot.
constexpr int kPostingLegend = 5;
static_assert(kLegends[kPostingLegend].key == Qt::Key_F12);

// A legend acting as a button: the callback runs only on a left-button release inside the label,
// so pressing and then dragging off it cancels the click.
class LegendLabel final : public QLabel {
public:
    LegendLabel(const QString &text, std::function<void()> clicked) : QLabel(text), m_clicked(std::move(clicked))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_clicked();
    }

private:
    std::function<void()> m_clicked;
};

// The template grid: its headings and the answer columns behind them.
const std::vector<GridColumn> &templateColumns()
{
    // Built once and shared by SetupGrid in the constructor and FillGrid in LoadLineas, so the
    // grid is filled in the same column order it was set up with.
    static const std::vector<GridColumn> columns = {
        {.heading = QStringLiteral("IdPresentacion"), .field = QStringLiteral("IdPresentacion")},
        {.heading = QStringLiteral("IdLote"), .field = QStringLiteral("IdLote")},
        {.heading = QStringLiteral("IdDua"), .field = QStringLiteral("IdDua")},
        {.heading = QStringLiteral("Linea Dua"), .field = QStringLiteral("LineaDua")},
        {.heading = QStringLiteral("Cantidad"), .field = QStringLiteral("Cantidad")},
    };
    return columns;
}

// Labels that show document values are bold and selectable with the mouse, so their text can be
// copied.
QLabel *valueLabel(const char *name)
{
    auto *label = ui::named<QLabel>(name);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

// Both the main Return key and the keypad Enter count, so onKeyPreview folds them into Key_Return
// and runKey needs one case.
bool isEnter(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

} // namespace

frmMov_Data::frmMov_Data()
{
    setObjectName(QStringLiteral("frmMov_Data"));
    setCaption(QStringLiteral("Movimientos de Inventario"));
    setKeyPreview(true);

    auto *layout = new QVBoxLayout(this);
    auto *header = new QGridLayout;
    header->setHorizontalSpacing(8);
    m_IDMovimiento = valueLabel("IDMovimiento");
    m_Descripcion = valueLabel("Descripcion");
    m_Numero = valueLabel("Numero");
    m_IdBodega = valueLabel("IdBodega");
    m_Nombre = valueLabel("Nombre");
    m_Fecha_Documento = valueLabel("Fecha_Documento");
    m_Usuario = valueLabel("Usuario");
    m_Notas = valueLabel("Notas");
    m_Notas->setWordWrap(true);
    auto *tipo = new QHBoxLayout;
    tipo->setSpacing(12);
    tipo->addWidget(m_IDMovimiento);
    tipo->addWidget(m_Descripcion, 1);
    auto *bodega = new QHBoxLayout;
    bodega->setSpacing(12);
    bodega->addWidget(m_IdBodega);
    bodega->addWidget(m_Nombre, 1);
    header->addWidget(new QLabel(QStringLiteral("TRANSACCION:")), 0, 0);
    header->addLayout(tipo, 0, 1);
    header->addWidget(new QLabel(QStringLiteral("NUMERO:")), 0, 2);
    header->addWidget(m_Numero, 0, 3);
    header->addWidget(new QLabel(QStringLiteral("BODEGA:")), 1, 0);
    header->addLayout(bodega, 1, 1);
    header->addWidget(new QLabel(QStringLiteral("FECHA:")), 1, 2);
    header->addWidget(m_Fecha_Documento, 1, 3);
    header->addWidget(new QLabel(QStringLiteral("USUARIO:")), 2, 0);
    header->addWidget(m_Usuario, 2, 1);
    header->addWidget(new QLabel(QStringLiteral("NOTAS:")), 3, 0, Qt::AlignTop);
    header->addWidget(m_Notas, 3, 1, 1, 3);
    header->setColumnStretch(1, 1);
    layout->addLayout(header);

    // Column 0 holds the hidden line id (IDTABLA); columns 1 to 5 are the ones changeQuantity
    // hands to the quantity window.
    m_lvData = ui::addNamed<ui::ListView>(layout, "lvData");
    m_lvData->addColumn(QStringLiteral("IDTABLA"), 0);
    m_lvData->addColumn(QStringLiteral("CODIGO"), 1000);
    m_lvData->addColumn(QStringLiteral("ARTICULO"), 3000);
    m_lvData->addColumn(QStringLiteral("PRESENTACION"), 2000);
    m_lvData->addColumn(QStringLiteral("LOTE"), 1600);
    m_lvData->addColumn(QStringLiteral("CANTIDAD"), 1200, Qt::AlignRight);
    m_lvData->addColumn(QStringLiteral("Dua"), 1440);
    m_lvData->addColumn(QStringLiteral("Linea Dua"), 1440);
    m_lvData->setColumnHidden(0, true);
    layout->setStretchFactor(m_lvData, 1);

    // The grid is parented to the window but kept out of the layout and hidden: it only carries
    // the values ExportPlantilla writes out.
    m_vsData = ui::named<ui::Grid>("vsData", this);
    SetupGrid(m_vsData, templateColumns());
    m_vsData->setColWidthTwips(0, 105);
    m_vsData->hide();

    auto *legends = ui::addNamed<QFrame>(layout, "Picture2");
    legends->setFrameShape(QFrame::StyledPanel);
    auto *legendGrid = new QGridLayout(legends);
    auto *title = new QLabel(QStringLiteral("INSTRUCCIONES: \"[ ]\" SIGNIFICA UNA TECLA DE SU TECLADO"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    legendGrid->addWidget(title, 0, 0, 1, 2);
    for (size_t i = 0; i < kLegends.size(); ++i) {
        const int key = kLegends[i].key;
        // The key is captured by value; the Esc legend (key 0) does nothing when clicked. Passing
        // onList as true lets the Del, Enter and F8 legends act on the selected line even when
        // focus is not on the list.
        auto *legend = new LegendLabel(QString::fromUtf8(kLegends[i].text), [this, key] {
            if (key != 0)
                runKey(key, true);
        });
        legend->setObjectName(QStringLiteral("KeyMenu%1").arg(i));
        legendGrid->addWidget(legend, 1 + int(i) % 4, int(i) / 4);
    }

    QHBoxLayout *buttons = ui::addButtonBar(layout, "Picture1");
    m_cActualizar = ui::addNamed<QPushButton>(buttons, "cActualizar", QStringLiteral("Actualizar"));
    m_cImprimir = ui::addNamed<QPushButton>(buttons, "cImprimir", QStringLiteral("Imprimir"));
    m_cSalida = ui::addNamed<QPushButton>(buttons, "cSalida", QStringLiteral("Salida"));
    // No button is a default, and each takes focus only by Tab, so a click leaves focus where it
    // was and Enter on the list keeps changing quantities instead of pressing a button.
    for (QPushButton *b : {m_cActualizar, m_cImprimir, m_cSalida}) {
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::TabFocus);
    }
    resize(ui::twips(12000), ui::twips(7800));

    connect(m_cActualizar, &QPushButton::clicked, this, &frmMov_Data::postDocument);
    connect(m_cImprimir, &QPushButton::clicked, this, &frmMov_Data::PreviewDocumento);
    connect(m_cSalida, &QPushButton::clicked, this, &ui::Form::unload);
}

// Writes only the document key; the rest of the header is read by loadHeader at the next
// activation while gNewRecord is set.
void frmMov_Data::setDocument(const QString &idMovimiento, const QString &descripcion, const QString &idBodega,
                              const QString &numero)
{
    m_IDMovimiento->setText(idMovimiento);
    m_Descripcion->setText(descripcion);
    m_IdBodega->setText(idBodega);
    m_Numero->setText(numero);
}

// Hides both ways of posting, the button and the F12 legend found by its KeyMenu name;
// postDocument also refuses on its own.
void frmMov_Data::setConsultOnly(bool on)
{
    m_consultOnly = on;
    m_cActualizar->setHidden(on);
    // Consulting posts nothing: its key is not offered either.
    findChild<QLabel *>(QStringLiteral("KeyMenu%1").arg(kPostingLegend))->setHidden(on);
}

QString frmMov_Data::idMovimiento() const
{
    return m_IDMovimiento->text();
}

QString frmMov_Data::descripcion() const
{
    return m_Descripcion->text();
}

QString frmMov_Data::idBodega() const
{
    return m_IdBodega->text();
}

QString frmMov_Data::numero() const
{
    return m_Numero->text();
}

// Only an exact "P" counts, so before the header is read (empty state) or after a local post ("O")
// no line can be changed.
bool frmMov_Data::isPending() const
{
    return !m_consultOnly && m_estado == QLatin1String("P");
}

// Returns an empty string when no row is selected, which deleteLine treats as nothing to delete.
QString frmMov_Data::selectedLineId() const
{
    const int row = m_lvData->selectedRow();
    return row < 0 ? QString() : m_lvData->text(row);
}

void frmMov_Data::onActivate()
{
    gHand.gItemPickContext = 1;
    // The flag is cleared only after a header was found, so a failed read is tried again at the
    // next activation. A throwing read leaves the lines unread; a missing document is reported and
    // the window closed.
    if (gHand.gNewRecord) {
        bool found = true;
        if (!Guarded([&] { found = loadHeader(); }))
            return;
        if (!found) {
            ShowError(QStringLiteral("EL REGISTRO SELECCIONADO NO EXISTE"));
            unload();
            return;
        }
        gHand.gNewRecord = false;
    }
    Guarded([this] { LoadLineas(); });
}

bool frmMov_Data::loadHeader()
{
    const QString sql = QStringLiteral("Exec vekGetMovInv @OPCION = 'E', @IDMOVIMIENTO=") +
                        db::sqlText(idMovimiento()) + QStringLiteral(", @NUMERO=") + consultas::bareInteger(numero()) +
                        QStringLiteral(", @IDBODEGA=") + db::sqlText(idBodega());
    const db::Recordset answer = RunSql(sql);
    if (answer.recordCount() == 0)
        return false;
    // All values are read before any label changes, so a read that throws leaves the shown header
    // as it was; a null NOTAS becomes empty.
    const QString fecha =
        format::VbFormat(answer[QStringLiteral("FECHA_DOCUMENTO")].toDateTime(), QStringLiteral("dd-MMM-yyyy"));
    const QString nombre = answer[QStringLiteral("NOMBRE")].toText();
    const QString usuario = answer[QStringLiteral("USUARIO")].toText();
    const QString estado = answer[QStringLiteral("ESTADO")].toText();
    const QString notas = answer[QStringLiteral("NOTAS")].textOr(QString());
    m_Fecha_Documento->setText(fecha);
    m_Nombre->setText(nombre);
    m_Usuario->setText(usuario);
    m_Notas->setText(notas);
    m_estado = estado;
    return true;
}

void frmMov_Data::LoadLineas()
{
    gDb.gSqlText = QStringLiteral("Exec vekGetMovInv @OPCION='P', @IDMOVIMIENTO=") +
                   consultas::bareInteger(idMovimiento()) + QStringLiteral(", @NUMERO=") +
                   consultas::bareInteger(numero()) + QStringLiteral(",@IDBODEGA=") + db::sqlText(idBodega());
    const db::Recordset answer = RunSql(gDb.gSqlText);
    // The whole answer is read before either list changes, so a bad answer
    // leaves both as they were.
    const int id = answer.requiredColumn(QStringLiteral("IDTABLA"));
    const int cantidad = answer.requiredColumn(QStringLiteral("CANTIDAD"));
    const std::vector<QStringList> texts =
        ColumnTexts(answer, {QStringLiteral("IDTABLA"), QStringLiteral("IDARTICULO"), QStringLiteral("DESCRIPCIONPROD"),
                             QStringLiteral("DESCRIPCIONPRE"), QStringLiteral("NUMERO_LOTE"),
                             QStringLiteral("CANTIDAD"), QStringLiteral("IdDua"), QStringLiteral("LineaDua")});
    std::vector<QStringList> rows;
    QStringList keys;
    rows.reserve(texts.size());
    keys.reserve(qsizetype(texts.size()));
    // For each row, column 0 is rebuilt from the raw IDTABLA value and column 5 is formatted with
    // kQuantityFormat; keys collects the same ids in row order and is passed alongside the rows.
    for (size_t r = 0; r < texts.size(); ++r) {
        const QVariantList &values = answer.rows()[r];
        const db::Field line(QStringLiteral("IDTABLA"), values.value(id));
        QStringList row = texts[r];
        row[0] = line.toText();
        row[5] = format::VbFormat(values.value(cantidad), kQuantityFormat);
        keys << row[0];
        rows.push_back(std::move(row));
    }
    // The list is cleared and refilled with the first line selected, and the template grid is
    // filled from the same answer, so both show the same lines.
    m_lvData->clear();
    m_lvData->addItemsSelectingFirst(rows, keys);
    FillGrid(m_vsData, templateColumns(), answer);
}

bool frmMov_Data::onKeyPreview(QKeyEvent *event)
{
    // Only presses are handled; releases and other events go on unchanged. Esc closes the window
    // wherever the focus is.
    if (event->type() != QEvent::KeyPress)
        return false;
    if (event->key() == Qt::Key_Escape) {
        unload();
        return true;
    }
    QWidget *focus = focusWidget();
    // onList is true when the list itself or a widget inside it has focus; runKey needs it for
    // Del, Enter and F8.
    const bool onList = focus && (focus == m_lvData || m_lvData->isAncestorOf(focus));
    // A Delete held down deletes one line: the lines read again make another
    // one current, which its repeats would delete without a word.
    if (event->key() == Qt::Key_Delete && event->isAutoRepeat())
        return onList;
    const int key = isEnter(event) ? int(Qt::Key_Return) : event->key();
    return runKey(key, onList);
}

// Returns true when the key was used. Del, Enter and F8 return false away from the list, so the
// focused widget still gets them; any key not listed returns false too.
bool frmMov_Data::runKey(int key, bool onList)
{
    switch (key) {
    case Qt::Key_Insert:
        addLines();
        return true;
    case Qt::Key_F9:
        ImportPlantilla();
        return true;
    case Qt::Key_F10:
        PreviewDocumento();
        return true;
    case Qt::Key_F12:
        postDocument();
        return true;
    case Qt::Key_Delete:
        if (!onList)
            return false;
        deleteLine();
        return true;
    case Qt::Key_Return:
        if (!onList)
            return false;
        changeQuantity();
        return true;
    case Qt::Key_F8:
        if (!onList)
            return false;
        ExportPlantilla();
        return true;
    default:
        return false;
    }
}

void frmMov_Data::addLines()
{
    if (!isPending())
        return;
    Guarded([this] {
        // With the EAN parameter set to "S" the lines are added through frmMov_ArticulosCon;
        // otherwise this window sets gNewRecord, disables itself and opens frmMov_ArtCon.
        if (GetParameter(QStringLiteral("EAN")) == QLatin1String("S")) {
            frmMov_ArticulosCon::openFrom(*this, QStringLiteral("3"));
            return;
        }
        gHand.gNewRecord = true;
        setEnabled(false);
        ui::form<frmMov_ArtCon>().showForm();
    });
}

void frmMov_Data::deleteLine()
{
    // Needs a pending document, a non-empty list and a selected line; the line is deleted at once,
    // with no confirmation.
    if (!isPending() || m_lvData->count() == 0)
        return;
    const QString id = selectedLineId();
    if (id.isEmpty())
        return;
    Guarded([&] {
        // Option 'G' deletes the line by its id; a refusal in the answer is shown and the lines
        // are not read again.
        const db::Recordset answer =
            RunSql(QStringLiteral("Exec vekSetMovInv @OPCION = 'G', @IDTABLA = ") + consultas::bareInteger(id));
        if (const std::optional<QString> refusal = AnswerRefusal(answer)) {
            ShowRefusal(*refusal);
            return;
        }
        // The list and the template grid show the server, not a guess.
        LoadLineas();
    });
}

void frmMov_Data::changeQuantity()
{
    if (!isPending() || m_lvData->count() == 0)
        return;
    const int row = m_lvData->selectedRow();
    if (row < 0)
        return;
    Guarded([&] {
        auto &quantity = ui::form<frmMov_ArtData>();
        // Code, article, presentation, lot and the formatted quantity of the selected row go to
        // frmMov_ArtData. gNewRecord is cleared so the activation after it reads only the lines,
        // not the header.
        quantity.setLine(m_lvData->subItem(row, 1), m_lvData->subItem(row, 2), m_lvData->subItem(row, 3),
                         m_lvData->subItem(row, 4), m_lvData->subItem(row, 5));
        gHand.gNewRecord = false;
        setEnabled(false);
        quantity.showForm();
    });
}

void frmMov_Data::ExportPlantilla()
{
    if (!isPending())
        return;
    // The hidden grid holds the lines' raw values, as the template takes them back.
    Guarded([this] { ShowGridWorkbook(*m_vsData, 1, QStringLiteral("Plantilla")); });
}

void frmMov_Data::ImportPlantilla()
{
    if (!isPending())
        return;
    // The notice comes before the file is chosen, so it shows even when the choice is then
    // cancelled.
    ui::MsgBox(QStringLiteral("El archivo de Excel debe cumplir con la plantilla descargada.\r\n"), ui::Buttons::Ok,
               QStringLiteral("Info"), ui::Icon::Information);
    TemplateLoad load;
    bool marksSaved = false;
    // Choosing the file, opening the book, loading and saving the marks all run in the try. Any
    // exception ends in the catch, where load still holds the row reached and the counts of added
    // and refused rows.
    try {
        CommonDialog &cd = ui::form<zCommon>().CD();
        cd.cancelError = true;
        cd.filter = QStringLiteral("Excel Workbook (*.xlsx)");
        cd.ShowOpen();
        sheet::Workbook book = sheet::Workbook::open(cd.fileName);
        sheet::Sheet &sheet = book.sheet(1);
        // The busy window lives to the end of the try block, so it is gone before any closing
        // message shows, also when an exception unwinds it.
        const BusyWindow busy(this);
        LoadTemplate(sheet, {idMovimiento(), idBodega(), numero()}, load);
        // Every row was handled: a save that fails is told there, and the load ends as a saved one does.
        marksSaved = ui::SaveMarkedWorkbook(book).has_value();
    } catch (const std::exception &e) {
        TellLoadStopped(*this, e, load.row, load.added, load.refused);
        // Once a row was reached the document may hold new lines.
        if (load.row > 0)
            Guarded([this] { LoadLineas(); });
        return;
    }
    // reachedEnd only chooses which closing message shows; either way the refused rows are
    // reported, with whether their marks were saved, and the lines are read again.
    if (load.reachedEnd)
        ui::MsgBox(QStringLiteral("Carga Finalizada"), ui::Buttons::Ok, QString(), ui::Icon::Information);
    else
        ui::MsgBox(QStringLiteral("Carga finalizada"), ui::Buttons::Ok, QStringLiteral("Info"), ui::Icon::Information);
    TellRefusedRows(*this, load.refused, marksSaved);
    Guarded([this] { LoadLineas(); });
}

void frmMov_Data::PreviewDocumento()
{
    Guarded([this] { PreviewMovement({idMovimiento(), idBodega(), numero()}, m_estado, false); });
}

void frmMov_Data::PrintDocumento()
{
    Guarded([this] { PrintMovement({idMovimiento(), idBodega(), numero()}); });
}

void frmMov_Data::postDocument()
{
    // Consulting changes nothing: not even the entry costs of the review.
    if (m_consultOnly)
        return;
    Guarded([this] {
        // The checks run in order: permitted(), a non-empty list, then the review, missing costs
        // and the state. Each failure ends the action before the confirmation is asked.
        const MovementPosting posting(*this, MovementPosting::From::Lines, {idMovimiento(), idBodega(), numero()});
        if (!posting.permitted())
            return;
        if (m_lvData->count() == 0) {
            ShowRefusal(QStringLiteral("NO SE PUEDE ACTUALIZAR UN MOVIMIENTO SIN ARTICULOS"));
            return;
        }
        // The review is offered before the state is looked at, for a posted document too.
        if (posting.reviewOpened() || posting.hasItemsWithoutCost() || !isPending())
            return;
        if (!ui::AskYesNo(QStringLiteral("DESEA ACTUALIZAR EL MOVIMIENTO, NO PODRA MODIFICAR DESPUES DE ACTUALIZADO"),
                          QStringLiteral("ACTUALIZAR?")))
            return;
        if (!posting.post())
            return;
        // The state changes only locally, without reading the header again, so isPending is false
        // at once and Ins, Del, Enter, F8 and F9 stop acting.
        m_estado = QStringLiteral("O");
        if (ui::AskYesNo(QStringLiteral("Desea imprimir documentacion?"), QStringLiteral("Imprimir")))
            PrintDocumento();
    });
}

void frmMov_Data::onUnload()
{
    // Whoever opened the document, the list takes over again.
    GiveBackTo(QStringLiteral("frmMov_Con"));
}

} // namespace qinv
