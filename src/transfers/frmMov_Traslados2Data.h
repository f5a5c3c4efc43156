#pragma once

#include <QPointer>

#include "platform/ui/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace qinv::ui {
class Grid;
}

namespace qinv {

class frmMov_Traslados2Con;

// One transfer of the second flow (its number in the Tag): the header, and
// the lines filtered by a search text. Lines are added through the stock
// search and deleted here. The window holds the transfer's document lock from
// its first activation to its closing, renews it before every change and
// closes at once when the server refuses it. Closing gives the lock back and
// the list, read again, its turn.
class frmMov_Traslados2Data final : public ui::Form {
    Q_OBJECT
public:
    // Columns of vsData; column 0 is the narrow fixed one.
    enum Column {
        ColIdTabla = 1,
        ColSku,
        ColCodigo,
        ColArticulo,
        ColPresentacion,
        ColProveedor,
        ColLote,
        ColCantidad,
        ColIdDua,
        ColLineaDua
    };

    frmMov_Traslados2Data();

    // Opens the transfer `numero` for the list, which is disabled meanwhile.
    static frmMov_Traslados2Data &openFor(frmMov_Traslados2Con &list, int numero);

    int numero() const;
    // The lock held, 0 when none.
    int idLock() const;

    // The lines read again; nothing while no lock is held.
    void getTrasladoDet();
    // Ins and Del.
    void agregar();
    void eliminar();

protected:
    void onLoad() override;
    void onActivate() override;
    void onUnload() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The lock renewed with the one held; false when refused, and then the
    // window is closing.
    bool renewLock();
    void LoadTraslado();

    QPointer<frmMov_Traslados2Con> m_list;
    bool m_firstActivation = true;

    QLabel *m_IdLock;
    QLabel *m_Numero;
    QLabel *m_Fecha;
    QLabel *m_SaleDe;
    QLabel *m_EntraEn;
    QLabel *m_Notas;
    QLabel *m_IdBodega;
    QLineEdit *m_Consulta;
    ui::Grid *m_vsData;
    QPushButton *m_cAgregar;
    QPushButton *m_cEliminar;
    QPushButton *m_cDescargar;
    QPushButton *m_cCargar;
};

} // namespace qinv
