#pragma once

#include <QSet>
#include <QString>

#include <utility>
#include <vector>

#include "platform/ui/Form.h"

class QAction;
class QLabel;
class QToolBar;

namespace qinv::ui {
class ListView;
}

namespace qinv {

// The physical counts (menu option IM2): a list that starts empty until the
// user filters, and the hub of every count window. The toolbar filters,
// creates and annuls counts, and opens the application, the capture by hand,
// the grid, the web-count users, the counting tokens and the reports of the
// selected count. Capture, grid, tokens and application need a count in
// process (state "P"); a key whose check fails does nothing.
class frmMov_InventariosSel final : public ui::Form {
    Q_OBJECT
public:
    // Columns of lvData: the number is the row's own text.
    enum Column { ColNumero, ColFecha, ColBodega, ColEstado, ColDescripcion };

    frmMov_InventariosSel();

    // Fills the list from the statement in getSQL, the default one (counts in
    // process from the first of the month to the server's today) when empty.
    // A failure is shown and leaves the rows as they were: false.
    bool GetDataIF();
    // The list statement, as the filter window writes it.
    void setListSql(const QString &sql);
    QString listSql() const;

    // "An": asks, annuls the selected count and reads the list again.
    void AnnulConteo();
    // "Uw": the users of the web count of the selected count.
    void ShowUsuariosWeb();

    // The selected count, for the windows that read it themselves.
    bool hasRows() const;
    qint64 selectedNumero() const;
    QString selectedText(Column column) const;

    // The numbers the list shows; and whether a count of `warehouseName`
    // that was not among `before` is listed now.
    QSet<QString> shownNumbers() const;
    bool showsNewCount(const QSet<QString> &before, const QString &warehouseName) const;

private:
    enum class Needs { Nothing, Row, Pending };
    void addToolButton(const char *key, const char *caption, const char *toolTip, Needs needs,
                       void (frmMov_InventariosSel::*action)());
    bool allowed(Needs needs) const;
    void updateControls();

    void filtro();
    void nuevo();
    void actualizar();
    void conteoManual();
    void conteoGrid();
    void tokens();
    void reportes();

    QToolBar *m_toolbar;
    ui::ListView *m_lvData;
    QLabel *m_getSQL;
    std::vector<std::pair<QAction *, Needs>> m_actions;
};

} // namespace qinv
