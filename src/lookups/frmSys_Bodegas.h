#pragma once

#include <QString>

#include "platform/ui/Form.h"

class QLabel;
class QPushButton;
class QRadioButton;

namespace qinv {

namespace ui {
class ListView;
}

// The warehouse check list of a report filter. The chosen warehouses are not
// kept here: every tick and untick is written to the server at once, under the
// report key the filter wrote into this window's Tag, and the report reads them
// from there. Each opening shows the server's ticks of the key again.
//
// The hidden label Param1 chooses other sources of the same check list
// (production parameters, reorder); the report filters leave it empty.
// The user's choice between all and active warehouses is kept in qOne.ini
// (section user id, key "ListarBodegas").
class frmSys_Bodegas final : public ui::Form {
    Q_OBJECT
public:
    frmSys_Bodegas();

    ui::ListView *list() const { return m_lvData; }
    // The caption of Param1.
    void setSource(const QString &param1);
    QString source() const;

    // Builds the list from the server unless it is built already for the
    // current option; false when the server failed (the list is left as it was).
    bool LoadBodegas();

protected:
    void onLoad() override;
    void onActivate() override;
    void onUnload() override;

private:
    void chooseOption(bool activas);
    void onUserTick(int row, bool ticked);
    // Ticks or unticks every listed item by `tickOf` and sends each one's
    // statement, in list order; stops at the first statement that fails.
    void markEach(bool (*tickOf)(const QString &state));
    bool sendTick(int row);
    QString listStatement() const;
    QString tickStatement(const QString &id, bool ticked) const;

    QRadioButton *m_opTodas;
    QRadioButton *m_opActivas;
    ui::ListView *m_lvData;
    QPushButton *m_cMarcar;
    QPushButton *m_cDesmarcar;
    QPushButton *m_cActivas;
    QPushButton *m_cInactivas;
    QPushButton *m_cAceptar;
    QLabel *m_param1;
    bool m_loaded = false;
};

// A report filter's button "Bodegas": the filter waits, disabled, while the
// check list edits the warehouses of its report key.
frmSys_Bodegas &openReportWarehouses(QWidget *filter, const QString &reportKey);

} // namespace qinv
