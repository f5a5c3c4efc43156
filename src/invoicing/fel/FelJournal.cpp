#include "invoicing/fel/FelJournal.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QLockFile>
#include <QThread>

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>

#include "invoicing/fel/FelJournalLine.h"
#include "platform/db/ConnectionString.h"
#include "platform/net/Json.h"
#include "platform/net/Wait.h"
#include "platform/sys/Sys.h"
#include "shell/Session.h"

namespace qinv::fel {

namespace {

namespace json = net::json;
using json::Json;

// A change reads, changes and replaces the file in milliseconds: a lock that
// stays as it is for longer was left by a program that ended without taking it
// away (on another computer, where its process cannot be looked up), and the
// wait for a lock outlasts it. The lock is tried again at a short interval of
// our own: the holder is done within milliseconds, and QLockFile's own wait
// doubles from a tenth of a second.
constexpr int JournalStaleLockMs = 10000;
constexpr int JournalLockWaitMs = 15000;
constexpr int JournalLockRetryMs = 5;

int staleLockMs = JournalStaleLockMs;
int lockWaitMs = JournalLockWaitMs;

// One holder's lock: what QLockFile wrote in it (process, program, computer) and its date. Another
// holder's lock differs in one or the other, also when the file server's dates are coarse.
struct LockSeen {
    QByteArray holder;
    QDateTime date;
    bool operator==(const LockSeen &) const = default;
};

std::optional<LockSeen> lockSeen(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The date of the file just read, not of one that replaced it meanwhile.
    return LockSeen{file.read(4096), file.fileTime(QFileDevice::FileModificationTime)};
}

// Takes away a lock judged left behind, unless another program took it away first and holds its own.
// Qt does not take away the lock of a live program of this computer, however long it has been held.
bool removeLeftLock(QLockFile &lock, const QString &path, const LockSeen &seen, qint64 watchedMs)
{
    QLockFile removing(path + QStringLiteral(".rmlock"));
    if (!removing.tryLock(0) || lockSeen(path) != seen || !lock.removeStaleLockFile())
        return false;
    qWarning("FEL journal: lock %s dated %s, unchanged for %lld ms, taken away as left behind", qUtf8Printable(path),
             qUtf8Printable(seen.date.toUTC().toString(Qt::ISODate)), static_cast<long long>(watchedMs));
    return true;
}

bool takeJournalLock(QLockFile &lock, const QString &path)
{
    // Qt clears at once the locks of ended programs of this computer. It would judge the others by the
    // distance of their date from this computer's clock, which says nothing of a lock another computer
    // dated by its own clock: they are judged below by how long this program has watched them unchanged.
    lock.setStaleLockTime(0);
    const QDeadlineTimer deadline(lockWaitMs);
    // The user sees that the program waits: windows disabled, the wait cursor, repainted.
    std::optional<net::WaitScope> busy;
    std::optional<LockSeen> watching;
    QElapsedTimer watched;
    while (!lock.tryLock(0)) {
        if (lock.error() != QLockFile::LockFailedError)
            return false;
        // Another holder, another lock: it is watched anew.
        const std::optional<LockSeen> seen = lockSeen(path);
        if (seen && seen != watching) {
            watching = seen;
            watched.start();
        } else if (seen && watched.elapsed() > staleLockMs) {
            if (removeLeftLock(lock, path, *seen, watched.elapsed()))
                continue;
            // Still there: it is watched for the stale time again before the next try to take it away.
            watched.restart();
        }
        if (deadline.hasExpired())
            return false;
        if (busy)
            busy->progress();
        else
            busy.emplace();
        QThread::msleep(JournalLockRetryMs);
    }
    return true;
}

// The journal's lines; none when the file is there but could not be read whole, or is not there while a journal a
// replace could not put in its place is kept beside it. A file that is not there is otherwise an empty journal.
std::optional<QList<QByteArray>> readJournalLines()
{
    const std::optional<QByteArray> text = sys::readFile(journalFile());
    if (!text)
        return std::nullopt;
    QList<QByteArray> lines = text->split('\n');
    lines.removeAll(QByteArray());
    return lines;
}

// What is left of a line once entries are taken out of it, when it is nothing anyone could read: blanks,
// NUL bytes, a byte-order mark.
bool isFiller(QByteArray rest)
{
    rest.replace("\xEF\xBB\xBF", "");
    return std::all_of(rest.cbegin(), rest.cend(),
                       [](char c) { return c == '\0' || c == ' ' || c == '\t' || c == '\r'; });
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
    QByteArray text;
    for (const QByteArray &line : lines)
        text += line + '\n';
    // Read by other copies without the lock: it is replaced whole, never written in place where they could read it
    // cut short.
    if (sys::replaceFile(journalFile(), text, sys::InPlace::Never).saved != sys::Saved::Yes)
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
// or the file not written; the file is then as it was, but where its new text
// was kept beside it (sys::Saved::Elsewhere: the file gone or changed, or not
// to be looked at).
bool changeJournal(const std::function<bool(QList<QByteArray> &lines)> &edit)
{
    const QString lockPath = journalFile() + QStringLiteral(".lock");
    QLockFile lock(lockPath);
    if (!takeJournalLock(lock, lockPath))
        return false;
    // Replaced by what could be read of it, the journal would lose the entries that could not.
    std::optional<QList<QByteArray>> lines = readJournalLines();
    if (!lines)
        return false;
    if (!edit(*lines))
        return true;
    return writeJournalLines(*lines);
}

// Takes the certification's entries out; true when there were any. The rest of a line is kept as it is,
// other entries and what cannot be read alike; a line left with nothing to read goes. Each line is
// copied once, however many entries go.
bool removeJournalEntries(QList<QByteArray> &lines, const Certification &c)
{
    bool removed = false;
    QList<QByteArray> kept;
    kept.reserve(lines.size());
    for (const QByteArray &line : std::as_const(lines)) {
        QByteArray rest;
        qsizetype from = 0;
        bool changed = false;
        for (const LineEntry &entry : entriesOf(line)) {
            if (!isJournalEntryOf(entry.entry, c))
                continue;
            rest.append(line.constData() + from, entry.from - from);
            from = entry.from + entry.length;
            changed = true;
        }
        if (!changed) {
            kept.push_back(line);
            continue;
        }
        removed = true;
        rest.append(line.constData() + from, line.size() - from);
        if (!isFiller(rest))
            kept.push_back(std::move(rest));
    }
    if (removed)
        lines = std::move(kept);
    return removed;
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

JournalLookup journaled(const Origin &origin, const QString &docType, const QString &serie, int numero,
                        const QString &identificador)
{
    const std::optional<QList<QByteArray>> lines = readJournalLines();
    if (!lines)
        return {false, std::nullopt};
    std::optional<Certification> found;
    for (const QByteArray &line : *lines) {
        for (const LineEntry &kept : entriesOf(line)) {
            const Json &entry = kept.entry;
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
    }
    return {true, found};
}

void setJournalLockTimes(int staleMs, int waitMs)
{
    staleLockMs = staleMs > 0 ? staleMs : JournalStaleLockMs;
    lockWaitMs = waitMs > 0 ? waitMs : JournalLockWaitMs;
}

bool forget(const Certification &c)
{
    return changeJournal([&](QList<QByteArray> &lines) { return removeJournalEntries(lines, c); });
}

} // namespace qinv::fel
