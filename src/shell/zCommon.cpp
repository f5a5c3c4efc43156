/*
 * Implements the shared picture list, the shared file dialog and the hidden common window that
 * owns them. PictureList stores its items in a vector but speaks positions from 1, so each
 * accessor shifts by one and treats a position outside the list as empty or as an error.
 * CommonDialog passes its properties to ui::dialogs(), and finish turns the returned path into
 * fileName and fileTitle, or into a cancel. zCommon fills its list from DesignPictures, refuses to
 * be shown, and runs ExportarXLS from txtSQL through its grid to the clipboard and a new workbook.
 */
#include "shell/zCommon.h"

#include <climits>

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/sheet/Workbook.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Grid.h"
#include "platform/ui/OpenWorkbook.h"
#include "shell/CDlg.h"
#include "shell/Database.h"

namespace qinv {

// ---- PictureList ----------------------------------------------------------

QPixmap PictureList::picture(int index) const
{
    // With 3 pictures, positions 1 to 3 are valid: position 2 reads m_items[1], while 0 or 4 give
    // a null pixmap.
    if (index < 1 || index > count())
        return QPixmap();
    return m_items[size_t(index - 1)].picture;
}

QPixmap PictureList::picture(const QString &key) const
{
    // A missing key makes indexOf return 0, which picture(int) turns into a null pixmap.
    return picture(indexOf(key));
}

QString PictureList::key(int index) const
{
    if (index < 1 || index > count())
        return QString();
    return m_items[size_t(index - 1)].key;
}

int PictureList::indexOf(const QString &key) const
{
    // An empty key matches nothing. Pictures added without a key are therefore never found by key,
    // and any number of them pass insert's duplicate check.
    if (key.isEmpty())
        return 0;
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].key.compare(key, Qt::CaseInsensitive) == 0)
            return int(i) + 1;
    return 0;
}

void PictureList::add(const QPixmap &picture, const QString &key)
{
    insert(count() + 1, picture, key);
}

void PictureList::insert(int index, const QPixmap &picture, const QString &key)
{
    // count() + 1 is allowed so that add can append.
    if (index < 1 || index > count() + 1)
        throw std::out_of_range("picture position out of the list");
    // The duplicate check ignores case too, so "Ox" is refused when "OX" is present.
    if (indexOf(key) != 0)
        throw std::invalid_argument("picture key already in the list");
    m_items.insert(m_items.begin() + (index - 1), Item{picture, key});
}

void PictureList::remove(int index)
{
    if (index < 1 || index > count())
        throw std::out_of_range("picture position out of the list");
    m_items.erase(m_items.begin() + (index - 1));
}

// ---- CommonDialog ---------------------------------------------------------

DialogCancelled::DialogCancelled() : std::runtime_error("Se canceló la elección del archivo.") {}

bool CommonDialog::finish(const QString &chosen)
{
    if (chosen.isEmpty()) {
        // The dialogs return an empty path on cancel. Returning before the assignments keeps
        // fileName and fileTitle as they were.
        if (cancelError)
            throw DialogCancelled();
        return false;
    }
    fileName = chosen;
    // A chosen path of /tmp/a.csv gives the title a.csv.
    fileTitle = QFileInfo(chosen).fileName();
    return true;
}

bool CommonDialog::ShowSave()
{
    return finish(ui::dialogs().saveFile({dialogTitle, initDir, fileName, cdlg::qtFilter(filter)}));
}

QString AskCsvPath(const QString &proposedName)
{
    CommonDialog &cd = ui::form<zCommon>().CD();
    // Only the filter, the proposed name and cancelError are set. dialogTitle and initDir keep
    // whatever the previous user of the shared dialog left, and a cancel gives an empty string,
    // not an exception.
    cd.cancelError = false;
    cd.filter = QStringLiteral("Texto Delimitado por Coma (*.csv)|*.csv");
    cd.fileName = proposedName;
    return cd.ShowSave() ? cd.fileName : QString();
}

bool CommonDialog::ShowOpen()
{
    return finish(ui::dialogs().openFile({dialogTitle, initDir, fileName, cdlg::qtFilter(filter)}));
}

// ---- zCommon --------------------------------------------------------------

zCommon::zCommon()
{
    setObjectName(QStringLiteral("zCommon"));
    // The pictures are added keyless in their vector order, which becomes positions 1 to 26.
    for (const QPixmap &picture : DesignPictures())
        m_listaDeIconos.add(picture);

    auto *layout = new QVBoxLayout(this);
    m_image1 = ui::addNamed<QLabel>(layout, "Image1");
    m_txtSQL = ui::addNamed<QLineEdit>(layout, "txtSQL");
    // A statement is often longer than a typed line may be.
    m_txtSQL->setMaxLength(INT_MAX);
    m_vsData = ui::addNamed<ui::Grid>(layout, "vsData");
    m_vsData->setFixedRows(1);
    m_vsData->setFixedCols(1);
    m_timerVersion = ui::named<QTimer>("timerVersion", this);
    m_timerVersion->setInterval(0);
}

zCommon::~zCommon() = default;

// The argument is ignored, so any request to show the window leaves it hidden.
void zCommon::setVisible(bool)
{
    // The window only owns shared objects; it is never shown.
    QWidget::setVisible(false);
}

void zCommon::ExportarXLS()
{
    const db::Recordset answer = RunSql(m_txtSQL->text());
    m_vsData->bind(answer);

    // The fixed left column is the grid's own and is not exported.
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    // Row 0 of the grid holds the column names, so the clip spans from it to the last row, from
    // column 1 to the last column. For a grid of 4 rows and 3 columns that is clip(0, 1, 3, 2).
    clipboard->setText(m_vsData->clip(0, 1, m_vsData->rows() - 1, m_vsData->cols() - 1));

    // A new workbook each time, left unsaved in a folder of its own for the user to keep.
    sheet::TableOptions options;
    options.fitColumns = true;
    // The workbook is built from the answer itself, not from the grid, so it has no fixed column
    // to skip.
    sheet::Workbook book = sheet::Workbook::fromRows(answer.columns(), answer.rows(), options);
    ui::ShowWorkbook(book, QStringLiteral("Libro1"));
}

} // namespace qinv
