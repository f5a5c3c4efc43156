#pragma once

#include <QPointer>

#include "platform/ui/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace qinv::ui {
class ListView;
}

namespace qinv {

class frmMov_AgenciasResurtido;

// Adds a lot and quantity of one presentation, from the stock of an agency (or
// of the distribution centre, agency 0), to a transfer the server already
// holds between that agency and a destination: destination, transfer, then
// lot and quantity, one step per tab.
class frmMov_AgenciasResurtidoTR final : public ui::Form {
    Q_OBJECT
public:
    frmMov_AgenciasResurtidoTR();

    // What the console hands over from the double-clicked row and column. A new
    // hand-over starts again at step 1 with nothing chosen.
    void handOver(frmMov_AgenciasResurtido *console, const QString &idPresentacion, const QString &idArticulo,
                  const QString &descripcion, const QString &originAgency);
    // Fills step 1: the destinations the server offers for the origin.
    void getAgencias();

    QTabWidget *SSTab1() const { return m_tabs; }
    ui::ListView *lvAgencia() const { return m_lvAgencia; }
    ui::ListView *lvTraslados() const { return m_lvTraslados; }
    ui::ListView *lvLotes() const { return m_lvLotes; }
    QLineEdit *Cantidad() const { return m_cantidad; }

protected:
    void onUnload() override;

private:
    void goToStep(int step);
    void nextFromAgencies();
    void nextFromTransfers();
    void finish();
    // The first column of the selected row of a list, as a number.
    static qint64 chosenKey(const ui::ListView *list);
    qint64 origin() const;

    QPointer<frmMov_AgenciasResurtido> m_console;
    QLabel *m_idPresentacion;
    QLabel *m_idArticulo;
    QLabel *m_descripcion;
    QLabel *m_idAgenciaO;
    QTabWidget *m_tabs;
    ui::ListView *m_lvAgencia;
    ui::ListView *m_lvTraslados;
    ui::ListView *m_lvLotes;
    QLineEdit *m_cantidad;
};

} // namespace qinv
