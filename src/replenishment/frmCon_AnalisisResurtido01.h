#pragma once

#include <QString>

#include "platform/ui/Form.h"

class QLineEdit;
class QPushButton;
class QTabWidget;

namespace qinv::ui {
class ListView;
}

namespace qinv {

// The filter of the replenishment analysis: month range, item range, transit
// and coverage, invoice series and warehouses. It checks them and hands one
// statement to the result window; the ticked series and warehouses travel
// inside the statement as comma lists.
class frmCon_AnalisisResurtido01 final : public ui::Form {
    Q_OBJECT
public:
    frmCon_AnalisisResurtido01();

    // A month box's month and year; 0 and 0 when the box is not filled.
    struct Month {
        int month = 0;
        int year = 0;
        QString mm;   // the two digits as typed
        QString yyyy; // the four digits as typed
    };
    static Month monthOf(const QLineEdit *box);

    QLineEdit *IdArticuloInicial() const { return m_idArticuloInicial; }
    QLineEdit *IdArticuloFinal() const { return m_idArticuloFinal; }
    QLineEdit *MesIni() const { return m_mesIni; }
    QLineEdit *MesFin() const { return m_mesFin; }
    QLineEdit *Transito() const { return m_transito; }
    QLineEdit *Cobertura() const { return m_cobertura; }
    ui::ListView *lvSeries() const { return m_lvSeries; }
    ui::ListView *lvBodegas() const { return m_lvBodegas; }
    QTabWidget *SSTab1() const { return m_tabs; }

    void LoadSeriesBodegas();
    void Generar();

protected:
    void onLoad() override;

private:
    static void markAll(ui::ListView *list);
    static void collect(ui::ListView *list);
    // The first refusal of the filter, or an empty text when it may run.
    QString check(const Month &first, const Month &last);

    QLineEdit *m_idArticuloInicial;
    QLineEdit *m_idArticuloFinal;
    QLineEdit *m_mesIni;
    QLineEdit *m_mesFin;
    QLineEdit *m_transito;
    QLineEdit *m_cobertura;
    QTabWidget *m_tabs;
    ui::ListView *m_lvSeries;
    ui::ListView *m_lvBodegas;
};

} // namespace qinv
