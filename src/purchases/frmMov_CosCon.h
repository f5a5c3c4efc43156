#pragma once

#include "platform/ui/Form.h"

class QComboBox;
class QPushButton;

namespace qinv {

namespace ui {
class DateBox;
class ListView;
} // namespace ui

// The purchase receipts of the chosen type (its description is the caption)
// in a date range and state. From here a receipt is created, opened,
// deleted, posted ("Actualizar", permission X08) and printed. Every
// activation reads the list again with the filter as it stands, so a child
// window's closing refreshes it.
class frmMov_CosCon final : public ui::Form {
    Q_OBJECT
public:
    frmMov_CosCon();

    ui::DateBox *FechaDel() const { return m_fechaDel; }
    ui::DateBox *FechaAl() const { return m_fechaAl; }
    QComboBox *Estado() const { return m_estado; }
    ui::ListView *lvData() const { return m_lvData; }

    void LoadCompras();
    // The printout of the selected receipt: "RE IMPRESION" in the preview,
    // "ORIGINAL" printed straight on the user's printer.
    void PreviewCompra();
    void PrintCompra();

protected:
    void onLoad() override;
    void onActivate() override;
    void onUnload() override;

private:
    enum class Output { Preview, Printer };
    void printReceipt(Output output);
    // The number of the selected receipt, "" with an empty list.
    QString numero() const;
    void nuevo();
    void modificar();
    void eliminar();
    void actualizar();

    ui::DateBox *m_fechaDel;
    ui::DateBox *m_fechaAl;
    QComboBox *m_estado;
    ui::ListView *m_lvData;
};

// The first day of the month of `today`, where the list starts.
QDate FirstOfMonth(const QDate &today);

} // namespace qinv
