#pragma once

#include "platform/ui/Form.h"

class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolBar;

namespace qinv {

namespace ui {
class Grid;
}

// The lines of one change request (its number in the Tag) as two grids that
// move together: row n of the origin grid and of the destination grid is one
// line. Read again at every activation.
class frmMov_TraPreLotData final : public ui::Form {
    Q_OBJECT
public:
    frmMov_TraPreLotData();

    ui::Grid *vsDataDe() const { return m_vsDataDe; }
    ui::Grid *vsDataA() const { return m_vsDataA; }
    QToolBar *toolbar() const { return m_toolbar; }

    void LoadLineas();
    void DeleteLinea();

protected:
    void onActivate() override;

private:
    void nuevo();
    void notas();

    QToolBar *m_toolbar;
    ui::Grid *m_vsDataDe;
    ui::Grid *m_vsDataA;
};

// One line of a change request in two steps: the origin presentation, lot and
// quantity, then the destination presentation, lot and quantity of the same
// item. The request number is the Tag; the window closes after sending.
class frmMov_TraPreLotArt final : public ui::Form {
    Q_OBJECT
public:
    frmMov_TraPreLotArt();

    QTabWidget *SSTab1() const { return m_tabs; }
    QLineEdit *Consulta() const { return m_consulta; }
    ui::Grid *vsPresentacionDe() const { return m_presentacionDe; }
    ui::Grid *vsLoteDe() const { return m_loteDe; }
    QLineEdit *Cantidad() const { return m_cantidad; }
    QPushButton *cSiguiente1() const { return m_siguiente1; }
    QPushButton *cAnterior1() const { return m_anterior1; }
    QLineEdit *ConsultaA() const { return m_consultaA; }
    ui::Grid *vsPresentacionA() const { return m_presentacionA; }
    QLineEdit *cLote() const { return m_cLote; }
    ui::Grid *vsLotesA() const { return m_lotesA; }
    QLineEdit *CantidadA() const { return m_cantidadA; }
    QPushButton *cSiguiente2() const { return m_siguiente2; }
    QPushButton *cAnterior2() const { return m_anterior2; }

    void SearchPresentacionDe();
    void LoadLoteDe();
    void SearchPresentacionA();
    void LoadLotesA();

protected:
    void onLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    qint64 request() const;
    void showStep(int step);
    void siguiente();
    void adicionar();
    void gridKey(ui::Grid *grid, QKeyEvent *event);

    QTabWidget *m_tabs;
    QLineEdit *m_consulta;
    ui::Grid *m_presentacionDe;
    ui::Grid *m_loteDe;
    QLineEdit *m_cantidad;
    QPushButton *m_siguiente1;
    QPushButton *m_anterior1;
    QLineEdit *m_consultaA;
    ui::Grid *m_presentacionA;
    QLineEdit *m_cLote;
    ui::Grid *m_lotesA;
    QLineEdit *m_cantidadA;
    QPushButton *m_siguiente2;
    QPushButton *m_anterior2;
};

} // namespace qinv
