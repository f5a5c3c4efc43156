#pragma once

#include <QString>

namespace qinv {

// Where a supplier's save goes. At the central agency everything runs on the
// local database. At any other agency (gIdAgencia differs from gIdCentral)
// a new supplier's code comes from the central server, and the save goes
// first to the central server and, when that accepts it, with the same
// statement to the local database; the accounts follow locally. The route
// lives as long as the edit window, so that a second attempt after a local
// refusal does not save on the central server twice.
class SupplierSaveRoute {
public:
    explicit SupplierSaveRoute(bool atAgency) : m_atAgency(atAgency) {}

    bool atAgency() const { return m_atAgency; }
    bool centralSaved() const { return m_centralSaved; }

    // The code of a new supplier from the server that numbers suppliers.
    // Raises, with a message for the user, when the answer has none.
    QString requestCode() const;
    // The save on the central server (at an agency, until it has accepted
    // one), then locally, and when the local database accepts it too the
    // accounts statement. The refusal text (central or local) comes back;
    // empty when saved. A failing statement raises.
    QString save(const QString &saveSql, const QString &accountsSql);

private:
    bool m_atAgency;
    bool m_centralSaved = false;
};

} // namespace qinv
