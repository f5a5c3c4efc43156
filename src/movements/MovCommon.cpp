/*
 * Shared helpers of the movement windows: they read a server refusal from a writing statement's
 * answer and show it, hand control back to a waiting window, and open a grid as a workbook in a
 * temporary folder. Two scope guards set the wait cursor and disable a window until they are
 * destroyed.
 */
#include "movements/MovCommon.h"

#include <QDir>
#include <QGuiApplication>

#include "platform/db/Recordset.h"
#include "platform/sheet/Workbook.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "shell/Windows.h"

namespace qinv {

std::optional<QString> AnswerRefusal(const db::Recordset &answer)
{
    if (answer.recordCount() == 0)
        return std::nullopt;
    // Error is checked before ERRNUM, so an answer carrying both reports the Error text; a blank
    // or "0" Error falls through to the ERRNUM check.
    if (answer.hasColumn(QStringLiteral("Error"))) {
        const QString error = answer[QStringLiteral("Error")].textOr(QString()).trimmed();
        if (!error.isEmpty() && error != QLatin1String("0"))
            return error;
    }
    if (answer.hasColumn(QStringLiteral("ERRNUM")) && answer[QStringLiteral("ERRNUM")].intOr(0) != 0) {
        const QString text = answer.hasColumn(QStringLiteral("ERRDESC"))
                                 ? answer[QStringLiteral("ERRDESC")].textOr(QString())
                                 : QString();
        // Without a description the number itself is the refusal, so ERRNUM 547 with an empty
        // ERRDESC gives "547".
        return text.isEmpty() ? answer[QStringLiteral("ERRNUM")].toText() : text;
    }
    return std::nullopt;
}

void ShowRefusal(const QString &text)
{
    ui::MsgBox(text, ui::Buttons::Ok, QStringLiteral("ERROR"), ui::Icon::Information);
}

void GiveBackTo(const QString &windowName)
{
    if (ui::Form *window = FindOpenWindow(windowName)) {
        window->setEnabled(true);
        ui::activate(window);
    }
}

void ShowGridWorkbook(const ui::Grid &grid, int fromCol, const QString &fileName)
{
    // A folder of its own under the temporary one, so the user sees the name given.
    const QString path = sheet::Workbook().saveToTemp(fileName);
    grid.saveWorkbook(path, fromCol);
    if (!ui::dialogs().openWithApplication(path))
        throw sheet::SheetError(QStringLiteral("No se pudo abrir el libro %1 con la hoja de cálculo del equipo")
                                    .arg(QDir::toNativeSeparators(path)));
}

WaitCursor::WaitCursor()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor()
{
    QGuiApplication::restoreOverrideCursor();
}

BusyWindow::BusyWindow(QWidget *window) : m_window(window)
{
    m_window->setEnabled(false);
}

BusyWindow::~BusyWindow()
{
    // QPointer reads null when the window was destroyed during the step, so a closed window is not
    // touched; m_wait is destroyed after this body and restores the cursor.
    if (m_window)
        m_window->setEnabled(true);
}

} // namespace qinv
