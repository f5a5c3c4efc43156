/*
 * Lists the item uses that match a search text, and opens the windows that edit one use or relate
 * items to it. The edit window takes the use id as its Tag and chooses between create and change
 * by the shared flag gHand.gNewRecord, which nuevo and modificar set before opening it. A
 * successful save reloads the list and closes the edit window. The list is disabled while a new
 * use or the relation window is open, and each of those windows enables and activates it again in
 * onUnload.
 */
#include "items/frmCat_ArticulosUsos.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "items/ItemForms.h"
#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/ui/Dialogs.h"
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

// These strings name the windows here and also find them through Window, IsWindowRegistered and
// FindOpenWindow.
const QString kEditWindow = QStringLiteral("frmCat_ArticulosUsosData");
const QString kRelWindow = QStringLiteral("frmCat_ArticulosUsosRel");
const QString kList = QStringLiteral("frmCat_ArticulosUsos");

// A modal box with only an OK button and the critical icon, used for every error this edit window
// raises.
void critical(const QString &text)
{
    ui::MsgBox(text, ui::Buttons::Ok, QStringLiteral("Error"), ui::Icon::Critical);
}

} // namespace

frmCat_ArticulosUsos::frmCat_ArticulosUsos()
{
    setObjectName(kList);
    setCaption(QStringLiteral("Usos de Productos"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(CatalogTitle(QStringLiteral("Usos de Productos")));
    m_consulta = ui::addNamed<QLineEdit>(layout, "Consulta");
    m_consulta->setMaxLength(50);
    m_consulta->installEventFilter(this);
    m_lvData = ui::addNamed<ui::ListView>(layout, "lvData");
    // The Id column has width 0. It is still read by text(row) as the key passed on as Tag to the
    // edit and relation windows.
    m_lvData->addColumn(QStringLiteral("Id"), 0);
    m_lvData->addColumn(QStringLiteral("Usos"), 7000);
    // Activating a row does the same as Modificar.
    connect(m_lvData, &ui::ListView::itemActivated, this, [this](int) { modificar(); });

    QHBoxLayout *buttons = ui::addButtonBar(layout, "Frame1");
    auto *nuevoButton = ui::addNamed<QPushButton>(buttons, "cNuevo", QStringLiteral("Nuevo"));
    auto *modificarButton = ui::addNamed<QPushButton>(buttons, "cModificar", QStringLiteral("Modificar"));
    auto *relButton = ui::addNamed<QPushButton>(buttons, "cRelaciones", QStringLiteral("Articulos"));
    // No use is ever deleted: the button is there and does nothing.
    ui::addNamed<QPushButton>(buttons, "cEliminar", QStringLiteral("Eliminar"));
    auto *salida = ui::addNamed<QPushButton>(buttons, "cSalida", QStringLiteral("Salida"));
    connect(nuevoButton, &QPushButton::clicked, this, [this] { Guarded([this] { nuevo(); }); });
    connect(modificarButton, &QPushButton::clicked, this, [this] { modificar(); });
    connect(relButton, &QPushButton::clicked, this, [this] { Guarded([this] { relaciones(); }); });
    connect(salida, &QPushButton::clicked, this, &ui::Form::unload);
    resize(ui::twips(7800), ui::twips(6000));
}

void frmCat_ArticulosUsos::onLoad()
{
    // The list is read once at load. After that only Enter in the search box or a save reads it
    // again.
    Guarded([this] { GetDataUsos(); });
}

bool frmCat_ArticulosUsos::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_consulta && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Enter reloads the list and is consumed, so the line edit never receives it.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Guarded([this] { GetDataUsos(); });
            return true;
        }
    }
    return ui::Form::eventFilter(watched, event);
}

void frmCat_ArticulosUsos::GetDataUsos()
{
    // The list is cleared before the query. If anything after this point stops the method, the
    // list is left empty rather than stale.
    m_lvData->clear();
    gDb.gSqlText =
        QStringLiteral("Exec vekGetArticulosUsos @Opcion = '01', @Consulta = ") + db::sqlText(m_consulta->text());
    const db::Recordset rs = RunSql(gDb.gSqlText);
    // Rows are read by these indexes, and a NULL field becomes empty text.
    const int iId = rs.requiredColumn(QStringLiteral("IdUsoArticulo"));
    const int iUso = rs.requiredColumn(QStringLiteral("UsoArticulo"));
    std::vector<QStringList> rows;
    rows.reserve(size_t(rs.recordCount()));
    for (const QVariantList &r : rs.rows())
        rows.push_back({db::Field(QString(), r.value(iId)).textOr(QString()),
                        db::Field(QString(), r.value(iUso)).textOr(QString())});
    // Selecting the first row lets Modificar and Articulos work without a click.
    m_lvData->addItemsSelectingFirst(rows);
}

void frmCat_ArticulosUsos::nuevo()
{
    // An edit window open for a change becomes a new-use window with its texts.
    gHand.gNewRecord = true;
    ui::Form &edit = Window(kEditWindow);
    // The list stays off until the edit window's onUnload enables it again.
    setEnabled(false);
    edit.showForm();
    ui::activate(&edit);
}

void frmCat_ArticulosUsos::modificar()
{
    const int row = m_lvData->selectedRow();
    // Nothing happens with an empty list or no selected row.
    if (m_lvData->count() == 0 || row < 0)
        return;
    Guarded([&] {
        // False tells onActivate to read the use named by the Tag set just below.
        gHand.gNewRecord = false;
        ui::Form &edit = Window(kEditWindow);
        edit.setTag(m_lvData->text(row));
        // The list stays enabled: another use may be chosen meanwhile.
        edit.showForm();
        ui::activate(&edit);
    });
}

void frmCat_ArticulosUsos::relaciones()
{
    const int row = m_lvData->selectedRow();
    // Also does nothing, without a message, when the relation window isn't registered.
    if (m_lvData->count() == 0 || row < 0 || !IsWindowRegistered(kRelWindow))
        return;
    ui::Form &rel = Window(kRelWindow);
    rel.setTag(m_lvData->text(row));
    // The caption adds column 1, the use's text, to the fixed prefix.
    rel.setCaption(QStringLiteral("Relacion de Articulos Usos --> ") + m_lvData->subItem(row, 1));
    setEnabled(false);
    rel.showForm();
}

frmCat_ArticulosUsosData::frmCat_ArticulosUsosData()
{
    setObjectName(kEditWindow);
    setCaption(QStringLiteral("Usos de Articulos"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    m_uso = ui::addNamedRow<QLineEdit>(form, QStringLiteral("Descripcion:"), "UsoArticulo");
    m_uso->setMaxLength(50);
    m_detalle = ui::addNamedRow<QPlainTextEdit>(form, QStringLiteral("Detalle:"), "Detalle");
    // Tab moves focus instead of being typed into the detail.
    m_detalle->setTabChangesFocus(true);
    layout->addLayout(form);

    auto *auditBox = new QGroupBox(QStringLiteral("Informacion de Auditoria"));
    auto *grid = new QFormLayout(auditBox);
    const char *names[4] = {"IdUsuarioCrea", "FechaCrea", "IdUsuarioModifica", "FechaModifica"};
    for (int i = 0; i < 4; ++i)
        m_audit[i] = ui::named<QLabel>(names[i]);
    // Pair 0 puts labels 0 and 1 (creator, creation time) on one row. Pair 1 puts labels 2 and 3
    // (last modifier, its time) on the next.
    for (int pair = 0; pair < 2; ++pair) {
        auto *line = new QHBoxLayout;
        line->addWidget(m_audit[2 * pair]);
        line->addWidget(m_audit[2 * pair + 1]);
        line->addStretch();
        grid->addRow(pair == 0 ? QStringLiteral("Generado Por:") : QStringLiteral("Ultima Modificación:"), line);
    }
    layout->addWidget(auditBox);

    QHBoxLayout *buttons = ui::addButtonBar(layout, "Frame1");
    auto *grabar = ui::addNamed<QPushButton>(buttons, "btActualizar", QStringLiteral("Grabar"));
    auto *salir = ui::addNamed<QPushButton>(buttons, "btRegresar", QStringLiteral("Salir"));
    connect(grabar, &QPushButton::clicked, this, [this] { Guarded([this] { save(); }); });
    connect(salir, &QPushButton::clicked, this, &ui::Form::unload);
    resize(ui::twips(7200), ui::twips(5400));
}

void frmCat_ArticulosUsosData::onActivate()
{
    // A new use skips the read. For a change, the use is read on each activation, and the window
    // closes when the read finds nothing or doesn't finish.
    if (gHand.gNewRecord)
        return;
    bool read = false;
    Guarded([&] { read = readUse(); });
    if (!read)
        unload();
}

bool frmCat_ArticulosUsosData::readUse()
{
    // The Tag is the Id text from the list, parsed as a whole number.
    gDb.gSqlText =
        QStringLiteral("Exec vekGetArticulosUsos @Opcion = '02', @IdUsoArticulo=") + db::sqlNum(WholeKey(tag()));
    const db::Recordset rs = RunSql(gDb.gSqlText);
    if (rs.recordCount() == 0) {
        // Gone since the list was read.
        ShowError(QStringLiteral("EL REGISTRO SELECCIONADO NO EXISTE"));
        return false;
    }
    m_uso->setText(rs[QStringLiteral("UsoArticulo")].textOr(QString()));
    m_detalle->setPlainText(rs[QStringLiteral("Detalle")].textOr(QString()));
    m_audit[0]->setText(rs[QStringLiteral("IdUsuarioCrea")].textOr(QString()));
    m_audit[1]->setText(FormatStamp(rs[QStringLiteral("FechaCrea")]));
    m_audit[2]->setText(rs[QStringLiteral("IdUsuarioModifica")].textOr(QString()));
    m_audit[3]->setText(FormatStamp(rs[QStringLiteral("FechaModifica")]));
    return true;
}

void frmCat_ArticulosUsosData::save()
{
    // A description of only blanks is refused. Otherwise the text is sent as typed, untrimmed.
    if (TrimBlanks(m_uso->text()).isEmpty()) {
        critical(QStringLiteral("La descripcion es obligatoria"));
        return;
    }
    // Both options share this tail. For a change, the comma after '02' joins @IdUsoArticulo to the
    // tail's leading comma, giving "@Opcion = '02',@IdUsoArticulo=…,@UsoArticulo=…".
    const QString tail = QStringLiteral(",@UsoArticulo=") + db::sqlText(m_uso->text()) + QStringLiteral(",@Detalle=") +
                         db::sqlText(m_detalle->toPlainText()) + QStringLiteral(",@IdUsuario=") +
                         db::sqlText(gLogin.gIdUsuario);
    if (gHand.gNewRecord)
        gDb.gSqlText = QStringLiteral("Exec vekSetArticulosUsos @Opcion = '01'") + tail;
    else
        gDb.gSqlText = QStringLiteral("Exec vekSetArticulosUsos @Opcion = '02',") + QStringLiteral("@IdUsoArticulo=") +
                       db::sqlNum(WholeKey(tag())) + tail;
    const db::Recordset rs = RunSql(gDb.gSqlText);
    const QString error = AnswerError(rs, QStringLiteral("vekError"));
    // A non-empty vekError is shown and the window stays open with its texts, so the user can
    // correct them and save again.
    if (!error.isEmpty()) {
        critical(error);
        return;
    }
    // The list is reloaded only if it is open and really of the list type.
    if (auto *list = dynamic_cast<frmCat_ArticulosUsos *>(FindOpenWindow(kList)))
        list->GetDataUsos();
    unload();
}

void frmCat_ArticulosUsosData::onUnload()
{
    // However the window closes, the list is enabled and activated if it is still open.
    if (ui::Form *list = FindOpenWindow(kList)) {
        list->setEnabled(true);
        ui::activate(list);
    }
}

} // namespace qinv
