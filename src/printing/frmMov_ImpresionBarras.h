#pragma once

#include <QStringList>

#include "platform/ui/Form.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qinv {

namespace ui {
class Grid;
}

// Barcode labels for presentations: a list of label lines (code, number of
// labels, item and supplier texts) gathered by importing a transfer, a
// warehouse's stock, a purchase or a production order, or added by hand, and
// printed through arEtiqueta001, one label per unit. The lines live only in
// the window.
class frmMov_ImpresionBarras final : public ui::Form {
    Q_OBJECT
public:
    frmMov_ImpresionBarras();

    // Grid columns after the fixed one.
    enum Column { Barra = 1, Cantidad, Codigo, Articulo, Presentacion, Proveedor };

    ui::Grid *grid() const { return m_vsData; }
    // The statement of the last import; getBarras runs it.
    QLabel *sqlLabel() const { return m_tSql; }

    // Replaces the list by the answer of the statement held in tSql. A failing
    // statement is shown and leaves the list as it was; false then.
    bool getBarras();
    // Appends a line; `cells` are the six columns in order.
    void addLine(const QStringList &cells);
    void removeLine();
    void printLabels();

protected:
    void onLoad() override;

private:
    void showImport();
    void showAdd();
    void onBeforeEdit(int row, int col, bool *cancel);
    void onDoblesClicked();

    ui::Grid *m_vsData;
    QLabel *m_tSql;
    QComboBox *m_prnEtiquetas;
    QLineEdit *m_xI;
    QLineEdit *m_yI;
    QCheckBox *m_chkDobles;
    QPushButton *m_cImprimir;
};

} // namespace qinv
