// The sessions the program keeps between its operations, as the server sees
// them: which connection each statement arrives on, after a failure, a
// time-out or a lost link.
#include <QJsonObject>

#include <utility>
#include <vector>

#include "FreeTdsTest.h"
#include "counts/AplicarConteo.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "shell/Database.h"
#include "shell/Session.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// Sent on the failed connection before that operation's next statement.
const QString kRollback = QStringLiteral("IF @@TRANCOUNT > 0 ROLLBACK TRANSACTION");

class SessionTest : public FreeTdsTest {
protected:
    // The statements received after the first `from`, each with the number of
    // the connection it arrived on.
    std::vector<std::pair<QString, int>> arrivals(qsizetype from = 0) const
    {
        // Keeps only batch and rpc records from the fake server's log, so logins and other records
        // never shift the indexes the tests compare.
        std::vector<std::pair<QString, int>> out;
        for (const QJsonObject &record : fake.log()) {
            const QString kind = record.value(QStringLiteral("kind")).toString();
            if (kind == QLatin1String("batch") || kind == QLatin1String("rpc"))
                out.emplace_back(record.value(QStringLiteral("text")).toString(),
                                 record.value(QStringLiteral("conn")).toInt());
        }
        // qMin caps the cut at the list size: from 5 on three statements leaves an empty list
        // rather than erasing past the end.
        out.erase(out.begin(), out.begin() + qMin<qsizetype>(from, qsizetype(out.size())));
        return out;
    }

    // The text of the DbError `sql` raises on a connection of its own, empty when it runs.
    static QString errorOf(const QString &connectionString, const QString &sql)
    {
        try {
            // The connection is local to the try, so it is destroyed whether the statement raises
            // or runs.
            db::Connection c;
            c.open(connectionString);
            c.execute(sql);
        } catch (const db::DbError &e) {
            return e.text();
        }
        return {};
    }
};

// vekFalla raises error 50001 with an accented message. vekLento waits 10000 ms, past the 1 s
// time-out the time-out case sets. vekBien answers "bien".
const QByteArray kRules = R"js({"rules": [
  {"proc": "vekFalla", "error": {"number": 50001, "message": "El artículo 'X-1' no existe"}},
  {"proc": "vekLento", "delay_ms": 10000, "columns": [{"name": "R", "type": "nvarchar(10)"}], "rows": [["tarde"]]},
  {"proc": "vekBien", "columns": [{"name": "R", "type": "nvarchar(10)"}], "rows": [["bien"]]}
]})js";

TEST_F(SessionTest, ASessionOnWhichAStatementFailedReachesNoLaterOperationThoughALaterStatementRan)
{
    const struct {
        const char *name;
        QString first; // the first statement of the operation
        // 0 for the cases without a time-out; 1 lets vekLento's 10 s wait exceed it.
        int timeout;
        QString error; // what it raises; empty: it runs
    } cases[] = {
        {"server error", QStringLiteral("EXEC vekFalla"), 0, QStringLiteral("El artículo 'X-1' no existe")},
        {"time-out", QStringLiteral("EXEC vekLento"), 1, QStringLiteral("Timeout expired")},
        {"success, the case beside", QStringLiteral("EXEC vekBien"), 0, QString()},
    };
    ASSERT_NO_FATAL_FAILURE(serve(kRules));
    signInOnServer();
    const QString bien = QStringLiteral("EXEC vekBien");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Counted per case, so each case's arrivals exclude the earlier cases' statements.
        const qsizetype before = arrivals().size();
        {
            // The block ends the operation's Connection before RunSql, so RunSql is a later
            // operation that may reuse a kept session.
            db::Connection operation;
            operation.setTimeout(c.timeout);
            operation.open(gLogin.gConnectionString);
            QString error;
            try {
                // A DbError is caught so the same connection can go on with a second statement.
                operation.execute(c.first);
            } catch (const db::DbError &e) {
                error = e.text();
            }
            EXPECT_EQ(error, c.error);
            // The operation goes on on its connection; this one runs.
            EXPECT_EQ(operation.execute(bien)[QStringLiteral("R")].toText(), QStringLiteral("bien"));
        }
        // The later operation: the connection it arrives on shows whether the operation's session
        // was kept.
        RunSql(bien);

        const auto seen = arrivals(before);
        QStringList texts;
        for (const auto &[text, conn] : seen)
            texts << text;
        // On success there is no rollback. The sequence is the first statement, then vekBien
        // twice, and RunSql reuses the operation's connection.
        if (c.error.isEmpty()) {
            EXPECT_EQ(texts, (QStringList{c.first, bien, bien}));
            ASSERT_EQ(seen.size(), 3u);
            EXPECT_EQ(seen[2].second, seen[0].second) << "a session of successes is kept for the next operation";
            continue;
        }
        // What the failure may have left open is rolled back before the
        // operation's next statement, on the same connection.
        EXPECT_EQ(texts, (QStringList{c.first, kRollback, bien, bien}));
        ASSERT_EQ(seen.size(), 4u);
        EXPECT_EQ(seen[1].second, seen[0].second);
        EXPECT_EQ(seen[2].second, seen[0].second);
        EXPECT_NE(seen[3].second, seen[0].second) << "the next operation arrived on the failed session";
    }
    // Neither the failures nor the time-out showed a box.
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(SessionTest, TheClosingCallAfterAFailedExitPostingRunsOutsideWhatTheFailureLeftOpen)
{
    // Every call of the run answers except vekSetMovInvDet, which raises. Opcion 06 returns
    // IdMovimiento 21, IdBodega 01 and Numero 501, the keys the exit posting sends.
    ASSERT_NO_FATAL_FAILURE(serve(R"js({"rules": [
      {"proc": "vekSetInventarioFisico", "params": {"OPCION": "U"}},
      {"proc": "vekGetInventarioFisico", "params": {"Opcion": "06"},
       "columns": [{"name": "Error", "type": "nvarchar(1)"}, {"name": "IdMovimiento", "type": "int"},
                   {"name": "IdBodega", "type": "nvarchar(10)"}, {"name": "Numero", "type": "int"}],
       "rows": [["T", 21, "01", 501]]},
      {"proc": "vekSetInventarioFisico", "params": {"Opcion": "07"}},
      {"proc": "vekSetMovInvDet", "error": {"number": 50000, "message": "La salida no se pudo operar"}},
      {"proc": "vekSetInventarioFisico", "params": {"Opcion": "08"}},
      {"proc": "vekBien", "columns": [{"name": "R", "type": "nvarchar(10)"}], "rows": [["bien"]]}
    ]})js"));
    signInOnServer();

    QString error;
    try {
        // Count 12, a direct adjustment, no transfer warehouse: the first statement carries
        // @NUMERO=12, @TipoAjuste=1 and @IdBodegaTra=''.
        inventario::AplicarConteo(12, inventario::TipoAjuste::Directo, QString());
    } catch (const db::DbError &e) {
        error = e.text();
    }
    EXPECT_EQ(error, QStringLiteral("La salida no se pudo operar"));
    // Besides raising the DbError, the run showed one box titled "Actualizar Salida".
    EXPECT_EQ(dialogs.takeOne().title, QStringLiteral("Actualizar Salida"));
    RunSql(QStringLiteral("EXEC vekBien"));

    const auto seen = arrivals();
    QStringList texts;
    for (const auto &[text, conn] : seen)
        texts << text;
    // The rollback follows the failed posting and precedes the closing Opcion 08 call, so the
    // closing call runs outside what the failure left open.
    EXPECT_EQ(texts, (QStringList{QStringLiteral("EXEC vekSetInventarioFisico @OPCION = 'U', @IDUSUARIO='ana', "
                                                 "@NUMERO=12,@TipoAjuste=1,@IdBodegaTra=''"),
                                  QStringLiteral("Exec vekGetInventarioFisico @Opcion='06', @Numero=12"),
                                  QStringLiteral("Exec vekSEtInventarioFisico @Opcion='07', @Numero=12"),
                                  QStringLiteral("Exec vekSetMovInvDet @IDMOVIMIENTO=21, @IDBODEGA='01', @NUMERO=501"),
                                  kRollback, QStringLiteral("Exec vekSEtInventarioFisico @Opcion='08', @Numero=12"),
                                  QStringLiteral("EXEC vekBien")}));
    ASSERT_EQ(seen.size(), 7u);
    // Statements 1 to 5 share the run's connection; only vekBien, a later operation, arrives on
    // another.
    for (std::size_t i = 1; i < 6; ++i)
        EXPECT_EQ(seen[i].second, seen[0].second) << "the run's statements share its connection";
    EXPECT_NE(seen[6].second, seen[0].second) << "the next operation arrived on the run's failed session";
}

TEST_F(SessionTest, ALostSessionClosesTheKeptSessionsOfEveryCatalogOfItsServerAndOnlyOfIt)
{
    ASSERT_NO_FATAL_FAILURE(serve(kRules));
    signInOnServer();
    // A second fake server, to show that a loss on one server leaves the other's kept sessions
    // alone.
    TdsFake other;
    ASSERT_EQ(other.start(kRules), QString());
    const QString company = gLogin.gConnectionString;
    const QString system = gLogin.gSistemaConnectionString;
    // The other server's catalog, a third target besides the company and system catalogs.
    const QString elsewhere = ConnectionStringFor(other.server(), QStringLiteral("QuorvantelaOne"));
    const QString bien = QStringLiteral("EXEC vekBien");

    // One kept session per catalog of the server, and one of another server.
    for (const QString &target : {company, system, elsewhere})
        EXPECT_EQ(errorOf(target, bien), QString());
    // The company and system catalogs each logged in once to the first server.
    ASSERT_EQ(fake.records(QStringLiteral("login")).size(), 2u);
    // The connection number of the other server's kept session, compared after the loss.
    const int elsewhereConn = other.records(QStringLiteral("batch")).back().value(QStringLiteral("conn")).toInt();

    // The server goes down and comes back: the kept sessions to it are gone.
    const int port = fake.port();
    fake.stop();
    // Restarted on the same port, so the connection strings still point at the server while the
    // sessions kept before the stop are dead.
    ASSERT_EQ(fake.start(kRules, port), QString());

    // The company catalog's kept session is the one that finds the loss, and its statement fails
    // with the lost-connection message.
    EXPECT_EQ(errorOf(company, bien), lostConnectionMessage());
    // The loss has closed the system catalog's kept session too, so its statement runs on a new
    // login to Sistema_Vek.
    EXPECT_EQ(errorOf(system, bien), QString()) << "the other catalog's kept session was tried after the loss";
    EXPECT_EQ(fake.records(QStringLiteral("login")).back().value(QStringLiteral("database")).toString(),
              QStringLiteral("Sistema_Vek"));
    // The other server's session lives on and is used again.
    EXPECT_EQ(errorOf(elsewhere, bien), QString());
    // No new login on the other server: the statement went out on the session kept before the
    // loss.
    EXPECT_EQ(other.records(QStringLiteral("login")).size(), 1u);
    EXPECT_EQ(other.records(QStringLiteral("batch")).back().value(QStringLiteral("conn")).toInt(), elsewhereConn);
    other.stop();
}

} // namespace
