#pragma once

#include <QPointer>
#include <QString>

#include "platform/ui/Form.h"

class QLabel;
class QPushButton;

namespace qinv::ui {
class Grid;
class ListView;
} // namespace qinv::ui

namespace qinv {

// One transfer of the first flow, header and lines. Anyone may read it and
// download its lines as a template; only its owner adds lines (Ins, through
// the line windows, or F9 from a workbook), deletes them (Del, while pending)
// and releases it. Every activation reads the transfer again, so what the
// line windows, other users and the server changed shows up each time the
// user comes back. Closing gives the turn back to the list that opened it.
//
// The line windows get the transfer and its exit warehouse (label lSale) from
// here when Ins opens them; the barcode pick list reads lSale by name.
class frmMov_TrasladosData final : public ui::Form {
    Q_OBJECT
public:
    // Columns of lvData.
    enum Column { ColIdTabla, ColCodigo, ColArticulo, ColPresentacion, ColLote, ColCantidad, ColIdDua, ColLineaDua };

    frmMov_TrasladosData();

    // Opens the transfer `numero` for the list `list`, which is already
    // hidden or disabled and gets the turn back when this window closes.
    static frmMov_TrasladosData &openFor(QWidget *list, int numero);

    int numero() const;
    // The header's state letter as last read.
    QString estado() const { return m_estado; }

    // True when the user signed in owns the transfer; otherwise the owner
    // message has been shown.
    bool CheckUsuario(int numero);
    void LoadTrasladoDet();
    // F8 and F9.
    void ExportPlantilla();
    void ImportPlantilla();
    // Ins, Del and "Liberar".
    void addLine();
    void deleteLine();
    void liberar();

protected:
    void onLoad() override;
    void onActivate() override;
    void onUnload() override;
    bool onKeyPreview(QKeyEvent *event) override;

private:
    void readHeader(int numero);
    void loadTemplate(int numero);

    QPointer<QWidget> m_list;
    QString m_estado;

    QLabel *m_Numero;
    QLabel *m_Fecha;
    QLabel *m_lSale;
    QLabel *m_lSaleN;
    QLabel *m_lEntra;
    QLabel *m_lEntraN;
    QLabel *m_Usuario;
    QLabel *m_Notas;
    ui::ListView *m_lvData;
    ui::Grid *m_vsData;
    QPushButton *m_cLiberar;
    QPushButton *m_cSalida;
};

} // namespace qinv
