/*
 * Parses the small parts of a package with pugixml and writes a tree back out as UTF-8. A part is
 * refused when it fails the shape check, fails to parse, declares a document type or has no root
 * element, in that order. The other helpers match elements and attributes by local name whatever
 * their prefix, and name new children with their parent's prefix. The path helpers resolve a
 * relationship's target against the part that holds it and name a part's relationships part.
 */
#include "platform/sheet/PartXml.h"

#include <QStringList>

#include "platform/sheet/Refusals.h"
#include "platform/sheet/TreeShape.h"
#include "platform/sheet/XmlMarkup.h"

namespace qinv::sheet::detail {

namespace {

// pugixml's save calls write once per chunk it produces, so the chunks are appended in order to
// make the whole document.
struct ByteArrayWriter final : pugi::xml_writer {
    QByteArray bytes;
    void write(const void *data, size_t size) override
    {
        bytes.append(static_cast<const char *>(data), qsizetype(size));
    }
};

// Only the document's direct children are looked at, since that is where a document type
// declaration sits, before the root element.
bool hasDoctype(const pugi::xml_node &node)
{
    for (const pugi::xml_node &n : node.children()) {
        if (n.type() == pugi::node_doctype)
            return true;
    }
    return false;
}

// What went wrong, as pugixml's status says it, for the end of a sentence; pugixml's English goes to the log.
QString parseErrorText(const pugi::xml_parse_result &result, const QString &part)
{
    qCInfo(lcSheet, "%s: %s at byte %lld", qUtf8Printable(part), result.description(),
           static_cast<long long>(result.offset));
    switch (result.status) {
    case pugi::status_out_of_memory:
        return QStringLiteral("no hay memoria suficiente para leerla");
    case pugi::status_unrecognized_tag:
        return QStringLiteral("una etiqueta mal formada");
    case pugi::status_bad_pi:
        return QStringLiteral("una declaración o instrucción de proceso mal formada");
    case pugi::status_bad_comment:
        return malformedComment();
    case pugi::status_bad_cdata:
        return malformedCdata();
    case pugi::status_bad_doctype:
        return QStringLiteral("una declaración de tipo de documento mal formada");
    case pugi::status_bad_pcdata:
        return QStringLiteral("un texto mal formado");
    case pugi::status_bad_start_element:
        return QStringLiteral("una etiqueta de apertura mal formada");
    case pugi::status_bad_attribute:
        return QStringLiteral("un atributo mal formado");
    case pugi::status_bad_end_element:
        return QStringLiteral("una etiqueta de cierre mal formada");
    case pugi::status_end_element_mismatch:
        return QStringLiteral("una etiqueta de cierre que no corresponde");
    case pugi::status_no_document_element:
        return QStringLiteral("una parte vacía");
    // Any status not listed here, such as a file error, is shown by its number alone.
    default:
        return QStringLiteral("un contenido que no se puede leer (error %1 del lector de XML)").arg(int(result.status));
    }
}

} // namespace

void parsePart(pugi::xml_document &doc, const QByteArray &bytes, const QString &fileName, const QString &part)
{
    // Counted before the tree is built: a few megabytes of elements make a tree of gigabytes.
    checkTreeShape(bytes, fileName, part);

    // Each check runs only when the one before it passed, so the user is given one reason, the
    // first that applies.
    const pugi::xml_parse_result result = doc.load_buffer(bytes.constData(), size_t(bytes.size()), PartParseOptions);
    QString why;
    if (!result)
        why = parseErrorText(result, part);
    else if (hasDoctype(doc))
        why = doctypeDeclaration();
    else if (!doc.document_element())
        why = QStringLiteral("una parte vacía");
    if (!why.isEmpty())
        damagedWorkbook(fileName, why, part);
}

QByteArray serialize(const pugi::xml_document &doc)
{
    ByteArrayWriter writer;
    // format_raw adds no indentation or newlines, so the bytes hold only the whitespace that is in
    // the tree.
    doc.save(writer, "", pugi::format_raw, pugi::encoding_utf8);
    return writer.bytes;
}

std::string_view localName(const pugi::xml_node &node)
{
    const std::string_view name = node.name();
    // The last colon splits off the prefix: "x:row" gives "row", and a name with no colon is
    // returned whole.
    const size_t colon = name.rfind(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

bool named(const pugi::xml_node &node, std::string_view local)
{
    // Only elements match: a text or other node never does, whatever its name.
    return node.type() == pugi::node_element && localName(node) == local;
}

pugi::xml_node child(const pugi::xml_node &parent, std::string_view local)
{
    // The first matching child wins; an empty xml_node, which tests false, when there is none.
    for (const pugi::xml_node &n : parent.children()) {
        if (named(n, local))
            return n;
    }
    return {};
}

std::string prefixedName(const pugi::xml_node &parent, std::string_view local)
{
    const std::string_view parentName = parent.name();
    // The prefix is kept with its colon: parent "x:sheetData" and local "row" give "x:row"; an
    // unprefixed parent gives "row".
    const size_t colon = parentName.rfind(':');
    std::string name;
    if (colon != std::string_view::npos)
        name.assign(parentName.substr(0, colon + 1));
    name.append(local);
    return name;
}

pugi::xml_node appendChild(pugi::xml_node parent, std::string_view local)
{
    // The temporary std::string lives until the end of this call, so its c_str stays valid while
    // append_child reads it.
    return parent.append_child(prefixedName(parent, local).c_str());
}

QString attr(const pugi::xml_node &node, const char *name)
{
    return QString::fromUtf8(node.attribute(name).value());
}

QString attrLocal(const pugi::xml_node &node, std::string_view local)
{
    // The first attribute with a matching local name is returned, whatever comes after it; an
    // empty QString when none matches.
    for (const pugi::xml_attribute &a : node.attributes()) {
        const std::string_view name = a.name();
        const size_t colon = name.rfind(':');
        if ((colon == std::string_view::npos ? name : name.substr(colon + 1)) == local)
            return QString::fromUtf8(a.value());
    }
    return {};
}

QString resolveTarget(const QString &sourcePart, const QString &target)
{
    QString path = target;
    // A relative target is taken from the source part's folder: "xl/workbook.xml" with
    // "worksheets/sheet1.xml" gives "xl/worksheets/sheet1.xml". An absolute "/xl/styles.xml" loses
    // its slash because empty pieces are skipped.
    if (!path.startsWith(u'/')) {
        const qsizetype slash = sourcePart.lastIndexOf(u'/');
        path = (slash >= 0 ? sourcePart.left(slash + 1) : QString()) + path;
    }
    QStringList out;
    const QStringList pieces = path.split(u'/', Qt::SkipEmptyParts);
    for (const QString &piece : pieces) {
        // A ".." that would climb above the package root is dropped: "xl/workbook.xml" with
        // "../../a.xml" gives "a.xml".
        if (piece == QLatin1String("..")) {
            if (!out.isEmpty())
                out.removeLast();
        } else if (piece != QLatin1String("."))
            out << piece;
    }
    return out.join(u'/');
}

QString relsPartOf(const QString &part)
{
    // With no slash, lastIndexOf gives -1: left(0) is empty and mid(0) is the whole name, so
    // "a.xml" gives "_rels/a.xml.rels".
    const qsizetype slash = part.lastIndexOf(u'/');
    return part.left(slash + 1) + QStringLiteral("_rels/") + part.mid(slash + 1) + QStringLiteral(".rels");
}

} // namespace qinv::sheet::detail
