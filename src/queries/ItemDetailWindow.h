#pragma once

#include <span>

#include "platform/ui/Form.h"

class QBoxLayout;
class QLabel;

namespace qinv {

namespace db {
class Recordset;
}
namespace ui {
class Grid;
class ListView;
} // namespace ui

// One column of a detail list: its heading and width, the answer column it
// shows and how.
struct DetailColumn {
    const char *header;
    int widthTwips;
    const char *source = nullptr;  // none: the column is never written
    const char *pattern = nullptr; // a VB pattern; none: the value as the server gives it
    const char *whenNull = "";
    bool hidden = false;
    Qt::Alignment alignment = Qt::AlignLeft;
};

// The shape the detail windows of a presentation share: the key the caller
// wrote (labels or Tag) gives one statement; every activation empties the
// list and fills it again from the answer, so coming back never doubles a
// row; Esc closes.
//
// Two ways of being opened:
// - Beside: the caller stays enabled; the statement runs on the main
//   connection, whose failure to open is reported once by OpenDb.
// - FromCaller: the caller disabled itself and set gCallerForm; closing
//   enables it and gives it the focus. The statement runs on the connection
//   string of the hidden label cString (gConnectionString unless the caller
//   wrote another); a failure is shown and the list stays empty.
class ItemDetailWindow : public ui::Form {
    Q_OBJECT
public:
    enum class Opening { Beside, FromCaller };

    QLabel *cString() const { return m_cString; }

protected:
    explicit ItemDetailWindow(Opening opening);

    // The list of the window: a grid with a fixed heading row and a fixed
    // column of `fixedColTwips`, or a report-style list.
    ui::Grid *addGrid(QBoxLayout *layout, const char *name, int fixedColTwips, std::span<const DetailColumn> columns);
    ui::ListView *addList(QBoxLayout *layout, const char *name, std::span<const DetailColumn> columns);

    // The statement for the key the caller wrote; empty when that key cannot
    // be sent, and then the list stays empty.
    virtual QString statement() const = 0;

    void onActivate() override;
    bool onKeyPreview(QKeyEvent *event) override;
    void onUnload() override;

private:
    void load();
    void fill(db::Recordset answer);
    void clearRows();

    Opening m_opening;
    ui::Grid *m_grid = nullptr;
    ui::ListView *m_list = nullptr;
    std::span<const DetailColumn> m_columns;
    QLabel *m_cString = nullptr;
};

// A grid of the item queries: a fixed heading row, a fixed column 0 of
// `fixedColTwips`, then `columns` with their headings, widths, alignment and
// hidden flags.
ui::Grid *AddDetailGrid(QBoxLayout *layout, const char *name, int fixedColTwips, std::span<const DetailColumn> columns);

// The stock grid every item query shows, a row per warehouse and lot: the
// warehouse name and the reserved and available quantities shown, the lot, its
// dates and its customs columns hidden. The sources are those of the stock
// detail window; the queries that read other answers fill it themselves.
std::span<const DetailColumn> StockGridColumns();
enum StockGridCol {
    ColIdBodega = 1,
    ColBodega,
    ColIdLote,
    ColLote,
    ColFechaProduccion,
    ColFechaVencimiento,
    ColReservado,
    ColDisponible,
    ColDua,
    ColFechaEmision,
    ColFechaVence
};
// The display of the stock quantities.
inline constexpr const char *kStockQuantityPattern = "#,###.##";

// The text of a key that goes into a statement without quotes: only a whole
// number may, as it stands; anything else gives the empty text.
QString WholeNumberKey(const QString &text);

} // namespace qinv
