/*
 * Walks a cost sheet row by row from kFirstRow, sending each presentation and cost to store and
 * coloring the row by its outcome. It stops when column 1 reads 0 or is empty, or after kLastRow.
 */
#include "purchases/NewCostTemplate.h"

#include <exception>

#include "platform/db/DbError.h"
#include "platform/sheet/SheetError.h"
#include "platform/sheet/Workbook.h"
#include "platform/sys/Sys.h"

namespace qinv::compras {

namespace {

constexpr int kFirstRow = 2;
constexpr int kLastRow = 100000;
const sheet::Color kRefused = sheet::Color::palette(3);
const sheet::Color kTaken = sheet::Color::palette(43);

// Prefers the database's or the sheet's own message; any other exception gets the system's error
// text.
QString reasonOf(const std::exception &e)
{
    if (const auto *db = dynamic_cast<const db::DbError *>(&e))
        return db->text();
    if (const auto *sh = dynamic_cast<const sheet::SheetError *>(&e))
        return sh->text();
    return sys::errorText(e);
}

} // namespace

NewCostLoad LoadNewCosts(sheet::Sheet &sheet, const std::function<QString(qint32, double)> &store,
                         const std::function<void(const QString &)> &rowFailed)
{
    NewCostLoad load;
    // Stays true only when the loop runs past kLastRow. Example: rows 2 and 3 filled and row 4
    // empty store two rows and give false.
    load.reachedLastRow = true;
    for (int r = kFirstRow; r <= kLastRow; ++r) {
        QString refusal;
        try {
            const qint32 presentation = sheet.isEmpty(r, 1) ? 0 : sheet.wholeNumber(r, 1);
            // An empty cost cell is sent as 0.
            const double cost = sheet.isEmpty(r, 2) ? 0 : sheet.number(r, 2);
            if (presentation == 0) {
                load.reachedLastRow = false;
                break;
            }
            refusal = store(presentation, cost);
        } catch (const std::exception &e) {
            refusal = reasonOf(e);
            rowFailed(refusal);
        }
        if (refusal.isEmpty()) {
            sheet.fill(r, 1, r, 2, kTaken);
        } else {
            load.refused.push_back({r, refusal});
            sheet.fill(r, 1, r, 2, kRefused);
            sheet.setText(r, 3, refusal);
        }
    }
    return load;
}

} // namespace qinv::compras
