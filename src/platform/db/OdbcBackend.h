#pragma once

#include "platform/db/Backend.h"

#include <QString>

namespace qinv::db {

// A diagnostic as the server wrote it, without the bracketed names that the
// driver manager, the driver and the data source put in front of it
// ("[FreeTDS][SQL Server]", "[Microsoft][ODBC Driver 18 for SQL Server][SQL Server]",
// "[unixODBC][Driver Manager]", "[SQLite]"). The OLE DB provider the program
// was built for handed the server's text over bare; users know it that way.
QString withoutDriverPrefixes(const QString &text);

// The backend of the program: unixODBC, wide API. Closed sessions are kept
// for the next open of the same connection string, so that an open per
// operation stays cheap (the driver manager does not pool by itself).
class OdbcBackend final : public Backend {
public:
    // `driver` is the ODBC driver name used for OLE DB strings ("FreeTDS" by default).
    explicit OdbcBackend(QString driver = QStringLiteral("FreeTDS"));
    ~OdbcBackend() override;
    std::unique_ptr<BackendSession> open(const OpenOptions &options) override;

private:
    struct Env;
    std::unique_ptr<Env> m_env;
    QString m_driver;
};

} // namespace qinv::db
