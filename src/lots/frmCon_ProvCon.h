#pragma once

#include "platform/ui/Form.h"

class QLineEdit;

namespace qinv {

namespace ui {
class Grid;
}

// The way to a supplier's documents: suppliers found by part of their name,
// code or tax number; a double-click opens the supplier's documents. Enter in
// the search box searches, Esc closes the window.
class frmCon_ProvCon final : public ui::Form {
    Q_OBJECT
public:
    enum Column { ColCodigo = 1, ColNombre, ColRazonSocial, ColNit, ColPais, ColumnCount };

    frmCon_ProvCon();

    QLineEdit *Consulta() const { return m_consulta; }
    ui::Grid *vsData() const { return m_vsData; }

    void search();

protected:
    void onLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void openDocuments();

    QLineEdit *m_consulta;
    ui::Grid *m_vsData;
};

} // namespace qinv
