#pragma once

#include <QString>

#include <functional>

#include "platform/ui/Form.h"

class QComboBox;
class QPushButton;

namespace qinv::ui {
class DateBox;
class ListView;
} // namespace qinv::ui

namespace qinv {

// The list of transfers between warehouses (first flow): filtered by exit and
// entry warehouse, date range and state. From here a transfer is created,
// opened in the editor, its lines given other lots, dispatched (P to T),
// received (T to C), annulled, marked delivered or received, and its vouchers
// previewed or printed. No
// button is ever disabled: each action checks the selected row itself, and the
// server decides everything else; this list acts on transfers of any owner.
// Every activation reads the list again with the filters as they stand.
class frmMov_TrasladosSel final : public ui::Form {
    Q_OBJECT
public:
    // Columns of lvData.
    enum Column { ColLiberado, ColNumero, ColFecha, ColSaleDe, ColEntraEn, ColUsuario, ColEstado, ColAutocompleta };

    frmMov_TrasladosSel();

    // Fills the list from the filters.
    void LoadTraslados();
    // "Imprimir": the voucher of the selected transfer, as a preview.
    void PreviewTraslado();
    // The vouchers printed straight to the user's printer after a dispatch
    // (kind "S") or a receipt (kind "E").
    void PrintTraslado(int numero, const QString &kind);

    // The setting TraMODE as read when the window loaded.
    QString traMode() const { return m_traMode; }

protected:
    void onLoad() override;
    void onActivate() override;

private:
    void fillWarehouses();
    bool hasRows() const;
    int selectedNumero() const;
    QString selectedEstado() const;
    // The user's own printer for the vouchers printed without a dialog.
    void chooseDirectPrinter();

    void nuevo();
    // The selected transfer's number handed to open, when the server still lets it be changed.
    void openEditable(const std::function<void(int numero)> &open);
    void modificar();
    // "Lotes": the lot change of the selected transfer's lines, while this list waits disabled.
    void cambioLotes();
    void anular();
    void salidaBodega();
    void entradaBodega();
    void changeState(const QString &sql, int numero, const QString &voucherKind);
    void marcar(bool entregado);
    void imprimir();

    QString m_traMode;

    QComboBox *m_cbSaleDe;
    QComboBox *m_cbEntraEn;
    ui::DateBox *m_fechaDel;
    ui::DateBox *m_fechaAl;
    QComboBox *m_estado;
    ui::ListView *m_lvData;
    QPushButton *m_cSalidaBodega;
    QPushButton *m_cEntradaBodega;
};

} // namespace qinv
