#pragma once

#include "platform/ui/Form.h"

class QLabel;
class QProgressBar;

namespace qinv {

namespace ui {
class DateBox;
class ListView;
} // namespace ui

// Writes the movement documents of a date range again, as PDF files in the
// folder "ReImp" beside the program, each page stamped "RE IMPRESION". No
// menu option opens it: it is reached by its window name only.
class frmAdm_Reimpresion final : public ui::Form {
    Q_OBJECT
public:
    frmAdm_Reimpresion();

    void imprimir();
    // Exports the listed documents one after another, taking each off the list.
    void ImprimirLista();

    // The folder the files are written to.
    static QString outputFolder();

protected:
    void onLoad() override;

private:
    void startProgress(int total);
    void exportReImp(int idMovimiento, const QString &idBodega, qint64 numero, const QString &archivo);

    ui::DateBox *m_De;
    ui::DateBox *m_A;
    ui::ListView *m_lvData;
    QProgressBar *m_pbRegistros;
    QLabel *m_lblRegistros;
    QLabel *m_lblActual;
    int m_counter = 0;
    int m_failed = 0;
};

} // namespace qinv
