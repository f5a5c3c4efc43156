#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

namespace qinv {

namespace db {
class Recordset;
}

namespace ui {
class Grid;
}

// The refusal an answer row of a writing statement carries, if any: a text in
// its column Error (other than "0"), or an ERRNUM other than 0 with its
// ERRDESC. An answer without rows, or without those columns, refuses nothing.
std::optional<QString> AnswerRefusal(const db::Recordset &answer);

// Shows a refusal of the server: information icon, title "ERROR".
void ShowRefusal(const QString &text);

// A window that waited for its child gets the user back: the open window of
// that name is enabled and activated (its activation reads its data again).
// Nothing happens when it is not open.
void GiveBackTo(const QString &windowName);

// The grid as it shows it, from column `fromCol` with its heading row, as a
// new workbook opened in the spreadsheet application, where the user saves it
// wherever he wants. Raises sheet::SheetError when that fails.
void ShowGridWorkbook(const ui::Grid &grid, int fromCol, const QString &fileName);

// The hourglass pointer while a long step runs; the usual pointer comes back
// however the step ends.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

// A window the user cannot act in while a long step runs: disabled, with the
// hourglass; both given back however the step ends.
class BusyWindow {
public:
    explicit BusyWindow(QWidget *window);
    ~BusyWindow();
    BusyWindow(const BusyWindow &) = delete;
    BusyWindow &operator=(const BusyWindow &) = delete;

private:
    QPointer<QWidget> m_window;
    WaitCursor m_wait;
};

} // namespace qinv
