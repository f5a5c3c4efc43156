#pragma once

#include <optional>

#include <QString>

namespace qinv {

namespace ui {
class Form;
}

// The windows the item queries open for the presentation of their current
// row, each with the hand-over its owner expects. Those that take the caller
// over (documents, reservations, transit) disable it and set gCallerForm; it
// gets enabled and the focus back when they close. Pictures and uses open
// beside a caller that stays enabled.

// Documents of an item (its code in the Tag, the caption given) or of a lot
// (its id in the Tag, the window's own caption).
void OpenItemDocuments(ui::Form &caller, const QString &codigo, const QString &caption);
void OpenLotDocuments(ui::Form &caller, const QString &idLote);

// Pictures and uses: the presentation text is written only by a caller that
// has it.
void OpenPictures(const QString &codigo, const QString &articulo, const std::optional<QString> &presentacion,
                  const QString &sku);
void OpenUses(const QString &articulo, const std::optional<QString> &presentacion, const QString &sku);

void OpenReservations(ui::Form &caller, const QString &sku, const QString &producto);
void OpenTransit(ui::Form &caller, const QString &sku, const QString &caption);

} // namespace qinv
