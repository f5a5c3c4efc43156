#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/db/Backend.h"
#include "support/Printers.h"

namespace qinv::test {

// One literal of a statement as the server would read it.
struct SqlValue {
    QString text;        // the value: unquoted, doubled quotes undone
    bool quoted = false; // '...' or N'...'
    bool isNull = false;
    bool binary = false; // 0x... or a bound binary parameter
    QByteArray bytes;    // the bytes of a binary value
};

// A statement the fake received.
struct Statement {
    QString text;
    QString connectionString;
    db::CursorLocation cursor = db::CursorLocation::Client;
    int timeout = 0;
    QString procedure; // for EXEC statements; empty for plain ones
    // In their order; positional arguments and the values bound to the "?"
    // markers of a plain statement are named "1", "2", ...
    std::vector<std::pair<QString, SqlValue>> params;

    bool isExec() const { return !procedure.isEmpty(); }
    bool hasParam(const QString &name) const { return find(name) != nullptr; }
    // The value of a parameter (name without "@", any case); fails the test when absent.
    QString param(const QString &name) const;
    const SqlValue *find(const QString &name) const;
    // Names in order, as sent.
    QStringList paramNames() const;
};

// Parses one statement text. EXEC/Exec/exec + procedure + @NAME=literal list
// (or positional literals); anything else is kept as a plain statement. A text
// that starts as EXEC but is not a clean list of literals yields nullopt: a
// quote left undoubled shows up here.
std::optional<Statement> parseStatement(const QString &text);

// The answers of one scripted rule, in order; the last one repeats.
class Reply {
public:
    Reply &rows(const QStringList &columns, const std::vector<QVariantList> &rows = {});
    Reply &row(const QStringList &columns, const QVariantList &row) { return rows(columns, {row}); }
    Reply &fails(const QString &serverMessage);
    // Only on connections whose string contains `part`.
    Reply &server(const QString &part);

private:
    friend class FakeServer;
    struct Answer {
        QStringList columns;
        std::vector<QVariantList> rows;
        std::optional<QString> failure;
    };
    QString m_procedure;                 // EXEC rules
    std::map<QString, QString> m_params; // upper-cased names
    QString m_text;                      // plain-statement rules
    QString m_server;
    std::deque<Answer> m_answers;
    int m_order = 0;
};

// The database server of the tests: installed as the backend, it records every
// statement and answers from scripted rules. An unscripted statement fails the
// test with its text.
class FakeServer final : public db::Backend, public std::enable_shared_from_this<FakeServer> {
public:
    // EXEC of `procedure` (any case) whose parameters include `params` (names in
    // any case, values compared as sent). The most specific rule wins; among
    // equals, the latest.
    Reply &on(const QString &procedure, const std::map<QString, QString> &params = {});
    // A plain statement, compared exactly.
    Reply &onText(const QString &text);
    // Connections whose string contains `part` cannot be opened.
    void unreachable(const QString &part, const QString &providerMessage);

    const std::vector<Statement> &statements() const { return m_statements; }
    const Statement &last() const;
    std::vector<Statement> calls(const QString &procedure) const;
    QStringList texts() const;
    // The texts of the statements received after the first `from`: a test
    // notes statements().size() and keeps its scripts, which clear() drops.
    QStringList textsSince(size_t from) const;
    int opened() const { return m_opened; }
    int openNow() const { return m_live; }
    void clear();

    std::unique_ptr<db::BackendSession> open(const db::OpenOptions &options) override;

private:
    class Session;
    db::Recordset answer(const Statement &statement);

    std::vector<std::unique_ptr<Reply>> m_rules;
    std::vector<std::pair<QString, QString>> m_unreachable;
    std::vector<Statement> m_statements;
    int m_opened = 0;
    int m_live = 0;
};

} // namespace qinv::test
