#pragma once

#include <QPointer>

#include "platform/ui/Form.h"

class QKeyEvent;

namespace qinv {

namespace ui {
class Grid;
}
class frmAdm_Generador;

// The generator's own families and subfamilies: add, rename, re-code and
// delete them, and assign one to the generator's selected products by a
// double-click on the subfamily.
class frmAdm_GeneradorFam final : public ui::Form {
    Q_OBJECT
public:
    frmAdm_GeneradorFam();

protected:
    void onLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void loadFamilies();
    void loadSubfamilies();
    void familyMoved(int row);
    void addFamily();
    void addSubfamily();
    void deleteFamily();
    void deleteSubfamily();
    void edited(ui::Grid *grid, int row, int col, const QString &oldText, const QString &newText);
    void assign();
    void familyKey(QKeyEvent *event);
    void subfamilyKey(QKeyEvent *event);
    // The name of the current family or subfamily; empty when no data row is current.
    QString familyName() const;
    QString subfamilyName() const;
    // Runs a change statement; shows a refusal and answers false.
    bool change(const QString &sql);

    ui::Grid *m_vsFamilias;
    ui::Grid *m_vsSubFamilias;
    int m_familyRow = -1;
    QPointer<frmAdm_Generador> m_generator;
};

} // namespace qinv
