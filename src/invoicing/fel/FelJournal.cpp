#include "invoicing/fel/FelJournal.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QLockFile>
#include <QSaveFile>
#include <QThread>

#include <functional>

#include "platform/db/ConnectionString.h"
#include "platform/net/Json.h"
#include "platform/sys/Sys.h"
#include "shell/Session.h"

namespace qinv::fel {

namespace {

namespace json = net::json;
using json::Json;

// A change reads, changes and replaces the file in milliseconds: a lock older
// than this was left by a program that ended without taking it away (on
// another computer, where its process cannot be looked up), and the wait for
// a lock outlasts it. The lock is tried again at a short interval of our own:
// the holder is done within milliseconds, and QLockFile's own wait doubles
// from a tenth of a second.
constexpr int JournalStaleLockMs = 10000;
constexpr int JournalLockWaitMs = 15000;
constexpr int JournalLockRetryMs = 5;

bool takeJournalLock(QLockFile &lock)
{
    lock.setStaleLockTime(JournalStaleLockMs);
    const QDeadlineTimer deadline(JournalLockWaitMs);
    while (!lock.tryLock(0)) {
        if (lock.error() != QLockFile::LockFailedError || deadline.hasExpired())
            return false;
        QThread::msleep(JournalLockRetryMs);
    }
    return true;
}

QList<QByteArray> readJournalLines()
{
    QFile file(journalFile());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> lines = file.readAll().split('\n');
    lines.removeAll(QByteArray());
    return lines;
}

bool sameDatabaseName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Whether the entry is the certification of that document of that database,
// requested with that identifier. A line of another document, or one that
// cannot be read, is kept as it is: nothing in the file is ever dropped but
// the entries taken out.
bool isJournalEntryOf(const Json &entry, const Origin &origin, const QString &docType, const QString &serie, int numero,
                      const QString &identificador)
{
    if (json::text(entry, "tipo") != docType || json::text(entry, "serie") != serie ||
        json::text(entry, "numero") != QString::number(numero) || json::text(entry, "identificador") != identificador)
        return false;
    // Entries written before they named their database are told apart by the
    // identifier alone.
    if (!entry.contains("servidor"))
        return true;
    return sameDatabaseName(json::text(entry, "servidor"), origin.servidor) &&
           sameDatabaseName(json::text(entry, "base_datos"), origin.baseDatos);
}

bool isJournalEntryOf(const Json &entry, const Certification &c)
{
    return isJournalEntryOf(entry, c.origen, c.docType, c.serie, c.numero, c.identificador);
}

bool writeJournalLines(const QList<QByteArray> &lines)
{
    QSaveFile file(journalFile());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (const QByteArray &line : lines)
        file.write(line + '\n');
    if (!file.commit())
        return false;
    // The new file is in place under its name; without this, a power cut can
    // bring the old one back.
    sys::syncFolder(QFileInfo(journalFile()).absolutePath());
    return true;
}

// Reads the file, lets `edit` change its lines and replaces it, all under the
// journal's lock: another copy of the program in the same folder that changed
// the file in between would otherwise lose its change to this replace. `edit`
// returns false when it changed nothing. False when the lock could not be had
// or the file not written; the file is then as it was.
bool changeJournal(const std::function<bool(QList<QByteArray> &lines)> &edit)
{
    QLockFile lock(journalFile() + QStringLiteral(".lock"));
    if (!takeJournalLock(lock))
        return false;
    QList<QByteArray> lines = readJournalLines();
    if (!edit(lines))
        return true;
    return writeJournalLines(lines);
}

// Takes the certification's entries out; true when there were any.
bool removeJournalEntries(QList<QByteArray> &lines, const Certification &c)
{
    return lines.removeIf([&](const QByteArray &line) { return isJournalEntryOf(json::parse(line), c); }) > 0;
}

} // namespace

Origin sessionOrigin()
{
    const db::ConnectionTarget target = db::connectionTarget(gLogin.gConnectionString);
    return {target.server.trimmed(), target.database.trimmed()};
}

QString journalFile()
{
    return sys::programFile(QStringLiteral("FELPendientes.jsonl"));
}

bool journal(const Certification &c)
{
    Json entry = Json::object();
    entry["servidor"] = c.origen.servidor;
    entry["base_datos"] = c.origen.baseDatos;
    entry["tipo"] = c.docType;
    entry["serie"] = c.serie;
    entry["numero"] = c.numero;
    entry["identificador"] = c.identificador;
    entry["descripcion"] = c.descripcion;
    entry["numero_sat"] = c.numeroSat;
    entry["serie_sat"] = c.serieSat;
    entry["uuid"] = c.uuid;
    entry["xml_certificado"] = c.xmlCertificado;
    entry["recibida"] = c.recibida.toString(Qt::ISODateWithMs);
    const QByteArray line = json::toUtf8(entry);
    return changeJournal([&](QList<QByteArray> &lines) {
        removeJournalEntries(lines, c);
        lines << line;
        return true;
    });
}

std::optional<Certification> journaled(const Origin &origin, const QString &docType, const QString &serie, int numero,
                                       const QString &identificador)
{
    std::optional<Certification> found;
    for (const QByteArray &line : readJournalLines()) {
        const Json entry = json::parse(line);
        if (!isJournalEntryOf(entry, origin, docType, serie, numero, identificador))
            continue;
        found = Certification{docType,
                              serie,
                              numero,
                              identificador,
                              json::text(entry, "descripcion"),
                              json::text(entry, "numero_sat"),
                              json::text(entry, "serie_sat"),
                              json::text(entry, "uuid"),
                              json::text(entry, "xml_certificado"),
                              QDateTime::fromString(json::text(entry, "recibida"), Qt::ISODateWithMs),
                              origin};
    }
    return found;
}

void forget(const Certification &c)
{
    changeJournal([&](QList<QByteArray> &lines) { return removeJournalEntries(lines, c); });
}

} // namespace qinv::fel
