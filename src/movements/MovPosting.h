#pragma once

#include <QString>

namespace qinv {

namespace ui {
class Form;
}

// The key of a movement document as its windows show it: type, warehouse,
// number.
struct MovementKey {
    QString tipo;
    QString bodega;
    QString numero;
};

// Lists the items of the document's lines that have no cost in
// frmMov_NoCostoInv, shown beside its caller, and answers true when there is
// at least one; a document with such lines is not posted.
bool ShowItemsWithoutCost(qint64 idMovimiento, const QString &idBodega, qint64 numero);

// The steps of posting a pending document, shared by the document list and
// the lines window. Each window runs them in its own order; where the two
// differ (the statement's form, which answers count as a refusal) the window
// says where it posts from.
class MovementPosting {
public:
    enum class From { List, Lines };

    MovementPosting(ui::Form &caller, From from, MovementKey key);

    // Permission X06; a refusal has shown its message.
    bool permitted() const;
    // For the one type named by the setting ValidaCosto the user may review
    // the entry costs first: true when the review opened, and the posting
    // stops there (the user posts again afterwards).
    bool reviewOpened() const;
    // True when the document has lines without cost, now listed.
    bool hasItemsWithoutCost() const;
    // Posts and shows the server's message; true when the server posted it.
    bool post() const;

private:
    QString statement() const;

    ui::Form &m_caller;
    From m_from;
    MovementKey m_key;
};

} // namespace qinv
