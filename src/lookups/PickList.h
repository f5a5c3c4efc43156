#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

#include "platform/ui/Form.h"

class QKeyEvent;
class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace qinv {

namespace db {
class Recordset;
}
namespace ui {
class ListView;
}

// Writes a chosen value into a caller's control the way a user's typing would
// change it (its change handlers run): the text of a text box, the caption of
// a label. A control that has closed is left alone.
void setControlValue(QWidget *control, const QString &value);
// Writes the Tag of a caller's window or control; one that has closed is left alone.
void setTagOf(QWidget *target, const QString &tag);

// Enter on either keyboard, the key that searches and chooses in every lookup.
bool isEnterKey(const QKeyEvent *key);

// A window that lists records in `lvData` and hands the chosen one back to the
// window that opened it, through the hand-over values: the code into
// gPickCodeBox, the description into gPickTextBox. The caller disables itself
// before showing it; closing it by any means enables gCallerForm again and
// does nothing else to the caller.
//
// Keys: Enter or a double-click in the list returns the selected row and
// closes (nothing at all when the list is empty); Esc in the list closes
// without writing. In the search box, when there is one, Enter loads, Esc
// closes and Down (on release) moves into the list when it holds rows.
// A failed load is shown with ShowError and leaves the list as it was.
class PickList : public ui::Form {
    Q_OBJECT
public:
    // What a concrete list declares: its columns, search box and rules.
    enum class SearchCase { AsTyped, Upper };
    struct Column {
        QString title;
        QString field; // answer column shown in it
        int widthTwips = 1500;
        Qt::Alignment alignment = Qt::AlignLeft;
    };
    struct Design {
        const char *name = nullptr;
        QString caption;
        std::vector<Column> columns;
        // The search box and its name ("tConsulta", "Busqueda"); none when null.
        const char *searchBox = nullptr;
        SearchCase searchCase = SearchCase::AsTyped;
        // Down in the search box also selects the first row.
        bool downSelectsFirstRow = false;
        // Loads whenever the window becomes the program's active window
        // (the first showing too); otherwise only on Enter in the search box.
        bool loadOnActivate = true;
        // Column the list is sorted by after every load (the direction is
        // kept); -1 keeps the server's order.
        int sortAtLoad = -1;
        // Clicking a header sorts by its column (see headerSortColumn).
        bool headerSort = false;
        // Esc in the list gives the focus back to the search box instead of
        // closing the window.
        bool escInListToSearch = false;
        int widthTwips = 7200;
        int heightTwips = 5400;
    };

    ui::ListView *list() const { return m_lvData; }
    QLineEdit *searchBox() const { return m_search; }

    // Runs the statement and fills the list; false when it failed.
    bool reload();

protected:
    explicit PickList(const Design &design);

    // The statement of one load, built from the window's current state.
    virtual QString statement() = 0;
    // Runs first in every load, before the statement.
    virtual void beforeLoad() {}
    // The answer columns shown, one per list column.
    virtual QStringList answerColumns() const;
    // The rows of an answer as the list shows them; by default the texts of
    // answerColumns(), a missing column or a Null raising. Runs before the
    // list is touched, so that a failure leaves it as it was.
    virtual std::vector<QStringList> shownRows(const db::Recordset &answer) const;
    // The column a click on the header `title` sorts by, or -1 to re-apply the
    // current order. By default "CODIGO", "DESCRIPCION" and "NOMBRE" sort by
    // their own column.
    virtual int headerSortColumn(int column, const QString &title) const;
    // The rows of one load: by default the statement's answer through
    // shownRows. A list read from elsewhere than the server replaces it.
    virtual std::vector<QStringList> fetchRows();
    // Writes the chosen row into the caller's controls.
    virtual void returnRow(int row);
    // The whole return of a chosen row: by default returnRow, after which the
    // window closes. A list that can refuse a choice returns false to stay open.
    virtual bool handBack(int row);

    void onActivate() override;
    void onUnload() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // Where a window puts controls of its own above the list.
    QVBoxLayout *topLayout() const { return m_layout; }
    QString searchText() const;

private:
    void choose(int row);
    void onHeaderClicked(int column, const QString &title);
    void onListKeyDown(QKeyEvent *event);
    bool onSearchKey(QEvent *event);

    Design m_design;
    QVBoxLayout *m_layout;
    QLineEdit *m_search = nullptr;
    ui::ListView *m_lvData;
};

// The caller's side of the hand-over: gCallerForm becomes the caller's window,
// gPickCodeBox the box for the code and, when one is given, gPickTextBox the
// control for the description (otherwise it keeps what an earlier caller left).
void handOverTo(QWidget *caller, QLineEdit *codeBox, QWidget *textBox);
// What an opener of the numbered lookups (zConsultas, zConsultas2) hands
// over: the kind, the return mode and the controls that receive the choice.
// Targets left null keep what an earlier opener left in their hand-over
// value, as no hand-over value is ever reset.
struct LookupRequest {
    qint16 kind = 0;
    QString mode;
    QLineEdit *codeBox = nullptr; // gPickCodeBox
    QWidget *textBox = nullptr;   // gPickTextBox
    QLabel *label = nullptr;      // gPickLabel
    QString param1;               // the caption of the lookup's Param1
};
// gLookupKind, gLookupMode, gCallerForm (the caller's window) and the targets given.
void handOverLookup(QWidget *caller, const LookupRequest &request);
// Disables the caller's window and shows the pick list modeless; the list
// loads on this first activation when it loads on activation.
void showPickList(ui::Form &list, QWidget *caller);

// Opens a pick list for a caller in one line:
//   openPickList<frmCon_Familias>(this, m_IdFamilia, m_FAMILIANOMBRE);
// `prepare` runs on the loaded window before it is shown (the family labels
// of the subfamily list, for example).
template <class T>
T &openPickList(QWidget *caller, QLineEdit *codeBox, QWidget *textBox = nullptr,
                const std::function<void(T &)> &prepare = {})
{
    handOverTo(caller, codeBox, textBox);
    T &list = ui::form<T>();
    if (prepare)
        prepare(list);
    showPickList(list, caller);
    return list;
}

// The code boxes open their pick list from a double-click and, in most
// windows, from F1 as well. A box whose list F1 opens is one the user fills
// in, even one that takes no typed text: a window opens in it when it comes
// first (see ui::markFilledByPickList).
enum class PickKeys { DoubleClick, DoubleClickOrF1 };
void onPickRequest(QLineEdit *codeBox, PickKeys keys, std::function<void()> open);

} // namespace qinv
