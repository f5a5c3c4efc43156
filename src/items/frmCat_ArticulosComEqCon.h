#pragma once

#include "platform/ui/Form.h"

class QLabel;
class QLineEdit;

namespace qinv {

namespace ui {
class Grid;
class KeyCombo;
} // namespace ui

// The equivalents and complements of presentations, option IC9. The upper
// grid holds the origin presentations found by a search, the lower one the
// presentations related to the current origin in the chosen list. Insert on
// an origin opens the add window; Delete on a related row removes it.
class frmCat_ArticulosComEqCon final : public ui::Form {
    Q_OBJECT
public:
    frmCat_ArticulosComEqCon();

    ui::KeyCombo *Administrar() const { return m_administrar; }
    QLabel *lblCon() const { return m_lblCon; }
    ui::KeyCombo *IdCampoBusca() const { return m_idCampoBusca; }
    QLineEdit *Consulta() const { return m_consulta; }
    ui::Grid *vsO() const { return m_vsO; }
    ui::Grid *vsD() const { return m_vsD; }

    // Reloads vsD for the current origin and list type; the caller makes sure
    // vsO has a current data row.
    void GetComEq();
    // "E" or "C": the first letter of the chosen list.
    QString listType() const;
    // The hidden key of the current origin.
    QString originKey() const;

protected:
    void onLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void search();
    void listChosen();
    void openAdd();
    void deleteRelation();

    ui::KeyCombo *m_administrar;
    QLabel *m_lblCon;
    ui::KeyCombo *m_idCampoBusca;
    QLineEdit *m_consulta;
    ui::Grid *m_vsO;
    ui::Grid *m_vsD;
};

// The add window: finds the presentation to relate to the list window's
// current origin; Enter on it adds the relation.
class frmCat_ArticulosComEqNew final : public ui::Form {
    Q_OBJECT
public:
    frmCat_ArticulosComEqNew();

    ui::KeyCombo *IdCampoBusca() const { return m_idCampoBusca; }
    QLineEdit *Consulta() const { return m_consulta; }
    ui::Grid *vsO() const { return m_vsO; }

protected:
    void onLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void search();
    void add();

    ui::KeyCombo *m_idCampoBusca;
    QLineEdit *m_consulta;
    ui::Grid *m_vsO;
};

} // namespace qinv
