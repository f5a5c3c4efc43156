/*
 * Two windows link a local presentation to a presentation on a central server. The first window
 * searches local presentations with three filters. Enter or a double-click hands the current row's
 * values to the second window and disables the first. The second window searches the central
 * server named in the ini file. Enter on a central row saves the link with option '03', writes the
 * central id back into the first window's source row and closes. On unload the second window
 * re-enables and activates the first when the hidden label P1 shows it was opened through
 * handOver.
 */
#include "admin/frmAdm_Unificacion.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>

#include "platform/db/Sql.h"
#include "platform/format/VbFormat.h"
#include "platform/ini/Ini.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Grid.h"
#include "shell/Database.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"
#include "shell/Session.h"

namespace qinv {

namespace {

const QString hint = QStringLiteral("Ingrese un criterio de busqueda y presione Enter para cargar la información.");
// The first window uses all six answer columns; the second uses the first five, without
// IdPreMaster.
const QStringList answerColumns{QStringLiteral("IdPresentacion"), QStringLiteral("IdArticulo"),
                                QStringLiteral("Descripcion"),    QStringLiteral("Presentacion"),
                                QStringLiteral("Proveedor"),      QStringLiteral("IdPreMaster")};
// Column 6, "ID Central", is filled from IdPreMaster by a search and by setCentralId after a link
// is saved.
constexpr int colCentral = 6;

// The grid gets columns + 1 columns, with one heading each from headings[0] through
// headings[columns], so columns may be at most 6.
ui::Grid *presentationGrid(QBoxLayout *layout, int columns)
{
    auto *grid = ui::addNamed<ui::Grid>(layout, "vsData");
    const QString headings[] = {QString(),
                                QStringLiteral("IdPresentacion"),
                                QStringLiteral("Codigo"),
                                QStringLiteral("Articulo"),
                                QStringLiteral("Presentación"),
                                QStringLiteral("Proveedor"),
                                QStringLiteral("ID Central")};
    grid->setCols(columns + 1);
    for (int c = 0; c <= columns; ++c)
        grid->setText(0, c, headings[c]);
    layout->setStretchFactor(grid, 1);
    return grid;
}

// Rows of the answer into the grid, the grid emptied only once all were read.
void fillGrid(ui::Grid *grid, const db::Recordset &rs, int columns)
{
    const auto rows = ColumnTexts(rs, answerColumns.mid(0, columns));
    grid->setDataRows(rows, 1);
    grid->autoSizeCols(1);
}

// A key of the grids: ids stand there as the server gave them.
QString idOf(const QString &text)
{
    // The parsed amount is cut to a whole number, so a text that parses to 15.7 is sent as 15.
    return db::sqlNum(qint64(ParseAmount(text)));
}

bool isEnter(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

// Down in the search box moves into the grid.
class DownIntoGrid final : public QObject {
public:
    // The search box is the parent of the filter, so the filter is deleted together with the box.
    DownIntoGrid(QLineEdit *box, QWidget *grid) : QObject(box), m_grid(grid) {}
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Only a Down key press is consumed; every other event reaches the search box.
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent *>(event)->key() != Qt::Key_Down)
            return false;
        m_grid->setFocus();
        return true;
    }

private:
    QWidget *m_grid;
};

// The keys both windows share: Down from the search box into the grid, Enter
// in the grid for the window's step, Esc back to the search box with its text
// selected.
void wireSearchKeys(QLineEdit *box, ui::Grid *grid, const std::function<void()> &onEnter)
{
    box->installEventFilter(new DownIntoGrid(box, grid));
    // The box is the connection's context object, so this handler disappears together with the
    // box.
    QObject::connect(grid, &ui::Grid::keyDown, box, [box, onEnter](QKeyEvent *event) {
        if (isEnter(event)) {
            event->accept();
            onEnter();
        } else if (event->key() == Qt::Key_Escape) {
            event->accept();
            box->setFocus();
            box->selectAll();
        }
    });
}

} // namespace

frmAdm_Unificacion::frmAdm_Unificacion()
{
    setObjectName(QStringLiteral("frmAdm_Unificacion"));
    setCaption(QStringLiteral("Unificacion de Articulos"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(hint));
    auto *search = new QHBoxLayout;
    m_Buscar = ui::addNamed<QLineEdit>(search, "Buscar");
    m_chkSaldo = ui::addNamed<QCheckBox>(search, "chkSaldo", QStringLiteral("Con Saldo"));
    m_chkMovimiento = ui::addNamed<QCheckBox>(search, "chkMovimiento", QStringLiteral("Con Movimiento"));
    m_chkUnificado = ui::addNamed<QCheckBox>(search, "chkUnificado", QStringLiteral("Sin Unificar"));
    layout->addLayout(search);
    m_vsData = presentationGrid(layout, 6);
    m_lblRegistros = ui::addNamed<QLabel>(layout, "lblRegistros");
    m_lblRegistros->setAlignment(Qt::AlignRight);
    resize(900, 520);

    connect(m_Buscar, &QLineEdit::returnPressed, this, &frmAdm_Unificacion::FindPresentaciones);
    connect(m_vsData, &ui::Grid::cellDoubleClicked, this, &frmAdm_Unificacion::OpenUnificacion2);
    wireSearchKeys(m_Buscar, m_vsData, [this] { OpenUnificacion2(); });
    setFocusProxy(m_Buscar);
}

void frmAdm_Unificacion::FindPresentaciones()
{
    // The search text is wrapped in % on both ends, and each check box is sent as 1 or 0.
    const QString sql = QStringLiteral("Exec vekGetUnificaCodigos @Opcion='01', @Consulta=") +
                        db::sqlText(QLatin1Char('%') + m_Buscar->text() + QLatin1Char('%')) +
                        QStringLiteral(", @Saldo=") + db::sqlNum(m_chkSaldo->isChecked() ? 1 : 0) +
                        QStringLiteral(", @Movimiento=") + db::sqlNum(m_chkMovimiento->isChecked() ? 1 : 0) +
                        QStringLiteral(", @Unificado=") + db::sqlNum(m_chkUnificado->isChecked() ? 1 : 0);
    Guarded([&] {
        fillGrid(m_vsData, RunSql(sql), 6);
        m_lblRegistros->setText(format::VbFormat(double(m_vsData->dataRows()), QStringLiteral("##,##0")) +
                                QStringLiteral(" Registros"));
    });
}

void frmAdm_Unificacion::OpenUnificacion2()
{
    const int row = m_vsData->row();
    if (m_vsData->dataRows() == 0 || row < 1)
        return;
    // The row is remembered so that setCentralId later writes into the row the link started from.
    m_sourceRow = row;
    auto &second = ui::form<frmAdm_Unificacion2>();
    second.handOver(m_vsData->text(row, 1), m_vsData->text(row, 2), m_vsData->text(row, 3), m_vsData->text(row, 4),
                    m_vsData->text(row, 5));
    // The first window stays disabled until the second one unloads and re-enables it.
    setEnabled(false);
    second.showForm();
}

void frmAdm_Unificacion::setCentralId(const QString &id)
{
    // The bounds check covers a grid that has been reloaded with fewer rows since the row was
    // remembered.
    if (m_sourceRow >= 1 && m_sourceRow < m_vsData->rows())
        m_vsData->setText(m_sourceRow, colCentral, id);
}

frmAdm_Unificacion2::frmAdm_Unificacion2()
{
    setObjectName(QStringLiteral("frmAdm_Unificacion2"));
    setCaption(QStringLiteral("Unificacion de Codigos"));
    auto *layout = new QVBoxLayout(this);
    auto *local = new QFormLayout;
    m_IDArticulo = ui::addNamedRow<QLabel>(local, QStringLiteral("Codigo:"), "IDArticulo");
    m_Articulo = ui::addNamedRow<QLabel>(local, QStringLiteral("Artículo:"), "Articulo");
    m_Presentacion = ui::addNamedRow<QLabel>(local, QStringLiteral("Presentación:"), "Presentacion");
    m_Proveedor = ui::addNamedRow<QLabel>(local, QStringLiteral("Proveedor:"), "Proveedor");
    layout->addLayout(local);
    // The hidden labels hold state: P1 is "1" once handOver has run, and P2 keeps the local
    // presentation id.
    m_P1 = ui::named<QLabel>("P1", this);
    m_P2 = ui::named<QLabel>("P2", this);
    m_P1->hide();
    m_P2->hide();
    layout->addWidget(new QLabel(hint));
    auto *search = new QHBoxLayout;
    m_Buscar = ui::addNamed<QLineEdit>(search, "Buscar");
    auto *similar = ui::addNamed<QPushButton>(search, "cmdSimilar", QStringLiteral("Buscar Similar"));
    layout->addLayout(search);
    m_vsData = presentationGrid(layout, 5);
    resize(820, 480);

    connect(m_Buscar, &QLineEdit::returnPressed, this, [this] { FindInCentral(m_Buscar->text()); });
    // The similar search joins the article text and the presentation text with nothing between
    // them.
    connect(similar, &QPushButton::clicked, this,
            [this] { FindInCentral(m_Articulo->text() + m_Presentacion->text()); });
    wireSearchKeys(m_Buscar, m_vsData, [this] { SaveUnificacion(); });
    setFocusProxy(m_Buscar);
}

void frmAdm_Unificacion2::onLoad()
{
    // The central server is an installation setting of its own, apart from the sign-in. A file that
    // could not be read says so at the search, not that no server is set.
    const IniText ini(gConnections.gIniFile);
    // An ini read failure is kept, and the central connection is set only when a server name is
    // present.
    if (!ini.isRead())
        m_iniUnread = IniNotReadText(gConnections.gIniFile, ini.failure());
    const QString server = ini.value(QStringLiteral("UNIFICACION"), QStringLiteral("SERVIDOR"), QString()).trimmed();
    if (!server.isEmpty())
        m_centralConnection = ConnectionStringFor(server, QStringLiteral("QuorvantelaOne"));
}

void frmAdm_Unificacion2::handOver(const QString &idPresentacion, const QString &codigo, const QString &articulo,
                                   const QString &presentacion, const QString &proveedor)
{
    m_P1->setText(QStringLiteral("1"));
    m_P2->setText(idPresentacion);
    m_IDArticulo->setText(codigo);
    m_Articulo->setText(articulo);
    m_Presentacion->setText(presentacion);
    m_Proveedor->setText(proveedor);
}

void frmAdm_Unificacion2::FindInCentral(const QString &text)
{
    // An unread ini file is reported before a missing server setting, so the message names the
    // real cause.
    if (!m_iniUnread.isEmpty()) {
        ShowError(m_iniUnread);
        return;
    }
    if (m_centralConnection.isEmpty()) {
        ShowError(QStringLiteral("No se ha configurado el servidor central: qOne.ini, seccion UNIFICACION, clave "
                                 "SERVIDOR."));
        return;
    }
    const QString sql = QStringLiteral("Exec vekGetUnificaCodigos @Opcion='02', @Consulta=") +
                        db::sqlText(QLatin1Char('%') + text + QLatin1Char('%'));
    Guarded([&] {
        db::Recordset rs;
        {
            // The inner block limits the central scope to the query alone; the grid is filled
            // after the scope has ended.
            DbScope central({}, 0, m_centralConnection);
            rs = Execute(sql);
        }
        fillGrid(m_vsData, rs, 5);
    });
}

void frmAdm_Unificacion2::SaveUnificacion()
{
    const int row = m_vsData->row();
    if (m_vsData->dataRows() == 0 || row < 1)
        return;
    // Column 1 of this grid is the central IdPresentacion, which is sent as IdPreMaster.
    const QString central = m_vsData->text(row, 1);
    Guarded([&] {
        const db::Recordset rs = RunSql(QStringLiteral("Exec vekGetUnificaCodigos @Opcion='03', @IdPresentacion=") +
                                        idOf(m_P2->text()) + QStringLiteral(", @IdPreMaster=") + idOf(central) +
                                        QStringLiteral(", @IdUsuario=") + db::sqlText(gLogin.gIdUsuario));
        // When the answer carries an error, it is shown and the window stays open so the user can
        // pick another row.
        const QString error = AnswerError(rs);
        if (!error.isEmpty()) {
            ShowError(error);
            return;
        }
        // The first window is found through the registry; if it is gone, the link is saved but no
        // row is updated.
        if (auto *first = ui::FormRegistry::find<frmAdm_Unificacion>())
            first->setCentralId(central);
        close();
    });
}

void frmAdm_Unificacion2::onUnload()
{
    // Only a window opened through handOver gives control back to the first window.
    if (m_P1->text() != QLatin1String("1"))
        return;
    if (auto *first = ui::FormRegistry::find<frmAdm_Unificacion>()) {
        first->setEnabled(true);
        ui::activate(first);
    }
}

} // namespace qinv
