#pragma once

#include <QPointer>

#include "platform/ui/Form.h"
#include "transfers/LineEntry.h"
#include "transfers/TrasladosSql.h"

class QLabel;
class QLineEdit;

namespace qinv::ui {
class Grid;
}

namespace qinv {

class frmMov_Traslados2ArtData;

// Adds lines to a transfer from the stock of its exit warehouse: the
// presentations found by a text (Enter by description, F2 by the supplier's
// description, F5 only those in stock), the lots of the current one with
// their existence, reserved and available quantity and customs declaration,
// and the quantity window for the chosen lot. After each line the lots are
// read again and the user stays here for the next one. The window serves the
// transfer of whichever window opened it, and gives that window the turn back
// when it closes.
class frmMov_Traslados2ArtCon final : public ui::Form {
    Q_OBJECT
public:
    // Columns of vsArticulos and vsData; column 0 is the narrow fixed one.
    enum ItemColumn { ColSku = 1, ColCodigo, ColArticulo, ColPresentacion, ColMarca, ColProveedor, ColDescripcionP };
    enum LotColumn {
        ColIdLote = 1,
        ColLote,
        ColProduccion,
        ColVencimiento,
        ColExistencia,
        ColReservado,
        ColDisponible,
        ColIdDua,
        ColLineaDua
    };

    frmMov_Traslados2ArtCon();

    // Opens the search for the transfer `numero` of `opener`, which is
    // disabled meanwhile; lines leave the warehouse `bodegaSalida`.
    static frmMov_Traslados2ArtCon &openFor(ui::Form &opener, int numero, const QString &bodegaSalida);

    const traslados::LineTarget &target() const { return m_target; }
    ui::Grid *itemGrid() const { return m_vsArticulos; }
    ui::Grid *lotGrid() const { return m_vsData; }

    void SearchArticulos(traslados::StockSearch mode);
    // The lots of the current item row, read again.
    void getExistencias();
    // F10: the open reservations of the current presentation.
    void ShowReservas();
    // Enter on a lot: the quantity window for it.
    void openQuantity();

protected:
    void onLoad() override;
    void onActivate() override;
    void onUnload() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool onSearchKey(QKeyEvent *event);
    void onItemKey(QKeyEvent *event);
    void onLotKey(QKeyEvent *event);
    void onItemRowCol(int row, int col);
    QString itemText(int col) const;
    QString lotText(int col) const;

    traslados::LineTarget m_target;
    QPointer<frmMov_Traslados2ArtData> m_quantity;
    int m_itemRow = -1;

    QLineEdit *m_Consulta;
    QLabel *m_lblBuscar;
    ui::Grid *m_vsArticulos;
    QLabel *m_lblExistencia;
    ui::Grid *m_vsData;
};

} // namespace qinv
