#pragma once

#include "platform/db/Backend.h"

#include <QString>

namespace qinv::db {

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
