#pragma once

#include <QString>
#include <QStringList>
#include <QStyle>

#include <functional>
#include <vector>

#include "platform/ui/Form.h"
#include "platform/ui/Toolbar.h"

class QBoxLayout;
class QToolBar;
class QVBoxLayout;

namespace qinv {

namespace ui {
class Grid;
}

using CatalogToolButton = ui::ToolButton;
using ui::AddToolbar;
using ui::AddToolButtons;

// A catalog kept in a grid under a toolbar (brand names, warehouses and their
// locations and users): the toolbar `Toolbar1` with one action per button,
// named by the button's key, and the grid `vsData` with its heading row 0 and
// a narrow fixed column 0, the records from row 1. A button without an action
// closes the window.
class GridCatalog : public ui::Form {
    Q_OBJECT
public:
    using Button = CatalogToolButton;

    ui::Grid *vsData() const { return m_vsData; }
    QToolBar *Toolbar1() const { return m_toolbar; }

    // The grid's current row when it is a record row; -1 for the heading row,
    // an empty grid or no current row.
    int currentDataRow() const;

protected:
    // `headings` name columns 1 on; column widths in twips, the fixed one first.
    GridCatalog(const char *name, const QString &caption, const QStringList &headings, const std::vector<int> &widths);

    // The buttons, in the order shown; called once by the window's constructor.
    void addButtons(const std::vector<Button> &buttons);
    // Where a window puts controls between the toolbar and the grid.
    QVBoxLayout *headerLayout() const { return m_header; }
    // Replaces the records by `rows` (cells from column 1); with `fit`, the
    // columns from 1 on take the widths of their contents.
    void showRows(const std::vector<QStringList> &rows, bool fit);

private:
    QToolBar *m_toolbar;
    QVBoxLayout *m_header;
    ui::Grid *m_vsData;
};

} // namespace qinv
