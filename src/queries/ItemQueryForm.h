#pragma once

#include "platform/ui/Form.h"

class QBoxLayout;
class QFont;
class QLabel;
class QLineEdit;

namespace qinv {

namespace ui {
class Grid;
}

// What the item query windows share: a search box over a list of found
// presentations, whose current row is the one every action works on; a
// transit figure that opens the transit orders on a double-click; and the
// "Opciones Disponibles" label that shows the key legend while the mouse is
// over it, hidden again when the mouse moves over the window's own surface.
class ItemQueryForm : public ui::Form {
    Q_OBJECT
public:
    QLineEdit *searchBox() const { return m_search; }
    ui::Grid *vsData() const { return m_vsData; }
    QLabel *lTransito() const { return m_lTransito; }
    QLabel *Label5() const { return m_label5; }
    QLabel *lDisponible() const { return m_lDisponible; }

protected:
    ItemQueryForm();

    // The controls the subclass built, handed over once: the search box and
    // the stock grid.
    void setControls(QLineEdit *search, ui::Grid *vsData);
    // The line under the lists: "TRANSITO:" with the transit figure, the
    // available figure where the window has one, and the legend's label at
    // the right. Where `captionOpensTransit`, a click on the caption acts as
    // a double-click on the figure.
    void addFigureLine(QBoxLayout *layout, const QFont &font, bool withAvailable, bool captionOpensTransit);
    // The found list, where it is a grid.
    void setItemGrid(ui::Grid *items) { m_items = items; }

    // The current data row of the found grid, or -1.
    int selectedRow() const;
    // A cell of that row.
    QString itemCell(int col) const;

    // Keys of the search box; true when the window took the key.
    virtual bool onSearchKey(QKeyEvent *event) = 0;
    virtual void showTransit() = 0;

    bool eventFilter(QObject *watched, QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QLineEdit *m_search = nullptr;
    ui::Grid *m_items = nullptr;
    ui::Grid *m_vsData = nullptr;
    QLabel *m_lTransito = nullptr;
    QLabel *m_label5 = nullptr;
    QLabel *m_label8 = nullptr;
    QLabel *m_lDisponible = nullptr;
    bool m_captionOpensTransit = false;
};

} // namespace qinv
