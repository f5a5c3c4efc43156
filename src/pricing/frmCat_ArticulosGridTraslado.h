#pragma once

#include "platform/ui/Form.h"

class QLabel;
class QPushButton;

namespace qinv {

// "Traslado de Existencias de Presentaciones": one presentation (the origin,
// the item grid's selected row) merged by the server into another (the
// destination, chosen in the destination lookup). The origin is deactivated
// and its row leaves the grid; the process cannot be undone.
class frmCat_ArticulosGridTraslado final : public ui::Form {
    Q_OBJECT
public:
    frmCat_ArticulosGridTraslado();

    // Caption: the presentation; Tag: its id (the origin set by the opener,
    // the destination by the lookup).
    QLabel *IdPresentacionOrigen() const { return m_origin.presentation; }
    QLabel *IdPresentacionDestino() const { return m_destination.presentation; }
    // Reads the presentation in IdPresentacionDestino's Tag into the
    // destination column; a refused read leaves no destination.
    void GetDestino();

protected:
    void onActivate() override;
    void onUnload() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // One column of labels, filled from the same answer.
    struct Column {
        QLabel *codigo;
        QLabel *articulo;
        QLabel *presentation;
        QLabel *costoLSI;
        QLabel *costoLCI;
        QLabel *tasa;
        QLabel *costoUSI;
        QLabel *costoUSC;
        QLabel *precio;
    };
    void LoadOrigen();
    // Fills the column from the read of its presentation's Tag; false, the
    // server's refusal shown, when the server refuses it.
    bool read(Column &column);
    static void clear(Column &column);
    void openLookup();
    void transfer();
    void TransferPresentacion();

    Column m_origin;
    Column m_destination;
    QPushButton *m_btActualizar;
    QPushButton *m_btRegresar;
    bool m_loaded = false;
};

} // namespace qinv
