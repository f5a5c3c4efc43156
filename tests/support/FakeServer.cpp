/*
 * Fakes the database server for tests: every statement a session sends is parsed into a Statement,
 * with procedure and named or numbered parameters, stamped with the session's connection string,
 * cursor and timeout, recorded, and answered from rules set up with on or onText. answer picks the
 * best matching rule by a score; each Reply gives its answers in order and repeats the last. Parts
 * registered with unreachable make open throw instead of handing out a session. Sessions hold the
 * server through a shared pointer and count themselves in m_live.
 */
#include "support/FakeServer.h"

#include <cctype>

#include <gtest/gtest.h>

#include "platform/db/DbError.h"

namespace qinv::test {

namespace {

// The dot keeps a qualified name such as a schema and procedure together as one identifier.
bool isIdentChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('.');
}

// A small reader of T-SQL literals over the text of one statement.
class Reader {
public:
    // Holds a reference, so the text must outlive the reader.
    explicit Reader(const QString &text) : m_s(text) {}
    void skipBlanks()
    {
        while (m_i < m_s.size() && m_s[m_i].isSpace())
            ++m_i;
    }
    bool atEnd()
    {
        // A ";" counts as the end only when nothing but blanks follows it; in "x; y" the position
        // stays on ";" and atEnd is false.
        skipBlanks();
        // A statement may end with one ";".
        if (m_i < m_s.size() && m_s[m_i] == QLatin1Char(';')) {
            qsizetype j = m_i + 1;
            while (j < m_s.size() && m_s[j].isSpace())
                ++j;
            if (j == m_s.size())
                m_i = j;
        }
        return m_i >= m_s.size();
    }
    bool eat(QChar c)
    {
        skipBlanks();
        if (m_i < m_s.size() && m_s[m_i] == c) {
            ++m_i;
            return true;
        }
        return false;
    }
    QString ident()
    {
        skipBlanks();
        const qsizetype start = m_i;
        while (m_i < m_s.size() && isIdentChar(m_s[m_i]))
            ++m_i;
        return m_s.mid(start, m_i - start);
    }
    // Reads one of four forms: a quoted string with an optional N prefix, a 0x binary, a number,
    // or NULL; anything else is nullopt.
    std::optional<SqlValue> literal()
    {
        skipBlanks();
        if (m_i >= m_s.size())
            return std::nullopt;
        SqlValue v;
        // The N prefix is skipped only when a quote follows, so a word such as NULL is left for
        // the identifier branch.
        if ((m_s[m_i] == QLatin1Char('N') || m_s[m_i] == QLatin1Char('n')) && m_i + 1 < m_s.size() &&
            m_s[m_i + 1] == QLatin1Char('\''))
            ++m_i;
        if (m_s[m_i] == QLatin1Char('\'')) {
            ++m_i;
            v.quoted = true;
            for (;;) {
                if (m_i >= m_s.size())
                    return std::nullopt; // unterminated
                if (m_s[m_i] == QLatin1Char('\'')) {
                    // Two quotes inside a string stand for one: 'it''s' reads as it's.
                    if (m_i + 1 < m_s.size() && m_s[m_i + 1] == QLatin1Char('\'')) {
                        v.text += QLatin1Char('\'');
                        m_i += 2;
                        continue;
                    }
                    ++m_i;
                    return v;
                }
                v.text += m_s[m_i++];
            }
        }
        if (m_s[m_i] == QLatin1Char('0') && m_i + 1 < m_s.size() &&
            (m_s[m_i + 1] == QLatin1Char('x') || m_s[m_i + 1] == QLatin1Char('X'))) {
            const qsizetype start = m_i;
            m_i += 2;
            while (m_i < m_s.size() && isxdigit(m_s[m_i].toLatin1()))
                ++m_i;
            v.text = m_s.mid(start, m_i - start);
            // The text still includes "0x", so an odd length means an odd number of hex digits:
            // "0x1A2" is rejected.
            if (v.text.size() % 2 != 0)
                return std::nullopt;
            v.binary = true;
            v.bytes = QByteArray::fromHex(v.text.mid(2).toLatin1());
            return v;
        }
        const qsizetype start = m_i;
        if (m_s[m_i] == QLatin1Char('-') || m_s[m_i] == QLatin1Char('+'))
            ++m_i;
        while (m_i < m_s.size() && (m_s[m_i].isDigit() || m_s[m_i] == QLatin1Char('.')))
            ++m_i;
        if (m_i > start) {
            v.text = m_s.mid(start, m_i - start);
            bool ok = false;
            v.text.toDouble(&ok);
            if (!ok)
                return std::nullopt;
            return v;
        }
        const QString word = ident();
        if (word.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0) {
            v.isNull = true;
            return v;
        }
        return std::nullopt;
    }

private:
    const QString &m_s;
    qsizetype m_i = 0;
};

QString upper(const QString &s)
{
    // Names that differ only in case become one key in a rule's parameter map.
    return s.toUpper();
}

} // namespace

const SqlValue *Statement::find(const QString &name) const
{
    // Names match in any case; with a name given twice, the first one wins.
    for (const auto &[n, v] : params)
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return &v;
    return nullptr;
}

QString Statement::param(const QString &name) const
{
    if (const SqlValue *v = find(name))
        return v->text;
    ADD_FAILURE() << "The statement has no parameter " << name.toStdString() << ": " << text.toStdString();
    return {};
}

QStringList Statement::paramNames() const
{
    QStringList names;
    for (const auto &p : params)
        names << p.first;
    return names;
}

std::optional<Statement> parseStatement(const QString &text)
{
    Statement st;
    st.text = text;
    Reader r(text);
    const QString head = r.ident();
    if (head.compare(QLatin1String("EXEC"), Qt::CaseInsensitive) != 0 &&
        head.compare(QLatin1String("EXECUTE"), Qt::CaseInsensitive) != 0)
        return st; // a plain statement
    st.procedure = r.ident();
    if (st.procedure.isEmpty())
        return std::nullopt;
    // A procedure called without arguments.
    if (r.atEnd())
        return st;
    int position = 0;
    do {
        QString name;
        if (r.eat(QLatin1Char('@'))) {
            name = r.ident();
            if (name.isEmpty() || !r.eat(QLatin1Char('=')))
                return std::nullopt;
        } else {
            // Unnamed values are numbered among themselves: "EXEC p 5, @a=1, 7" gives parameters
            // "1", "a" and "2".
            name = QString::number(++position);
        }
        const auto value = r.literal();
        if (!value)
            return std::nullopt;
        st.params.emplace_back(name, *value);
    } while (r.eat(QLatin1Char(',')));
    // Anything left after the last value makes the statement unreadable.
    if (!r.atEnd())
        return std::nullopt;
    return st;
}

Reply &Reply::rows(const QStringList &columns, const std::vector<QVariantList> &rows)
{
    // Each call adds one answer; successive matching statements take them in order.
    m_answers.push_back({columns, rows, std::nullopt});
    return *this;
}

Reply &Reply::fails(const QString &serverMessage)
{
    m_answers.push_back({{}, {}, serverMessage});
    return *this;
}

Reply &Reply::server(const QString &part)
{
    // Restricts the rule to connection strings that contain this part, which also raises its score
    // in answer.
    m_server = part;
    return *this;
}

class FakeServer::Session final : public db::BackendSession {
public:
    Session(std::shared_ptr<FakeServer> server, db::OpenOptions options)
        : m_server(std::move(server)), m_options(std::move(options))
    {
        // Lets a test see how many sessions are still open; the shared pointer keeps the server
        // alive while they are.
        ++m_server->m_live;
    }
    ~Session() override { --m_server->m_live; }

    db::Recordset execute(const QString &sql) override
    {
        auto parsed = parseStatement(sql);
        if (!parsed) {
            ADD_FAILURE() << "The server could not read the statement: " << sql.toStdString();
            // An unreadable statement fails the test and also throws as a server syntax error
            // would, so the program's error path runs.
            throw db::DbError(QStringLiteral("Incorrect syntax: ") + sql);
        }
        parsed->connectionString = m_options.connectionString;
        parsed->cursor = m_options.cursor;
        parsed->timeout = m_options.timeoutSeconds;
        m_server->m_statements.push_back(*parsed);
        return m_server->answer(m_server->m_statements.back());
    }

    db::Recordset callProcedure(const QString &procedure, const std::vector<db::ProcParam> &params) override
    {
        // Procedure calls are rendered to EXEC text and then parsed and recorded like any other
        // statement.
        return execute(db::renderProcedureCall(procedure, params));
    }

    // Recorded as sent, "?" markers and all, with the bound values as the
    // statement's parameters "1", "2", ...
    db::Recordset executeBound(const QString &sql, const std::vector<db::ProcParam> &params) override
    {
        Statement st;
        st.text = sql;
        st.connectionString = m_options.connectionString;
        st.cursor = m_options.cursor;
        st.timeout = m_options.timeoutSeconds;
        // A count mismatch is reported but the statement is still recorded and answered.
        if (sql.count(QLatin1Char('?')) != qsizetype(params.size()))
            ADD_FAILURE() << params.size() << " values for the markers of: " << sql.toStdString();
        int position = 0;
        for (const db::ProcParam &p : params) {
            SqlValue v;
            switch (p.kind) {
            case db::ProcParam::Kind::Text:
                v.text = p.value;
                v.quoted = true;
                break;
            case db::ProcParam::Kind::Int64:
                v.text = QString::number(p.number);
                break;
            case db::ProcParam::Kind::Binary:
                v.binary = true;
                v.bytes = p.bytes;
                // Binary values are shown as "0x" and upper-case hex: bytes 0x0a and 0xff give
                // "0x0AFF".
                v.text = QLatin1String("0x") + QString::fromLatin1(p.bytes.toHex()).toUpper();
                break;
            }
            st.params.emplace_back(QString::number(++position), v);
        }
        m_server->m_statements.push_back(st);
        return m_server->answer(m_server->m_statements.back());
    }

private:
    std::shared_ptr<FakeServer> m_server;
    db::OpenOptions m_options;
};

Reply &FakeServer::on(const QString &procedure, const std::map<QString, QString> &params)
{
    auto rule = std::make_unique<Reply>();
    rule->m_procedure = procedure;
    for (const auto &[name, value] : params)
        rule->m_params[upper(name)] = value;
    rule->m_order = int(m_rules.size());
    m_rules.push_back(std::move(rule));
    return *m_rules.back();
}

Reply &FakeServer::onText(const QString &text)
{
    auto rule = std::make_unique<Reply>();
    rule->m_text = text;
    rule->m_order = int(m_rules.size());
    m_rules.push_back(std::move(rule));
    return *m_rules.back();
}

void FakeServer::unreachable(const QString &part, const QString &providerMessage)
{
    m_unreachable.emplace_back(part, providerMessage);
}

const Statement &FakeServer::last() const
{
    static const Statement none;
    if (m_statements.empty()) {
        ADD_FAILURE() << "The server received no statement";
        return none;
    }
    return m_statements.back();
}

std::vector<Statement> FakeServer::calls(const QString &procedure) const
{
    std::vector<Statement> out;
    for (const Statement &s : m_statements)
        if (s.procedure.compare(procedure, Qt::CaseInsensitive) == 0)
            out.push_back(s);
    return out;
}

QStringList FakeServer::texts() const
{
    QStringList out;
    for (const Statement &s : m_statements)
        out << s.text;
    return out;
}

QStringList FakeServer::textsSince(size_t from) const
{
    QStringList out;
    for (size_t i = from; i < m_statements.size(); ++i)
        out << m_statements[i].text;
    return out;
}

void FakeServer::clear()
{
    m_rules.clear();
    m_unreachable.clear();
    m_statements.clear();
    // m_live is left as it is, since sessions may still be open.
    m_opened = 0;
}

std::unique_ptr<db::BackendSession> FakeServer::open(const db::OpenOptions &options)
{
    for (const auto &[part, message] : m_unreachable)
        if (options.connectionString.contains(part))
            throw db::DbError(message);
    ++m_opened;
    // shared_from_this requires that this server is owned by a shared pointer.
    return std::make_unique<Session>(shared_from_this(), options);
}

db::Recordset FakeServer::answer(const Statement &st)
{
    Reply *best = nullptr;
    int bestScore = -1;
    // Each matching rule is scored: 1000 for a server restriction, plus one per parameter it names
    // for a procedure rule. Example: for "EXEC p @id=5", on("p") scores 0 and on("p", {id: 5})
    // scores 1, while on("p") restricted to a server scores 1000 and wins.
    for (const auto &rule : m_rules) {
        if (!rule->m_server.isEmpty() && !st.connectionString.contains(rule->m_server))
            continue;
        int score = rule->m_server.isEmpty() ? 0 : 1000;
        if (!rule->m_text.isEmpty()) {
            // Text rules compare the whole text exactly, case and blanks included.
            if (st.text != rule->m_text)
                continue;
        } else {
            if (st.procedure.compare(rule->m_procedure, Qt::CaseInsensitive) != 0)
                continue;
            bool all = true;
            for (const auto &[name, value] : rule->m_params) {
                const SqlValue *v = st.find(name);
                // Values compare by their text: the content without quotes for strings, the digits
                // as written for numbers, so "5.0" does not match a rule value "5".
                if (!v || v->text != value) {
                    all = false;
                    break;
                }
            }
            if (!all)
                continue;
            score += int(rule->m_params.size());
        }
        // Ties go to the later rule, so a rule added afterwards overrides an equal one.
        if (score >= bestScore) {
            best = rule.get();
            bestScore = score;
        }
    }
    // The best rule is chosen before its answers are checked, so a best rule without answers makes
    // the statement unscripted even if a lower-scoring rule has answers.
    if (!best || best->m_answers.empty()) {
        ADD_FAILURE() << "Unscripted statement: " << st.text.toStdString()
                      << "\n  on: " << st.connectionString.toStdString();
        throw db::DbError(QStringLiteral("Unscripted statement: ") + st.text);
    }
    Reply::Answer a = best->m_answers.front();
    // The last answer is never popped, so it repeats for every later match.
    if (best->m_answers.size() > 1)
        best->m_answers.pop_front();
    if (a.failure)
        throw db::DbError(*a.failure);
    return db::Recordset(a.columns, a.rows);
}

} // namespace qinv::test
