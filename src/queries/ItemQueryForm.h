#pragma once

#include "platform/ui/Form.h"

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
    QLineEdit *Consulta() const { return m_consulta; }
    ui::Grid *vsArticulos() const { return m_vsArticulos; }
    ui::Grid *vsData() const { return m_vsData; }
    QLabel *lTransito() const { return m_lTransito; }
    QLabel *Label5() const { return m_label5; }

protected:
    ItemQueryForm();

    // The controls the subclass built, handed over once.
    void setControls(QLineEdit *consulta, ui::Grid *vsArticulos, ui::Grid *vsData, QLabel *lTransito, QLabel *label5);

    // The current data row of the found list, or -1.
    int selectedRow() const;
    // A cell of that row.
    QString itemCell(int col) const;

    // Keys of the search box; true when the window took the key.
    virtual bool onSearchKey(QKeyEvent *event) = 0;
    virtual void showTransit() = 0;

    bool eventFilter(QObject *watched, QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QLineEdit *m_consulta = nullptr;
    ui::Grid *m_vsArticulos = nullptr;
    ui::Grid *m_vsData = nullptr;
    QLabel *m_lTransito = nullptr;
    QLabel *m_label5 = nullptr;
};

} // namespace qinv
