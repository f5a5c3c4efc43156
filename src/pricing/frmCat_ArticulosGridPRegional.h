#pragma once

#include "platform/ui/Form.h"

class QLabel;
class QLineEdit;

namespace qinv {

namespace ui {
class Grid;
}

// "Precios Regionales": cost, price and minimum of one presentation as each
// agency's own database holds them, every agency's server reached directly.
// The price of one agency is changed in place, written straight into that
// agency's database with a justification. Opened by the item grid (F5), which
// it gives back on closing.
class frmCat_ArticulosGridPRegional final : public ui::Form {
    Q_OBJECT
public:
    frmCat_ArticulosGridPRegional();

    QLabel *IdArticulo() const { return m_idArticulo; }
    QLabel *Descripcion() const { return m_descripcion; }
    // Caption: the presentation; Tag: its id.
    QLabel *Presentacion() const { return m_presentacion; }
    QLineEdit *Notas() const { return m_notas; }
    ui::Grid *vsData() const { return m_vsData; }

    // Every agency's row, read again from its own server.
    void LoadRegionalPrices();

protected:
    void onActivate() override;
    void onUnload() override;
    bool onKeyPreview(QKeyEvent *event) override;

private:
    void beforeEdit(int row, int col, bool *cancel);
    void afterEdit(int row, int col);
    bool changePrice(int row, double newPrice);

    QLabel *m_idArticulo;
    QLabel *m_descripcion;
    QLabel *m_presentacion;
    QLineEdit *m_notas;
    ui::Grid *m_vsData;
    // The price and minimum shown when the edit began, given back when the
    // change is not stored.
    double m_oldValue = 0;
    QString m_oldPrice;
    QString m_oldMinimum;
};

// "Form1": the regional prices page of the local web server, handed to the
// desktop's browser.
class frmWWW final : public ui::Form {
    Q_OBJECT
public:
    frmWWW();
    static QString address();
};

} // namespace qinv
