#pragma once

#include <string>
#include <string_view>

#include <QByteArray>
#include <QString>

#include <pugixml.hpp>

// The small parts of a package (content types, relationships, workbook, styles) are read whole with
// pugixml. Producers may write the spreadsheet namespace with a prefix, so elements are matched by
// their local name, and new elements take the prefix of their parent.
namespace qinv::sheet::detail {

// How the parts are parsed: pugixml's defaults (elements, attributes, texts, CDATA; no comments nor instructions),
// with the declaration kept, and a document type declaration kept so that it can be refused.
inline constexpr unsigned int PartParseOptions = pugi::parse_default | pugi::parse_doctype | pugi::parse_declaration;

// Parses `bytes` into `doc`; a SheetError naming the file and part when it is not well formed, carries a
// document type declaration, or is deeper, wider or larger than checkTreeShape (TreeShape.h) lets it be.
void parsePart(pugi::xml_document &doc, const QByteArray &bytes, const QString &fileName, const QString &part);
QByteArray serialize(const pugi::xml_document &doc);

std::string_view localName(const pugi::xml_node &node);
bool named(const pugi::xml_node &node, std::string_view local);
pugi::xml_node child(const pugi::xml_node &parent, std::string_view local);
// `local` with the prefix of `parent`'s name, and a new last child so named.
std::string prefixedName(const pugi::xml_node &parent, std::string_view local);
pugi::xml_node appendChild(pugi::xml_node parent, std::string_view local);
QString attr(const pugi::xml_node &node, const char *name);
// An attribute by local name, whatever its prefix ("r:id", "id").
QString attrLocal(const pugi::xml_node &node, std::string_view local);

// Package paths: `target` of a relationship of `source` resolved to a part name without a leading '/'.
QString resolveTarget(const QString &sourcePart, const QString &target);
// The relationships part of `part`: "xl/workbook.xml" -> "xl/_rels/workbook.xml.rels".
QString relsPartOf(const QString &part);

} // namespace qinv::sheet::detail
