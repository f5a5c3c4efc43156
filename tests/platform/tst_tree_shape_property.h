#pragma once

#include <algorithm>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <QByteArray>
#include <QString>

#include <pugixml.hpp>

#include "platform/sheet/PartXml.h"
#include "platform/sheet/SheetError.h"
#include "platform/sheet/TreeShape.h"
#include "platform/sheet/XmlStream.h"

// The check of a part read whole is sound when it never counts less than the tree's parser builds of the same
// bytes: then whatever it lets through is built within its bounds. Held here against the parser itself, by the
// workbook tests over hostile shapes and by the fuzz target over whatever it finds.
namespace treeshape {

// What the parser builds of `bytes`, refused or not (what it built before it stopped stays in the document):
// the deepest element (the document's children are at level 1), the nodes and the attributes.
struct Built {
    qsizetype depth = 0;
    qsizetype nodes = 0;
    qsizetype attributes = 0;
    bool doctype = false;
};

inline Built builtBy(const QByteArray &bytes)
{
    pugi::xml_document doc;
    doc.load_buffer(bytes.constData(), size_t(bytes.size()), qinv::sheet::detail::PartParseOptions);
    Built built;
    // A walk without recursion: the tree of a hostile part may be millions of levels deep.
    std::vector<std::pair<pugi::xml_node, qsizetype>> pending;
    for (pugi::xml_node child = doc.first_child(); child; child = child.next_sibling())
        pending.emplace_back(child, 1);
    while (!pending.empty()) {
        const auto [node, level] = pending.back();
        pending.pop_back();
        ++built.nodes;
        if (node.type() == pugi::node_element)
            built.depth = std::max(built.depth, level);
        if (node.type() == pugi::node_doctype)
            built.doctype = true;
        for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
            ++built.attributes;
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
            pending.emplace_back(child, level + 1);
    }
    return built;
}

// Empty when the check refuses `bytes`, or counts no less than the parser builds of them; otherwise what it missed.
inline std::string unsoundness(const QByteArray &bytes)
{
    qinv::sheet::detail::TreeShapeCount counted;
    try {
        counted =
            qinv::sheet::detail::countTreeShape(bytes, QStringLiteral("prueba.xlsx"), QStringLiteral("xl/styles.xml"));
    } catch (const qinv::sheet::SheetError &) {
        return {};
    }
    const Built built = builtBy(bytes);
    if (built.depth <= counted.depth && built.nodes <= counted.nodes && built.attributes <= counted.attributes &&
        !built.doctype)
        return {};
    std::ostringstream out;
    out << "counted depth " << counted.depth << ", nodes " << counted.nodes << ", attributes " << counted.attributes
        << "; built depth " << built.depth << ", nodes " << built.nodes << ", attributes " << built.attributes
        << (built.doctype ? ", a document type declaration" : "");
    return out.str();
}

} // namespace treeshape
