#pragma once

#include <QString>

#include <functional>

namespace qinv {

namespace db {
class Recordset;
}

// True when the program runs at an agency, not at the central one: keys are
// then handed out by the central server and every write goes there first.
bool AtAgency();

// A statement run on the central server (its own connection, opened and
// closed for it).
db::Recordset RunCentralSql(const QString &sql);
// On the central server at an agency, else on the main database.
db::Recordset RunNumberingSql(const QString &sql);

// A write that an agency makes first on the central server and then, the
// same statement, on its own database; at the central agency only on the
// main database. It remembers a write that the central server took but the
// agency's database did not: the next run then repeats that statement on the
// agency's database alone, so the two never hold different records.
class AgencyWrite {
public:
    // The refusal text in a write's answer; empty when it was accepted.
    using Refusal = std::function<QString(const db::Recordset &)>;

    struct Outcome {
        QString refusal;          // empty: written everywhere
        bool centralOnly = false; // the central server holds it, the agency does not
    };

    explicit AgencyWrite(Refusal refusal) : m_refusal(std::move(refusal)) {}

    // The statement the agency's database still lacks, or empty.
    const QString &pending() const { return m_pending; }
    bool isPending() const { return !m_pending.isEmpty(); }

    // Runs `sql`, or the pending statement when there is one. A failure of
    // the central step (or of the only step) raises as it comes; a failure of
    // the agency's step after the central one is returned as a refusal.
    Outcome run(const QString &sql);

private:
    Refusal m_refusal;
    QString m_pending;
};

} // namespace qinv
