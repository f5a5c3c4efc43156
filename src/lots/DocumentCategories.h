#pragma once

#include <QString>

#include <optional>

namespace qinv {

namespace db {
class Recordset;
}

// The owners documents hang from. The document windows learn which one they
// serve from gIdOpcionDoc ("1" to "4", set by whoever opens the documents
// window) and find everything that differs between them in this one table.
struct DocumentCategory {
    int id;                 // gIdOpcionDoc as a number
    const char *listOption; // option of vekGetDocumentos that lists an owner's documents
    const char *ownerParam; // the parameter naming the owner in that list
    bool ownerIsNumber;     // the owner goes bare (lot keys), else quoted
    const char *folder;     // the category's folder on the document server
    bool folderFromRecord;  // the owner's folder is the record's oLink, not the owner key
    const char *caption;    // caption of the documents window; an item's text follows it
    bool ownerInCaption;
    bool defaultFlag;     // the "PDT" column: shown, and editable with X05
    bool supplierColumns; // "Proveedor" and "Tipo Articulo" shown
    // The account of the category on the document server's FTP side. The
    // server knows these accounts as they stand, like the database's own
    // login; they never go into a message or a log.
    const char *ftpUser;
    const char *ftpPassword;
};

inline constexpr DocumentCategory kDocumentCategories[] = {
    {1, "01", "IdLote", true, "certis", false, "Documentos", false, true, true, "certis", "qm4713RW"},
    {2, "08", "IdArticulo", false, "ftpArticulos", true, "Documentos del Articulo: ", true, false, true, "ftpArticulos",
     "tp6159KX"},
    {3, "09", "IdProveedor", false, "ftpProveedores", false, "Documentos del Proveedor", false, false, true,
     "ftpProveedores", "tp6159KX"},
    {4, "10", "IdVersionFormula", false, "ftpFormulas", false, "Documentos", false, false, false, "ftpFormulas",
     "tp6159KX"},
};

// The categories by their id.
inline constexpr int DocLote = 1;
inline constexpr int DocArticulo = 2;
inline constexpr int DocProveedor = 3;
inline constexpr int DocVersionFormula = 4;

// The category named by `id` ("1" to "4"), or null.
const DocumentCategory *FindDocumentCategory(const QString &id);
const DocumentCategory *FindDocumentCategory(int id);
// The category of gIdOpcionDoc; raises std::runtime_error when it names none.
const DocumentCategory &CurrentDocumentCategory();

// A lot key as the document statements send it bare: the key when it is a
// whole number, else 0, so that a key never reaches a statement as raw text.
QString LotKeyLiteral(const QString &key);

// A record key taken from a list (a document, a document type) as the whole
// number it is; raises std::runtime_error for anything else, so no other text
// is ever sent bare.
qint64 KeyNumber(const QString &key);

// The refusal in an answer row of a document write, if it carries one: a
// text `Error` (with `MSG` when the server explains it), or a number `ERRNUM`
// with `ERRDESC`.
std::optional<QString> DocumentRefusal(const db::Recordset &rs);

// The statement that lists the documents of one owner.
QString DocumentListSql(const DocumentCategory &category, const QString &ownerKey);

// The web address of a document on the document server `server` (gXHttp):
// http://server/folder/owner folder/file, each name encoded as a segment of
// the path, so a name with blanks still makes a working address.
QString DocumentLink(const DocumentCategory &category, const QString &server, const QString &ownerKey,
                     const QString &oLink, const QString &fileName);

// The caption of the documents window; `ownerText` is the item as the opener shows it.
QString DocumentsCaption(const DocumentCategory &category, const QString &ownerText);

} // namespace qinv
