/*
 * Finds document categories in kDocumentCategories by id and turns a category into its list
 * statement, the web link of a stored file and its window caption. It also reads the refusal text
 * from a write's answer. CurrentDocumentCategory takes the id from gHand.gIdOpcionDoc and throws
 * when no category has it.
 */
#include "lots/DocumentCategories.h"

#include <stdexcept>

#include <QUrl>

#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "shell/Session.h"

namespace qinv {

const DocumentCategory *FindDocumentCategory(int id)
{
    for (const DocumentCategory &category : kDocumentCategories)
        if (id == category.id)
            return &category;
    return nullptr;
}

const DocumentCategory *FindDocumentCategory(const QString &id)
{
    bool ok = false;
    const int number = id.toInt(&ok);
    // Only plain decimal text matches: "7" finds category 7, but "07" gives null, because
    // QString::number(7) is "7".
    return ok && id == QString::number(number) ? FindDocumentCategory(number) : nullptr;
}

const DocumentCategory &CurrentDocumentCategory()
{
    if (const DocumentCategory *category = FindDocumentCategory(gHand.gIdOpcionDoc))
        return *category;
    throw std::runtime_error(
        QStringLiteral("No se conoce la categoría de documentos [%1].").arg(gHand.gIdOpcionDoc).toStdString());
}

QString LotKeyLiteral(const QString &key)
{
    bool ok = false;
    const qint64 number = key.trimmed().toLongLong(&ok);
    // Text that is not a number becomes the literal 0. For example, " 12 " gives 12 and "abc"
    // gives 0.
    return db::sqlNum(ok ? number : qint64(0));
}

qint64 KeyNumber(const QString &key)
{
    bool ok = false;
    const qint64 number = key.trimmed().toLongLong(&ok);
    // Unlike LotKeyLiteral, a key that is not a number throws instead of becoming 0.
    if (!ok)
        throw std::runtime_error(QStringLiteral("La clave [%1] no es un número.").arg(key).toStdString());
    return number;
}

QString DocumentListSql(const DocumentCategory &category, const QString &ownerKey)
{
    // Numeric owners go in as a number literal, and all others go through sqlText.
    const QString owner = category.ownerIsNumber ? LotKeyLiteral(ownerKey) : db::sqlText(ownerKey);
    return QStringLiteral("Exec vekGetDocumentos @Opcion='") + QLatin1String(category.listOption) +
           QStringLiteral("', @") + QLatin1String(category.ownerParam) + QLatin1Char('=') + owner;
}

QString DocumentLink(const DocumentCategory &category, const QString &server, const QString &ownerKey,
                     const QString &oLink, const QString &fileName)
{
    QUrl url(QStringLiteral("http://") + server);
    const QString ownerFolder = category.folderFromRecord ? oLink : ownerKey;
    url.setPath(url.path(QUrl::FullyDecoded) + QLatin1Char('/') + QLatin1String(category.folder) + QLatin1Char('/') +
                    ownerFolder + QLatin1Char('/') + fileName,
                QUrl::DecodedMode);
    return url.toString(QUrl::FullyEncoded);
}

QString DocumentsCaption(const DocumentCategory &category, const QString &ownerText)
{
    const QString caption = QLatin1String(category.caption);
    return category.ownerInCaption ? caption + ownerText : caption;
}

std::optional<QString> DocumentRefusal(const db::Recordset &rs)
{
    // An answer with no rows counts as accepted.
    if (rs.recordCount() == 0)
        return std::nullopt;
    if (rs.hasColumn(QStringLiteral("Error"))) {
        const QString error = rs[QStringLiteral("Error")].textOr(QString()).trimmed();
        // An Error column that is blank or "0" means no error. Otherwise MSG is preferred to the
        // Error text when MSG is present and not empty.
        if (!error.isEmpty() && error != QLatin1String("0")) {
            const QString msg =
                rs.hasColumn(QStringLiteral("MSG")) ? rs[QStringLiteral("MSG")].textOr(QString()) : QString();
            return msg.isEmpty() ? error : msg;
        }
    }
    // A nonzero ERRNUM refuses with ERRDESC, or with the number as text when there is no
    // description.
    if (rs.hasColumn(QStringLiteral("ERRNUM")) && rs[QStringLiteral("ERRNUM")].intOr(0) != 0) {
        const QString desc =
            rs.hasColumn(QStringLiteral("ERRDESC")) ? rs[QStringLiteral("ERRDESC")].textOr(QString()) : QString();
        return desc.isEmpty() ? rs[QStringLiteral("ERRNUM")].toText() : desc;
    }
    return std::nullopt;
}

} // namespace qinv
