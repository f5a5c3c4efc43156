/*
 * Holds the styles part as a pugixml tree, loaded from a workbook or from the built-in stylesheet,
 * and derives new cell formats from existing ones. index() rebuilds the lookup tables from the
 * tree and clears the derived-format caches, so it must run after every load or construction
 * before anything else reads m_cellXfs. withFill, withBold and withNumberFormat each build a
 * changed copy of one cell format and pass it to addXf. addXf returns the index of an identical
 * format already present, or else appends the copy and extends the tables in step, setting
 * m_changed. paletteColor reads the part's own indexed colours, falling back to DefaultPalette.
 */
#include "platform/sheet/StyleBook.h"

#include <array>
#include <cctype>
#include <utility>

#include "platform/sheet/PartXml.h"

namespace qinv::sheet::detail {

namespace {

// The palette of colour indexes 1-56 that workbooks have always shown unless they carry their own.
constexpr std::array<quint32, 56> DefaultPalette = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0x800000, 0x008000,
    0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080, 0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF,
    0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF, 0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000,
    0x008080, 0x0000FF, 0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696, 0x003366, 0x339966,
    0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333};

// In the styles part, palette index n is entry n + 7 of `indexedColors` (the first eight entries
// repeat the basic colours).
constexpr int PaletteOffset = 7;

// The minimal stylesheet the default constructor parses: one font, the two reserved fills, one
// border and one cell format, so cell format 0 always exists.
const char *const NewWorkbookStyles =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
    R"(<fonts count="1"><font><sz val="11"/><name val="Calibri"/><family val="2"/></font></fonts>)"
    R"(<fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills>)"
    R"(<borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders>)"
    R"(<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>)"
    R"(<cellXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/></cellXfs>)"
    R"(<cellStyles count="1"><cellStyle name="Normal" xfId="0" builtinId="0"/></cellStyles>)"
    R"(</styleSheet>)";

// The order the format asks for the sections of the styles part.
constexpr std::array<std::string_view, 11> SectionOrder = {"numFmts",      "fonts",   "fills",      "borders",
                                                           "cellStyleXfs", "cellXfs", "cellStyles", "dxfs",
                                                           "tableStyles",  "colors",  "extLst"};

// Returns the named section of `root`, creating it when absent after the last present section
// listed before it in SectionOrder, or first when none is. Asking for "fills" when the root holds
// numFmts and cellXfs inserts it after numFmts. A name not in the list goes after the last listed
// section present.
pugi::xml_node ensureSection(pugi::xml_node root, std::string_view name)
{
    if (pugi::xml_node found = child(root, name))
        return found;
    const std::string qualified = prefixedName(root, name);
    pugi::xml_node before;
    for (const std::string_view section : SectionOrder) {
        if (section == name)
            break;
        if (pugi::xml_node n = child(root, section))
            before = n;
    }
    return before ? root.insert_child_after(qualified.c_str(), before) : root.prepend_child(qualified.c_str());
}

// The children `named` accepts for `local`, in document order; a null parent yields none.
std::vector<pugi::xml_node> elements(const pugi::xml_node &parent, std::string_view local)
{
    std::vector<pugi::xml_node> out;
    for (const pugi::xml_node &n : parent.children()) {
        if (named(n, local))
            out.push_back(n);
    }
    return out;
}

// Keeps `count` equal to the number of matching children, adding the attribute when the part lacks
// it; called after each append.
void setCount(pugi::xml_node section, std::string_view local)
{
    const auto count = unsigned(elements(section, local).size());
    if (pugi::xml_attribute a = section.attribute("count"))
        a.set_value(count);
    else
        section.append_attribute("count").set_value(count);
}

void setAttr(pugi::xml_node node, const char *name, unsigned value)
{
    if (pugi::xml_attribute a = node.attribute(name))
        a.set_value(value);
    else
        node.append_attribute(name).set_value(value);
}

// Drops the top byte and pads to six digits behind a fixed FF: 0x1A2B3C gives "FF1A2B3C", 0xABC
// gives "FF000ABC".
QString hexRgb(quint32 rgb)
{
    return QStringLiteral("FF%1").arg(rgb & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper();
}

} // namespace

// Index 1 reads DefaultPalette[0]; anything outside 1 to 56 gives 0.
quint32 defaultPaletteColor(int index)
{
    return index >= 1 && index <= 56 ? DefaultPalette[size_t(index - 1)] : 0;
}

StyleBook::StyleBook()
{
    m_doc.load_string(NewWorkbookStyles);
    index();
}

void StyleBook::load(const QByteArray &xml, const QString &fileName, const QString &part)
{
    pugi::xml_document doc;
    parsePart(doc, xml, fileName, part);
    // Rebuilds the tables, because m_cellXfs and the cached indexes belong to the previous tree.
    m_doc = std::move(doc); // not copied: the tree of a large part would be held twice
    index();
}

QByteArray StyleBook::save() const
{
    return serialize(m_doc);
}

// Clears the fill and bold caches as well, since their results are indexes into the previous
// tree's cell formats. emplace keeps the first of several identical formats, so addXf resolves a
// duplicate to the earliest index.
void StyleBook::index()
{
    m_numFmts.clear();
    m_dateXf.clear();
    m_xfByKey.clear();
    m_fillCache.clear();
    m_boldCache.clear();
    pugi::xml_node root = m_doc.document_element();
    for (const pugi::xml_node &f : elements(child(root, "numFmts"), "numFmt"))
        m_numFmts[f.attribute("numFmtId").as_int(-1)] = f.attribute("formatCode").value();
    // Creates an empty cellXfs when the part has none, so later formats have a section to be
    // appended to.
    m_cellXfs = ensureSection(root, "cellXfs");
    const std::vector<pugi::xml_node> xfs = elements(m_cellXfs, "xf");
    for (quint32 i = 0; i < xfs.size(); ++i) {
        const int id = xfs[i].attribute("numFmtId").as_int(0);
        const auto code = m_numFmts.find(id);
        m_dateXf.push_back(isDateFormat(id, code == m_numFmts.end() ? std::string() : code->second));
        m_xfByKey.emplace(keyOf(xfs[i]), i);
    }
}

// Counts only xf children, so positions match the indexes index() and addXf assign. A null node
// comes back for an out-of-range xf, which addXf then treats as an all-zero format.
pugi::xml_node StyleBook::xfNode(quint32 xf) const
{
    quint32 i = 0;
    for (const pugi::xml_node &n : m_cellXfs.children()) {
        if (named(n, "xf") && i++ == xf)
            return n;
    }
    return {};
}

// Raw serialization without indentation, so two formats share a key only when name, attribute
// order, attributes and children all match.
std::string StyleBook::keyOf(const pugi::xml_node &node)
{
    struct Writer final : pugi::xml_writer {
        std::string text;
        void write(const void *data, size_t size) override { text.append(static_cast<const char *>(data), size); }
    } writer;
    node.print(writer, "", pugi::format_raw);
    return writer.text;
}

// Builds the candidate in a scratch document, so a format that already exists adds nothing to the
// part. `attribute` is set to `value` and `applyAttribute` to 1, replacing any values the model
// had.
quint32 StyleBook::addXf(const pugi::xml_node &model, const char *attribute, unsigned value, const char *applyAttribute)
{
    pugi::xml_document scratch;
    pugi::xml_node xf;
    if (model) {
        xf = scratch.append_copy(model);
    } else {
        xf = scratch.append_child("xf");
        for (const char *name : {"numFmtId", "fontId", "fillId", "borderId", "xfId"})
            xf.append_attribute(name).set_value(0);
    }
    setAttr(xf, attribute, value);
    setAttr(xf, applyAttribute, 1);
    std::string key = keyOf(xf);
    const auto found = m_xfByKey.find(key);
    if (found != m_xfByKey.end())
        return found->second;
    pugi::xml_node added = m_cellXfs.append_copy(xf);
    // A format built from nothing is named plain "xf"; it takes the section's prefix, while a copy
    // of the model keeps its own name.
    if (!model)
        added.set_name(prefixedName(m_cellXfs, "xf").c_str());
    setCount(m_cellXfs, "xf");
    // m_dateXf holds one entry per cell format, so its size is the index the appended format
    // takes.
    const auto index = quint32(m_dateXf.size());
    const int id = added.attribute("numFmtId").as_int(0);
    const auto code = m_numFmts.find(id);
    m_dateXf.push_back(isDateFormat(id, code == m_numFmts.end() ? std::string() : code->second));
    m_xfByKey.emplace(std::move(key), index);
    m_changed = true;
    return index;
}

// Memoized per (xf, rgb). A matching fill must be a solid pattern with the same foreground rgb,
// compared without case, and no gradient.
quint32 StyleBook::withFill(quint32 xf, quint32 rgb)
{
    const auto cached = m_fillCache.find({xf, rgb});
    if (cached != m_fillCache.end())
        return cached->second;
    pugi::xml_node fills = ensureSection(m_doc.document_element(), "fills");
    std::vector<pugi::xml_node> all = elements(fills, "fill");
    if (all.empty()) {
        // The first two fills are reserved by the format: none and the grey pattern.
        for (const char *pattern : {"none", "gray125"})
            appendChild(appendChild(fills, "fill"), "patternFill").append_attribute("patternType") = pattern;
        all = elements(fills, "fill");
    }
    const QString wanted = hexRgb(rgb);
    // Starts at the index a fill appended below would take: with the two reserved fills and no
    // match, the new fill becomes 2.
    unsigned fillId = unsigned(all.size());
    for (unsigned i = 0; i < all.size(); ++i) {
        const pugi::xml_node pattern = child(all[i], "patternFill");
        const pugi::xml_node fg = child(pattern, "fgColor");
        if (attr(pattern, "patternType") == QLatin1String("solid") &&
            attr(fg, "rgb").compare(wanted, Qt::CaseInsensitive) == 0 && !child(all[i], "gradientFill")) {
            fillId = i;
            break;
        }
    }
    if (fillId == all.size()) {
        pugi::xml_node pattern = appendChild(appendChild(fills, "fill"), "patternFill");
        pattern.append_attribute("patternType") = "solid";
        appendChild(pattern, "fgColor").append_attribute("rgb") = wanted.toLatin1().constData();
        appendChild(pattern, "bgColor").append_attribute("indexed") = 64;
        setCount(fills, "fill");
        m_changed = true;
    }
    const quint32 result = addXf(xfNode(xf), "fillId", fillId, "applyFill");
    m_fillCache[{xf, rgb}] = result;
    return result;
}

// Memoized per xf. Each uncached call appends a copy of the model's font, or an empty font when
// its fontId is out of range. The copy gets a `b` child if it has none, and the new cell format
// points at it by the font count taken before the append.
quint32 StyleBook::withBold(quint32 xf)
{
    const auto cached = m_boldCache.find(xf);
    if (cached != m_boldCache.end())
        return cached->second;
    const pugi::xml_node model = xfNode(xf);
    pugi::xml_node fonts = ensureSection(m_doc.document_element(), "fonts");
    const std::vector<pugi::xml_node> all = elements(fonts, "font");
    const unsigned fontId = model.attribute("fontId").as_uint(0);
    pugi::xml_node font = fontId < all.size() ? fonts.append_copy(all[fontId]) : appendChild(fonts, "font");
    if (!child(font, "b"))
        font.prepend_child(prefixedName(font, "b").c_str());
    setCount(fonts, "font");
    m_changed = true;
    const quint32 result = addXf(model, "fontId", unsigned(all.size()), "applyFont");
    m_boldCache[xf] = result;
    return result;
}

// Not memoized; addXf's key lookup still returns the same index for repeated requests.
quint32 StyleBook::withNumberFormat(quint32 xf, int numFmtId)
{
    return addXf(xfNode(xf), "numFmtId", unsigned(numFmtId), "applyNumberFormat");
}

// Palette index n reads rgbColor entry n + 7, so index 10 reads entry 17. The hex value is masked
// to 24 bits; a short list or an unparseable value falls back to the default table.
quint32 StyleBook::paletteColor(int index) const
{
    const pugi::xml_node colors = child(child(m_doc.document_element(), "colors"), "indexedColors");
    const std::vector<pugi::xml_node> custom = elements(colors, "rgbColor");
    const size_t at = size_t(index + PaletteOffset);
    if (index >= 1 && index <= 56 && at < custom.size()) {
        bool ok = false;
        const quint32 rgb = attr(custom[at], "rgb").toUInt(&ok, 16);
        if (ok)
            return rgb & 0xFFFFFF;
    }
    return defaultPaletteColor(index);
}

// With no format code, the listed built-in id ranges count as dates. Otherwise the first section
// is scanned, and the first date or time letter decides. "[Red]dd/mm" is a date, because the
// bracketed text is skipped and then 'd' is found; "\"day\" 0" is not, because quoted text is
// skipped; "0;dd" is not, because ';' ends the first section.
bool StyleBook::isDateFormat(int numFmtId, const std::string &code)
{
    if (code.empty()) {
        return (numFmtId >= 14 && numFmtId <= 22) || (numFmtId >= 27 && numFmtId <= 36) ||
               (numFmtId >= 45 && numFmtId <= 47) || (numFmtId >= 50 && numFmtId <= 58);
    }
    // Letters of dates and times outside quoted text, escaped characters and bracketed colours or
    // locales, in the first section of the format.
    for (size_t i = 0; i < code.size(); ++i) {
        // Lowercased so that 'M' and 'm', 'D' and 'd' count alike; quote, bracket and separator
        // characters are unchanged by it.
        const char c = char(std::tolower(static_cast<unsigned char>(code[i])));
        if (c == '"') {
            const size_t close = code.find('"', i + 1);
            if (close == std::string::npos)
                return false;
            i = close;
        } else if (c == '\\' || c == '_' || c == '*') {
            ++i;
        } else if (c == '[') {
            const size_t close = code.find(']', i + 1);
            if (close == std::string::npos)
                return false;
            const std::string inside = code.substr(i + 1, close - i - 1);
            // Bracketed text made only of h, m and s letters, as in "[h]:mm" or "[ss]", is elapsed
            // time and counts as a date at once.
            if (!inside.empty() && inside.find_first_not_of("hHmMsS") == std::string::npos)
                return true; // elapsed time: [h]:mm
            i = close;
        } else if (c == ';') {
            return false;
        } else if (c == 'd' || c == 'm' || c == 'y' || c == 'h' || c == 's') {
            return true;
        }
    }
    return false;
}

} // namespace qinv::sheet::detail
