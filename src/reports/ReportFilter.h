#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

#include "platform/ui/Form.h"

class QCheckBox;
class QFormLayout;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace qinv {

namespace ui {
class Grid;
}

// The shape of every report filter: boxes for the report's range and options
// above, a bar of buttons below ("Bodegas", "Imprimir", "Excel", "Salida").
//
// A filter with a key prefix owns a report key from its load to its closing:
// the warehouses (and whatever else the report selects) are kept on the server
// under it, every print and export of the window uses the same key, and
// closing drops what was kept under it. The main window, hidden while a filter
// is open, shows again when it closes.
class ReportFilter : public ui::Form {
    Q_OBJECT
public:
    // Empty for a filter without a key, or when the server's clock could not
    // be read at load.
    const QString &reportKey() const { return m_key; }

    // Costs show only when the window's box is ticked and the user holds "COS";
    // the server is asked at every print and export, silently.
    static bool costsAllowed(const QCheckBox *costBox);
    // The default dates of a period: the first of the workstation's month, and today.
    static QDate firstOfMonth();
    static QDate today();

    // Which stroke of F1 opens an item box's pick list: each window's boxes
    // have their own.
    enum class F1Key { Press, Release };

protected:
    // `keyPrefix` is the window's own fixed text ("IR7-"); empty for none.
    ReportFilter(const char *name, const QString &caption, const QString &keyPrefix = {});

    QFormLayout *fields() const { return m_fields; }
    QVBoxLayout *body() const { return m_body; }
    // A button of the bar, in the order they are added; "Salida" comes last by itself.
    QPushButton *addButton(const char *name, const QString &caption);
    // "Salida": the way out, which leaves whatever a box of the window holds.
    QPushButton *salida() const { return m_cSalida; }
    // "Bodegas": the warehouse check list edits the key's selection while this window waits.
    QPushButton *addWarehouseButton();

    // The range of item codes: cInicial and cFinal (20 characters each) under
    // their labels, each opening the item pick list, and t1 below them for the
    // description the pick list returns.
    struct ItemRange {
        QLineEdit *first;
        QLineEdit *last;
        QLineEdit *description;
    };
    ItemRange addItemRange(const QString &firstLabel, const QString &lastLabel, F1Key firstF1, F1Key lastF1);
    // A box of item codes: a double-click or F1 opens the item pick list,
    // which writes the code into `box` and the description into `description`.
    void wireItemBox(QLineEdit *box, QWidget *description, F1Key f1);
    void openItemPick(QLineEdit *box, QWidget *description);
    // Any box that opens a pick list: a double-click, or F1 on its stroke.
    void onPickKeys(QLineEdit *box, F1Key f1, const std::function<void()> &open);
    void openWarehouses();

    // The export of a filter's rows through its grid: `statement` runs on one
    // connection and fills `grid` (a heading row of column names, then the
    // rows); `adjust` then changes the rows (blanks the costs); the grid is
    // saved as a workbook under a name the user chooses, `defaultName`
    // proposed. A failing statement is shown and nothing is saved; Cancel and
    // a file that cannot be written are shown with ShowError.
    void exportGrid(ui::Grid *grid, const QString &statement, const std::function<void(ui::Grid &)> &adjust,
                    const QString &defaultName);
    // The answer of `statement` bound to `grid` (its column names over its
    // rows) and handed to the spreadsheet as a new workbook `name`: every
    // answer column, starting at A. `numberFormat`, when given, is set on every
    // answer column first, so the cells go over as they are shown. A failing
    // statement is shown and no workbook opens.
    // The grid `vsData` an answer passes through on its way to a workbook; never on screen.
    ui::Grid *addHandOverGrid(int fixedCols);
    void showInWorkbook(ui::Grid *grid, const QString &statement, const QString &name,
                        const QString &numberFormat = {});

    // The load: the window's default values, then the key, then its lists.
    virtual void loadDefaults() {}
    virtual void loadLists() {}
    // Statements that drop the window's further selections at closing, sent
    // after the warehouses' on the same connection.
    virtual QStringList closingDrops(const QString &key) const;

    void onLoad() override;
    void onUnload() override;

private:
    void dropSelections();

    QString m_keyPrefix;
    QString m_key;
    QVBoxLayout *m_body;
    QFormLayout *m_fields;
    QHBoxLayout *m_buttons;
    QPushButton *m_cSalida;
};

} // namespace qinv
