#pragma once

#include <QPointer>

#include "platform/ui/Form.h"

class QTabWidget;

namespace qinv::ui {
class ListView;
}

namespace qinv {

class frmMov_AgenciasResurtido;

// The user's replenishment selection as the server keeps it: which agencies
// get a column group in the console and which warehouses belong to it. Every
// tick is saved at once; the console takes the new agencies when this window
// closes.
class frmMov_AgenciasResurtidoCFG final : public ui::Form {
    Q_OBJECT
public:
    frmMov_AgenciasResurtidoCFG();

    void setConsole(frmMov_AgenciasResurtido *console) { m_console = console; }

    ui::ListView *lvAgencia() const { return m_lvAgencia; }
    ui::ListView *lvBodegas() const { return m_lvBodegas; }
    QTabWidget *SSTab1() const { return m_tabs; }

protected:
    void onLoad() override;
    void onUnload() override;

private:
    void agencyTicked(int row, bool checked);
    void warehouseTicked(int row, bool checked);
    // Runs a save; a refusal or a failure is shown and the box put back.
    void save(ui::ListView *list, int row, bool checked, const QString &sql);

    QPointer<frmMov_AgenciasResurtido> m_console;
    QTabWidget *m_tabs;
    ui::ListView *m_lvAgencia;
    ui::ListView *m_lvBodegas;
};

} // namespace qinv
