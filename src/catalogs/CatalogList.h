#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

#include "platform/ui/Form.h"

class QHBoxLayout;
class QKeyEvent;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace qinv {

namespace db {
class Recordset;
}
namespace ui {
class ListView;
}

// The list window of a master catalog (a window whose name ends in "Con"):
// a title, the records in `lvData`, and the buttons "Nuevo" (`cNuevo`),
// "Modificar" (`cModificar`, also a double-click or Enter on a row),
// "Eliminar" (`cEliminar`) and "Salida" (`cSalida`).
//
// A catalog declares its columns, statements and texts in a Design and
// overrides the statements and the opening of its edit window; the base owns
// the layout, the loading, the header sorting, the search box and the delete:
//
//   - Loading runs the list statement and replaces the rows; a failed load is
//     shown and leaves the rows as they were. After every load the sort column
//     is `sortAtLoad`, the direction staying what the user left.
//   - A header in `sortColumns` sorts by its column (a second click reverses);
//     any other header sorts again by the current column and direction.
//   - Modificar, Eliminar and the row buttons act on the selected row only:
//     with an empty list, or no row chosen, they do nothing.
//   - Eliminar deletes at once, without a question, and reads the ERRNUM
//     answer: success loads the list again, a refusal shows ERRDESC.
//   - Salida closes the window; whoever opened it decides what closing does
//     to it (the main window shows itself again).
class CatalogList : public ui::Form {
    Q_OBJECT
public:
    struct Column {
        Column(QString title, QString field, int widthTwips = 1500, QString nullText = {})
            : title(std::move(title)), field(std::move(field)), widthTwips(widthTwips), nullText(std::move(nullText))
        {
        }
        QString title;
        QString field;    // the answer column shown in it
        int widthTwips;   // 0: kept but never seen
        QString nullText; // what a Null shows
    };
    struct SearchBox {
        const char *name = nullptr; // none when null
        bool upperCase = false;     // letters become capitals as typed
        // The box selects its text on focus, Down moves into a list that has
        // rows, and Esc in the list comes back to the box.
        bool listKeys = false;
    };
    struct Design {
        const char *name = nullptr;
        QString caption;
        QString title; // the title label lCatalogos shows it after a bullet
        std::vector<Column> columns;
        QString newCaption = QStringLiteral("Nuevo");
        SearchBox search;
        // Loads whenever the window becomes the program's active window (the
        // first showing too); otherwise on Enter in the search box only.
        bool loadOnActivate = true;
        int sortAtLoad = 1; // -1 keeps the server's order
        QList<int> sortColumns{0, 1};
        int widthTwips = 7800;
        int heightTwips = 5400;
    };

    ui::ListView *list() const { return m_lvData; }
    QLineEdit *searchBox() const { return m_search; }
    QString searchText() const;

    // Runs the list statement and fills the list; false when it failed.
    bool LoadList();
    // The selected row, or -1 when the list is empty or no row is chosen.
    int selectedRow() const;

protected:
    explicit CatalogList(const Design &design);

    virtual QString listStatement() = 0;
    virtual QString deleteStatement(int row) = 0;
    // The edit window for a new record, and for the record of `row`. A failure
    // (a window that is not there, a statement) is shown and abandons the step.
    virtual void openNew() = 0;
    virtual void openSelected(int row) = 0;
    // A catalog that protects some records refuses here, with its own message.
    virtual bool mayDelete(int row);
    // The answer's rows as the list shows them; by default the texts of the
    // columns' fields, a Null as an empty text. Runs before the list is
    // touched, so that a failure leaves it as it was.
    virtual std::vector<QStringList> shownRows(const db::Recordset &answer) const;

    void onActivate() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // Where a catalog puts its own labels above the list.
    QVBoxLayout *headerLayout() const { return m_header; }
    // The hand-over before the edit window is touched: gNewRecord, gCallerForm
    // (this list) and, when the catalog says so, this list disabled until the
    // edit window closes.
    void handOver(bool newRecord, bool disableList);
    // A further button, placed before "Salida", that acts on the selected row.
    QPushButton *addRowButton(const char *name, const QString &caption, std::function<void(int row)> action);

private:
    void modificar();
    void eliminar();
    void onHeaderClicked(int column);
    void onListKeyDown(QKeyEvent *event);

    Design m_design;
    QVBoxLayout *m_header;
    QHBoxLayout *m_buttons;
    QLineEdit *m_search = nullptr;
    ui::ListView *m_lvData;
};

} // namespace qinv
