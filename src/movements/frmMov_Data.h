#pragma once

#include <QString>

#include <vector>

#include "platform/ui/Form.h"

class QLabel;
class QPushButton;

namespace qinv {

namespace ui {
class Grid;
class ListView;
} // namespace ui

// The working window of one movement document: its header, its lines, and
// what is done to them. Its openers (the document list and the new header)
// write the document's key into its labels and set gNewRecord before they
// show it; every activation reads the lines again (and the header too while
// gNewRecord is set), so it shows what the windows it opened have stored.
// Closing it gives the document list back.
//
// Keys: Ins (add lines through the item search), F9, F10 and F12 act wherever
// the focus is; Del (delete the line at once), Enter (change its quantity)
// and F8 act on the line list. Only a pending document ("P") takes Ins, Del,
// Enter, F8 and F9; a posted one is shown, previewed and offered for posting,
// which refuses it. One opened for consulting only is shown and previewed:
// it has no "Actualizar", and F12 neither posts nor offers the cost review.
// The legends under the list act as their keys when clicked. Esc closes the
// window.
class frmMov_Data final : public ui::Form {
    Q_OBJECT
public:
    frmMov_Data();

    // The document: type id and description, warehouse and number.
    void setDocument(const QString &idMovimiento, const QString &descripcion, const QString &idBodega,
                     const QString &numero);
    // A document opened for consulting only is shown as a posted one, and
    // nothing in it is offered for change.
    void setConsultOnly(bool on);
    bool consultOnly() const { return m_consultOnly; }

    QString idMovimiento() const;
    QString descripcion() const;
    QString idBodega() const;
    QString numero() const;
    // The state read with the header; anything but "P" counts as posted.
    QString estado() const { return m_estado; }
    void setEstado(const QString &estado) { m_estado = estado; }
    // Lines may be added, changed and deleted.
    bool isPending() const;

    ui::ListView *lines() const { return m_lvData; }
    // The lines' raw values for the template: presentation, lot, customs
    // declaration and line, quantity.
    ui::Grid *templateGrid() const { return m_vsData; }
    // The row id of the selected line, "" when none is selected.
    QString selectedLineId() const;

    // Reads the lines into the list and the template grid.
    void LoadLineas();

    // What the keys do, as the legends dispatch them.
    void addLines();
    void deleteLine();
    void changeQuantity();
    void ExportPlantilla();
    void ImportPlantilla();
    void PreviewDocumento();
    void PrintDocumento();
    void postDocument();

protected:
    void onActivate() override;
    bool onKeyPreview(QKeyEvent *event) override;
    void onUnload() override;

private:
    // Acts as `key`; `onList` when the key reached the line list.
    bool runKey(int key, bool onList);
    bool loadHeader();

    QLabel *m_IDMovimiento;
    QLabel *m_Descripcion;
    QLabel *m_Numero;
    QLabel *m_IdBodega;
    QLabel *m_Nombre;
    QLabel *m_Fecha_Documento;
    QLabel *m_Usuario;
    QLabel *m_Notas;
    ui::ListView *m_lvData;
    ui::Grid *m_vsData;
    QPushButton *m_cActualizar;
    QPushButton *m_cImprimir;
    QPushButton *m_cSalida;
    QString m_estado;
    bool m_consultOnly = false;
};

} // namespace qinv
