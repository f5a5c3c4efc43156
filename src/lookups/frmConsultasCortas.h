#pragma once

#include "lookups/PickList.h"

namespace qinv {

// The two-column pick list that its caller configures wholly through the
// hand-over values: statement (gPickListSql), the answer columns shown
// (gPickCodeField, gPickTextField), their headers (gPickCodeTitle,
// gPickTextTitle) and whether the description goes back too
// (gPickReturnCount above 1). The caller gives it its caption.
class frmConsultasCortas final : public PickList {
    Q_OBJECT
public:
    frmConsultasCortas();

protected:
    QString statement() override;
    void beforeLoad() override;
    QStringList answerColumns() const override;
    int headerSortColumn(int column, const QString &title) const override;
    void returnRow(int row) override;
};

// What a caller of frmConsultasCortas sets before showing it.
struct ShortPickSetup {
    QString caption;
    QString sql;
    QString codeField;
    QString codeTitle;
    QString textField;
    QString textTitle;
    qint16 returnCount = 1;
};
frmConsultasCortas &openShortPickList(QWidget *caller, QLineEdit *codeBox, QWidget *textBox,
                                      const ShortPickSetup &setup);

// The warehouse lists of the report, document and count windows.
enum class WarehouseList {
    All,          // kardex filters
    Inventory,    // new physical count
    Movement,     // new movement: warehouses the user may move stock in
    PhysicalCount // physical count query (code only)
};
QString warehouseListSql(WarehouseList which);
// The warehouse pick: code into `codeBox` and, when `nameBox` is given, the
// warehouse's name into it.
frmConsultasCortas &openWarehousePick(QWidget *caller, QLineEdit *codeBox, QWidget *nameBox, WarehouseList which);

} // namespace qinv
