#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include <QDir>
#include <QFile>

#include "tst_sheet_support.h"
#include "tst_tree_shape_property.h"

namespace {

// A part of hostile shape, written a character at a time so that it can hold what no valid text holds: lone
// surrogates, and in UTF-32 values past the last character.
class ShapeGenerator {
public:
    explicit ShapeGenerator(unsigned seed) : m_random(seed) {}

    QByteArray next()
    {
        std::u32string text;
        const int pieces = pick(40) + 1;
        for (int i = 0; i < pieces; ++i)
            text += piece();
        return encoded(text);
    }

private:
    int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(m_random); }
    bool chance(int inOf) { return pick(inOf) == 0; }

    template <size_t N> std::u32string oneOf(const char32_t *const (&choices)[N]) { return choices[pick(int(N))]; }

    std::u32string name()
    {
        static const char32_t *const Names[] = {U"a", U"b", U"x:y", U"xml", U"XmL", U"_", U"é", U"a-1.b", U"𝄞"};
        if (chance(1000))
            return std::u32string(size_t(qinv::sheet::detail::MaxNameLength + pick(2)), U'n');
        return oneOf(Names);
    }

    std::u32string value()
    {
        static const char32_t *const Values[] = {U"",       U"1",   U"<",   U">",     U"'",     U"\"",    U"?>",  U"/>",
                                                 U"<x y='", U"]]>", U"-->", U"&amp;", U"&#60;", U"&lt;a", U"\r\n"};
        std::u32string out;
        for (int k = pick(3); k >= 0; --k)
            out += oneOf(Values);
        return out;
    }

    std::u32string attributes()
    {
        std::u32string out;
        for (int k = pick(4); k > 0; --k) {
            const char32_t quote = chance(2) ? U'"' : U'\'';
            static const char32_t *const Equals[] = {U"=", U" = ", U"\t=\n", U""};
            out += U" " + name() + oneOf(Equals) + quote + value() + (chance(8) ? U"" : std::u32string(1, quote));
        }
        return out;
    }

    std::u32string piece()
    {
        static const char32_t *const Stray[] = {U"<",         U">",         U"'",   U"\"",     U"?>",  U"/>",
                                                U"]]>",       U"-->",       U" ",   U"\r\n",   U"abc", U"&amp;",
                                                U"<!-x",      U"<![x",      U"<!",  U"<?",     U"</",  U"\uFEFF",
                                                U"<!ELEMENT", U"<!ENTITY ", U"&e;", U"<x y='", U"</>"};
        static const char32_t *const Doctypes[] = {U"<!DOCTYPE r SYSTEM \"<x y='\">",
                                                   U"<!DOCTYPE r [<!ENTITY e \"<x y='\">]>",
                                                   U"<!DOCTYPE r [<!-- ' --><?p '?><![IGNORE[ ' ]]>]>", U"<!DOCTYPEr>"};
        static const char32_t *const Instructions[] = {U"<?xml version=\"1.0\"?>",
                                                       U"<?xml a='?>' ?>",
                                                       U"<?xml a='1'/>",
                                                       U"<?xml a='1'>",
                                                       U"<?XmL?>",
                                                       U"<?xml?>",
                                                       U"<?xml-stylesheet href='a'?>",
                                                       U"<?p <a> '?>",
                                                       U"<?xml ?",
                                                       U"<?xml encoding='latin1'?>"};
        switch (pick(12)) {
        case 0:
        case 1:
        case 2:
            return U"<" + name() + attributes() + (chance(3) ? U"/>" : U">");
        case 3:
        case 4:
            return U"</" + name() + (chance(4) ? U" >" : U">");
        case 5:
            return U"<!--" + value() + (chance(4) ? U"" : U"-->");
        case 6:
            return U"<![CDATA[" + value() + U"<a>" + (chance(4) ? U"" : U"]]>");
        case 7:
            return oneOf(Instructions);
        case 8:
            return oneOf(Doctypes);
        case 9:
            return U"<" + std::u32string(1, surrogate()) + name() + U"/>";
        case 10:
            return chance(10) ? std::u32string(1, U'\0') : oneOf(Stray);
        default:
            return oneOf(Stray);
        }
    }

    char32_t surrogate() { return char32_t(std::uniform_int_distribution<int>(0xD800, 0xDFFF)(m_random)); }

    // In an encoding the parser reads: UTF-8, UTF-16 or UTF-32 of either order, with a byte-order mark or without,
    // a character past a surrogate's range here and there, and now and then a byte changed, added or cut.
    QByteArray encoded(std::u32string text)
    {
        const int encoding = pick(5);
        for (int k = chance(3) ? pick(4) : 0; k > 0; --k)
            text.insert(size_t(pick(int(text.size()) + 1)), 1, chance(2) ? surrogate() : char32_t(0x110000 + pick(9)));
        if (chance(3))
            text.insert(0, 1, U'\uFEFF');
        QByteArray out;
        for (const char32_t c : text) {
            switch (encoding) {
            case 0:
                if (c < 0x80) {
                    out += char(c);
                } else if (c < 0x800) {
                    out += char(0xC0 | (c >> 6));
                    out += char(0x80 | (c & 0x3F));
                } else if (c < 0x10000) {
                    out += char(0xE0 | (c >> 12));
                    out += char(0x80 | ((c >> 6) & 0x3F));
                    out += char(0x80 | (c & 0x3F));
                } else if (c < 0x110000) {
                    out += char(0xF0 | (c >> 18));
                    out += char(0x80 | ((c >> 12) & 0x3F));
                    out += char(0x80 | ((c >> 6) & 0x3F));
                    out += char(0x80 | (c & 0x3F));
                }
                break;
            case 1:
            case 2:
                if (c < 0x10000) {
                    unit(out, c, 2, encoding == 2);
                } else if (c < 0x110000) {
                    unit(out, 0xD800 + ((c - 0x10000) >> 10), 2, encoding == 2);
                    unit(out, 0xDC00 + ((c - 0x10000) & 0x3FF), 2, encoding == 2);
                }
                break;
            default:
                unit(out, c, 4, encoding == 4);
            }
        }
        for (int k = chance(4) ? pick(3) + 1 : 0; k > 0 && !out.isEmpty(); --k) {
            const qsizetype at = pick(int(out.size()));
            switch (pick(3)) {
            case 0:
                out[at] = char(pick(256));
                break;
            case 1:
                out.insert(at, char(pick(256)));
                break;
            default:
                out.remove(at, 1);
            }
        }
        return out;
    }

    static void unit(QByteArray &out, char32_t value, int width, bool bigEndian)
    {
        for (int k = 0; k < width; ++k)
            out += char((value >> (8 * (bigEndian ? width - 1 - k : k))) & 0xFF);
    }

    std::mt19937 m_random;
};

} // namespace

// Whatever a part read whole holds, the check before the tree is built counts no fewer levels, nodes and
// attributes than the tree's parser then builds of it, in every encoding the parser reads; so what the check
// lets through is built within its bounds. Tried over generated shapes (document type declarations and their
// quoted texts, quotes and "<" where the markup does not expect them, declarations whose "?>" stands in a value,
// lone surrogates and byte-order marks in UTF-16 and UTF-32 of both orders, names at their bound), and over the
// parts kept in data/tree_shape: the shapes that once hid from the check, and those the fuzz target (scripts/fuzz)
// found it wanting on.
TEST(SheetShapeTest, TheCheckOfAPartReadWholeNeverCountsLessThanTheParserBuilds)
{
    ShapeGenerator shapes(20240611);
    for (int n = 0; n < 20000; ++n) {
        const QByteArray part = shapes.next();
        const std::string missed = treeshape::unsoundness(part);
        ASSERT_TRUE(missed.empty()) << "generated part " << n << ": " << missed << "\n"
                                    << part.toHex(' ').left(2000).toStdString();
    }
    const QDir found(sheettest::dataFile("tree_shape"));
    const QStringList files = found.entryList(QDir::Files);
    EXPECT_FALSE(files.isEmpty()) << found.path().toStdString();
    for (const QString &file : files) {
        const std::string missed = treeshape::unsoundness(sheettest::bytesOf(found.filePath(file)));
        EXPECT_TRUE(missed.empty()) << file.toStdString() << ": " << missed;
    }
}
