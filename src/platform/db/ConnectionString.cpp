#include "platform/db/ConnectionString.h"

#include <utility>
#include <vector>

namespace qinv::db {

namespace {

using Pairs = std::vector<std::pair<QString, QString>>;

// Keys compare without case and without blanks, so "User ID", "user id" and
// "UserID" are one key, as the OLE DB providers take them.
QString normalKey(const QString &key)
{
    QString k;
    for (QChar c : key)
        if (!c.isSpace())
            k.append(c.toLower());
    return k;
}

// Splits "a=1; b = 2;c='x;y'" into pairs. A value may stand between double or
// single quotes (the same quote doubled inside stands for itself) so that it
// can hold a ';'; unquoted values lose their surrounding blanks.
Pairs parsePairs(const QString &text)
{
    Pairs pairs;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        const qsizetype eq = text.indexOf(QLatin1Char('='), i);
        const qsizetype semi = text.indexOf(QLatin1Char(';'), i);
        if (eq < 0 || (semi >= 0 && semi < eq)) {
            // A piece without '=' (or an empty piece between two ';') carries nothing.
            if (semi < 0)
                break;
            i = semi + 1;
            continue;
        }
        const QString key = normalKey(text.mid(i, eq - i));
        i = eq + 1;
        while (i < n && text[i].isSpace() && text[i] != QLatin1Char(';'))
            ++i;
        QString value;
        if (i < n && (text[i] == QLatin1Char('"') || text[i] == QLatin1Char('\''))) {
            const QChar quote = text[i++];
            while (i < n) {
                if (text[i] == quote) {
                    if (i + 1 < n && text[i + 1] == quote) {
                        value.append(quote);
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                value.append(text[i++]);
            }
            const qsizetype end = text.indexOf(QLatin1Char(';'), i);
            i = end < 0 ? n : end + 1;
        } else {
            const qsizetype end = text.indexOf(QLatin1Char(';'), i);
            value = text.mid(i, end < 0 ? -1 : end - i).trimmed();
            i = end < 0 ? n : end + 1;
        }
        if (!key.isEmpty())
            pairs.emplace_back(key, value);
    }
    return pairs;
}

// The last of several equal keys wins, as with the OLE DB providers.
const QString *find(const Pairs &pairs, std::initializer_list<const char *> keys)
{
    const QString *found = nullptr;
    for (const auto &[key, value] : pairs)
        for (const char *k : keys)
            if (key == QLatin1String(k))
                found = &value;
    return found;
}

// The names a server and a database go by, in either form.
const QString *serverOf(const Pairs &pairs)
{
    return find(pairs, {"datasource", "server", "address", "addr", "networkaddress"});
}

const QString *databaseOf(const Pairs &pairs)
{
    return find(pairs, {"initialcatalog", "database"});
}

// ODBC values that hold a separator, a brace or an equals sign, or that a
// parser would trim, go between braces with every '}' doubled: a value can
// only ever be the value of its own key ("srv;Driver={x}" stays a server name).
QString odbcValue(const QString &value)
{
    const bool plain = !value.contains(QLatin1Char(';')) && !value.contains(QLatin1Char('{')) &&
                       !value.contains(QLatin1Char('}')) && !value.contains(QLatin1Char('=')) &&
                       value == value.trimmed();
    if (plain)
        return value;
    QString escaped = value;
    escaped.replace(QLatin1String("}"), QLatin1String("}}"));
    return QLatin1Char('{') + escaped + QLatin1Char('}');
}

struct Server {
    QString host; // "host" or, for a named instance without a port, "host\instance"
    QString port;
};

// "Data Source" forms of SQL Server: host, host\instance, host,port,
// tcp:host,port, and "(local)" or "." for this machine. With a port the
// instance name is not needed: the port already names the instance.
Server parseDataSource(QString source)
{
    source = source.trimmed();
    if (source.startsWith(QLatin1String("tcp:"), Qt::CaseInsensitive))
        source = source.mid(4).trimmed();
    Server server;
    const qsizetype comma = source.lastIndexOf(QLatin1Char(','));
    if (comma >= 0) {
        server.port = source.mid(comma + 1).trimmed();
        source = source.left(comma).trimmed();
        const qsizetype slash = source.indexOf(QLatin1Char('\\'));
        if (slash >= 0)
            source = source.left(slash);
    }
    QString host = source;
    QString instance;
    const qsizetype slash = source.indexOf(QLatin1Char('\\'));
    if (slash >= 0) {
        host = source.left(slash);
        instance = source.mid(slash);
    }
    if (host == QLatin1String("(local)") || host == QLatin1String(".") || host.isEmpty())
        host = QStringLiteral("localhost");
    server.host = host + instance;
    return server;
}

} // namespace

ConnectionTarget connectionTarget(const QString &connectionString)
{
    const Pairs pairs = parsePairs(connectionString);
    ConnectionTarget target;
    if (const QString *source = serverOf(pairs))
        target.server = *source;
    if (const QString *database = databaseOf(pairs))
        target.database = *database;
    return target;
}

QString toOdbcConnectionString(const QString &connectionString, const QString &driver)
{
    const Pairs pairs = parsePairs(connectionString);
    if (find(pairs, {"driver", "dsn", "filedsn"}))
        return connectionString;

    // FreeTDS takes the port apart from the host and needs the protocol version
    // and the client character set; other SQL Server drivers (Microsoft's) take
    // "host,port" in SERVER and speak UTF-16 on the wide calls anyway.
    const bool freeTds = driver.contains(QLatin1String("tds"), Qt::CaseInsensitive);

    QString out =
        QLatin1String("DRIVER={") + QString(driver).replace(QLatin1String("}"), QLatin1String("}}")) + QLatin1Char('}');
    auto add = [&out](const char *key, const QString &value) {
        out += QLatin1Char(';') + QLatin1String(key) + QLatin1Char('=') + odbcValue(value);
    };

    if (const QString *source = serverOf(pairs)) {
        const Server server = parseDataSource(*source);
        if (freeTds) {
            add("SERVER", server.host);
            if (!server.port.isEmpty())
                add("PORT", server.port);
        } else {
            add("SERVER", server.port.isEmpty() ? server.host : server.host + QLatin1Char(',') + server.port);
        }
    }
    if (const QString *database = databaseOf(pairs))
        add("DATABASE", *database);
    if (const QString *user = find(pairs, {"userid", "uid", "user"}))
        add("UID", *user);
    if (const QString *password = find(pairs, {"password", "pwd"}))
        add("PWD", *password);
    if (freeTds) {
        add("TDS_Version", QStringLiteral("7.4"));
        add("ClientCharset", QStringLiteral("UTF-8"));
    }
    return out;
}

QString serverOf(const QString &connectionString)
{
    const Pairs pairs = parsePairs(connectionString);
    if (const QString *source = serverOf(pairs)) {
        const QString *port = find(pairs, {"port"});
        const QString server = source->trimmed();
        return port && !port->trimmed().isEmpty() ? server + QLatin1Char(',') + port->trimmed() : server;
    }
    if (const QString *dsn = find(pairs, {"dsn", "filedsn"}))
        return dsn->trimmed();
    return {};
}

} // namespace qinv::db
