/*
 * Joins codes of the previous system to presentations through procedure vekUniones. On load,
 * option A fills the upper list with the previous codes. The search box sends its text to option B
 * and fills the lower list with the presentations it finds. Enter on a lower row asks first and
 * then sends option C with that row's presentation and the upper list's selected code. Keys move
 * the focus between the three controls: Enter in the upper list goes to the box, Escape in the box
 * goes back to it, Down goes to the lower list, and Escape there returns to the box.
 */
#include "admin/frmAdm_Union.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "platform/db/Sql.h"
#include "platform/format/VbFormat.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/ListView.h"
#include "shell/Database.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"
#include "shell/Teclas.h"

namespace qinv {

namespace {

// Return is the main keyboard key and Enter the keypad key; either one counts.
bool isEnterUnion(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

} // namespace

frmAdm_Union::frmAdm_Union()
{
    setObjectName(QStringLiteral("frmAdm_Union"));
    setCaption(QStringLiteral("Union de Codigos Sistema Anterior"));
    auto *layout = new QVBoxLayout(this);
    m_lvAnt = ui::addNamed<ui::ListView>(layout, "lvAnt");
    m_lvAnt->addColumn(QStringLiteral("CODIGO"), 1500);
    m_lvAnt->addColumn(QStringLiteral("DESCRIPCION"), 5000);
    m_lvAnt->addColumn(QStringLiteral("CANTIDAD"), 1500, Qt::AlignRight);
    m_lvAnt->addColumn(QStringLiteral("VOLUMEN"), 1500, Qt::AlignRight);
    auto *totals = new QHBoxLayout;
    totals->addStretch(1);
    m_Total = ui::addNamed<QLabel>(totals, "Total");
    layout->addLayout(totals);
    m_CONSULTA = ui::addNamed<QLineEdit>(layout, "CONSULTA");
    m_lvNuevo = ui::addNamed<ui::ListView>(layout, "lvNuevo");
    m_lvNuevo->addColumn(QStringLiteral("IDPRESENTACIO"), 1500);
    m_lvNuevo->addColumn(QStringLiteral("CODIGO"), 1500);
    m_lvNuevo->addColumn(QStringLiteral("DESCRIPCION"), 4000);
    m_lvNuevo->addColumn(QStringLiteral("PRESENTACION"), 2500);
    m_lvNuevo->addColumn(QStringLiteral("ANTERIOR"), 1500);
    resize(820, 560);

    InstallSelectOnFocus(m_CONSULTA);
    // The filter lets eventFilter see the search box's keys before the line edit handles them.
    m_CONSULTA->installEventFilter(this);
    // Each list reports its keys through keyDown, so the upper and lower lists get separate
    // handlers.
    connect(m_lvAnt, &ui::ListView::keyDown, this, &frmAdm_Union::previousKey);
    connect(m_lvNuevo, &ui::ListView::keyDown, this, &frmAdm_Union::foundKey);
}

void frmAdm_Union::onLoad()
{
    loadPrevious();
}

bool frmAdm_Union::eventFilter(QObject *watched, QEvent *event)
{
    // Only a key event may be read as one.
    const bool keyEvent = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
    // Only the search box's key events are handled here; every other event goes to the base form's
    // filter.
    if (watched == m_CONSULTA && keyEvent) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (event->type() == QEvent::KeyPress && isEnterUnion(key)) {
            search();
            return true;
        }
        if (event->type() == QEvent::KeyPress && key->key() == Qt::Key_Escape) {
            m_lvAnt->setFocus();
            return true;
        }
        // Down is taken on its release, while Enter and Escape are taken on their press, so a Down
        // press still reaches the box.
        if (event->type() == QEvent::KeyRelease && key->key() == Qt::Key_Down) {
            m_lvNuevo->setFocus();
            return true;
        }
    }
    return ui::Form::eventFilter(watched, event);
}

void frmAdm_Union::loadPrevious()
{
    Guarded([this] {
        // Option A lists the previous codes; CANTIDAD and TOTAL are shown in the amount format.
        db::Recordset answer = RunSql(QStringLiteral("Exec vekUniones @OPCION='A'"));
        std::vector<QStringList> rows;
        for (; !answer.eof(); answer.moveNext())
            rows.push_back({ReplaceNull(answer[QStringLiteral("CODIGO")], QString()),
                            ReplaceNull(answer[QStringLiteral("DESCRIPCION")], QString()),
                            format::VbFormat(ParseAmount(answer[QStringLiteral("CANTIDAD")]), format::patterns::Amount),
                            format::VbFormat(ParseAmount(answer[QStringLiteral("TOTAL")]), format::patterns::Amount)});
        // The list is cleared only after the whole answer has been read, so a failing statement
        // leaves the old rows on screen.
        m_lvAnt->clear();
        m_lvAnt->addItems(rows);
        // Nothing is summed: the total stays at zero, as it always showed.
        m_Total->setText(format::VbFormat(0.0, format::patterns::Amount));
    });
}

void frmAdm_Union::search()
{
    Guarded([this] {
        // db::sqlText sends the typed text as a text literal, whatever it contains.
        const db::Recordset rs =
            RunSql(QStringLiteral("Exec vekUniones @OPCION='B', @CONSULTA=") + db::sqlText(m_CONSULTA->text()));
        // The five columns fill the lower list's headings in order, so IDARTICULO shows under
        // CODIGO.
        const auto rows = ColumnTexts(rs, {QStringLiteral("IDPRESENTACION"), QStringLiteral("IDARTICULO"),
                                           QStringLiteral("DESCRIPCION"), QStringLiteral("PRESENTACION"),
                                           QStringLiteral("ANTERIOR")});
        // As with the upper list, a failed search keeps the previous results.
        m_lvNuevo->clear();
        m_lvNuevo->addItems(rows);
    });
}

void frmAdm_Union::join()
{
    // selectedRow gives a negative value when no row is selected.
    const int found = m_lvNuevo->selectedRow();
    const int previous = m_lvAnt->selectedRow();
    // A pair needs both ends.
    if (m_lvNuevo->count() == 0 || found < 0 || previous < 0)
        return;
    // The pair chosen when the question is asked, whatever the lists show
    // once it is answered.
    const QString presentation = m_lvNuevo->text(found);
    const QString oldCode = m_lvAnt->text(previous);
    if (!ui::AskYesNo(QStringLiteral("DESEA UNIR CODIGOS?"), QStringLiteral("UNIR?")))
        return;
    // Guarded gives false when the statement fails; the lists, the box and the focus then stay as
    // they were.
    const bool joined = Guarded([&] {
        RunSql(QStringLiteral("Exec vekUniones @OPCION='C', @IDPRESENTACION=") +
               db::sqlNum(qint64(ParseAmount(presentation))) + QStringLiteral(",@ANTERIOR=") + db::sqlText(oldCode));
    });
    if (!joined)
        return;
    // The upper list is read again, and the search and its results are emptied for the next pair.
    loadPrevious();
    m_lvNuevo->clear();
    m_CONSULTA->clear();
    m_lvAnt->setFocus();
}

// Only Enter is accepted; the list keeps its own handling of every other key.
void frmAdm_Union::previousKey(QKeyEvent *event)
{
    if (isEnterUnion(event)) {
        event->accept();
        m_CONSULTA->setFocus();
    }
}

// Enter joins the selected pair, and Escape goes back to the search box to search again.
void frmAdm_Union::foundKey(QKeyEvent *event)
{
    if (isEnterUnion(event)) {
        event->accept();
        join();
    } else if (event->key() == Qt::Key_Escape) {
        event->accept();
        m_CONSULTA->setFocus();
    }
}

} // namespace qinv
