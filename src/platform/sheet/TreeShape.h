#pragma once

#include <QByteArray>
#include <QString>

namespace qinv::sheet::detail {

// The parts read whole (PartXml) become a tree of some 64 bytes an element and 40 an attribute: a million
// elements and two million attributes take about 150 MB, under 200 MB with the part itself (32 MB at most,
// held as read and as the parser's copy). A run of text and a CDATA section are nodes of the tree as well,
// and count as elements. The largest styles a spreadsheet keeps (64,000 cell formats, each an element or two
// with a dozen attributes) come to a tenth of the elements and under half the attributes.
inline constexpr qsizetype MaxTreeElements = 1000000;
inline constexpr qsizetype MaxTreeAttributes = 2000000;

// A part that is to be read whole into a tree, checked against the bounds above before the tree is built: its
// nodes (elements, texts, CDATA sections, the declaration) and attributes are counted as the tree's parser will
// make them, in the encodings it reads (UTF-8 and the others that write markup in ASCII, UTF-16, UTF-32), and
// element names are held to MaxNameLength as the streamed reader holds them. A SheetError naming the file and the
// part when it is too deep, too wide or too large, or carries a document type declaration or a second XML
// declaration; the rest of what is not well formed is left to the parser to refuse.
void checkTreeShape(const QByteArray &bytes, const QString &fileName, const QString &partName);

// What checkTreeShape counts: the deepest nesting of elements (the declaration is one while it is open), the nodes
// and the attributes. Never less than what the parser builds of the same bytes, whether it then refuses them or not.
struct TreeShapeCount {
    qsizetype depth = 0;
    qsizetype nodes = 0;
    qsizetype attributes = 0;
};
TreeShapeCount countTreeShape(const QByteArray &bytes, const QString &fileName, const QString &partName);

} // namespace qinv::sheet::detail
