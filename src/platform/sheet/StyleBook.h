#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include <QByteArray>
#include <QString>

#include <pugixml.hpp>

namespace qinv::sheet::detail {

// RGB of an index of the classic 56-colour palette (1 black, 2 white, 3 red, 6 yellow, 43 lime...);
// 0 for an index outside 1-56.
quint32 defaultPaletteColor(int index);

// The cell formats of a workbook (its styles part). Marking a cell never changes a format other cells
// share: the cell gets a copy of its own format with the change, so number formats, fonts and borders
// stay as they were. Copies are reused for cells that ask for the same change.
class StyleBook {
public:
    StyleBook(); // the formats of a new workbook
    void load(const QByteArray &xml, const QString &fileName, const QString &part);
    QByteArray save() const;
    bool changed() const { return m_changed; }
    void markSaved() { m_changed = false; }

    // A format that shows a date or a time.
    bool isDate(quint32 xf) const { return xf < m_dateXf.size() && m_dateXf[xf]; }
    quint32 withFill(quint32 xf, quint32 rgb);
    quint32 withBold(quint32 xf);
    quint32 withNumberFormat(quint32 xf, int numFmtId);
    // An index of the palette as this workbook shows it: its own palette when it has one.
    quint32 paletteColor(int index) const;

private:
    void index();
    pugi::xml_node xfNode(quint32 xf) const;
    quint32 addXf(const pugi::xml_node &model, const char *attribute, unsigned value, const char *applyAttribute);
    static std::string keyOf(const pugi::xml_node &node);
    static bool isDateFormat(int numFmtId, const std::string &code);

    pugi::xml_document m_doc;
    pugi::xml_node m_cellXfs;
    std::vector<bool> m_dateXf;
    std::map<int, std::string> m_numFmts;
    std::map<std::string, quint32> m_xfByKey;
    std::map<std::pair<quint32, quint32>, quint32> m_fillCache;
    std::map<quint32, quint32> m_boldCache;
    bool m_changed = false;
};

} // namespace qinv::sheet::detail
