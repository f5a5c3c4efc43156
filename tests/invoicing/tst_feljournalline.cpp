/*
 * Tests fel::entriesOf, which finds the JSON objects standing in one journal line, against
 * definedEntries, a literal reader of the same definition written here. found turns each reported
 * entry into its offset and text, and checks that the text parses to the value the entry carries.
 * The first test pins both readers to hand-picked lines. The second compares them on random lines
 * built from damage pieces. The third checks megabyte-long damage with the reader under test
 * alone, against fixed expectations.
 */
#include <QByteArray>
#include <QList>
#include <QRandomGenerator>

#include <iterator>
#include <optional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "invoicing/fel/FelJournalLine.h"
#include "platform/net/Json.h"

using namespace qinv;
namespace json = qinv::net::json;

namespace {

// Two sample entries of different lengths, so an offset computed from the wrong one's size would
// not match.
const QByteArray ours = R"({"servidor":"SRVTEST","tipo":"FAC","serie":"A","numero":15,"uuid":"U-15"})";
const QByteArray theirs = R"({"servidor":"SRVTEST","tipo":"NCDA","serie":"","numero":311,"uuid":"U-311"})";

// Where each entry lies in the line, and its text.
using Found = std::vector<std::pair<qsizetype, QByteArray>>;

Found found(const QByteArray &line)
{
    Found out;
    // Beyond offsets, each entry's parsed value must equal what the JSON reader makes of its own
    // text; the message shows at most 200 bytes, since some lines are a megabyte long.
    for (const fel::LineEntry &entry : fel::entriesOf(line)) {
        const QByteArray text = line.mid(entry.from, entry.length);
        EXPECT_EQ(std::optional<json::Json>(entry.entry), json::tryParse(text)) << text.left(200).toStdString();
        out.emplace_back(entry.from, text);
    }
    return out;
}

QByteArray times(const QByteArray &piece, qsizetype count)
{
    return piece.repeated(count);
}

// Objects nested `depth` deep, the innermost empty.
QByteArray nested(int depth)
{
    return times(R"({"a":)", depth - 1) + "{}" + times("}", depth - 1);
}

// The entries as the journal has always defined them, read literally: from each "{", the text up to where its
// braces close (strings skipped), when the reader of JSON takes it as an object; the next entry is sought from
// the end of the one found, or else from the next "{". On short lines it answers at once.
Found definedEntries(const QByteArray &line)
{
    Found out;
    qsizetype from = line.indexOf('{');
    while (from >= 0) {
        int depth = 0;
        bool inText = false;
        qsizetype end = -1;
        // The loop stops at the first brace that brings depth back to zero; end stays -1 when the
        // line runs out first.
        for (qsizetype i = from; i < line.size() && end < 0; ++i) {
            const char c = line[i];
            if (inText) {
                if (c == '\\')
                    ++i;
                else if (c == '"')
                    inText = false;
            } else if (c == '"') {
                inText = true;
            } else if (c == '{') {
                ++depth;
            } else if (c == '}' && --depth == 0) {
                end = i + 1;
            }
        }
        // If the braces close but the text is no object, or never close, the search resumes one
        // byte past this brace. For "{x " + ours + "}", the span from 0 fails to parse and ours is
        // then found at 3.
        if (end > 0) {
            const std::optional<json::Json> entry = json::tryParse(line.mid(from, end - from));
            if (entry && entry->is_object()) {
                out.emplace_back(from, line.mid(from, end - from));
                // A found entry is never searched inside; the next one starts after its end.
                from = line.indexOf('{', end);
                continue;
            }
        }
        from = line.indexOf('{', from + 1);
    }
    return out;
}

// What a line holds and what is found in it: whole entries wherever they stand, and nothing that the reader of
// JSON would refuse.
TEST(JournalLine, EveryWholeEntryIsFoundWhereItStands)
{
    // The three trailing NUL bytes leave the entry cut short with its brace never closed.
    const QByteArray cutShort = QByteArray(R"({"servidor":"SRVTEST","tipo":"FA)") + QByteArray(3, '\0');
    // One level past what the reader allows, so the outer object is refused and the object five
    // bytes in, at the allowed depth, is found.
    const QByteArray tooDeep = nested(json::MaxDepth + 1);
    // A scan started at the later "{" pairs these quotes differently than one started at the
    // first.
    const QByteArray interleaved = R"({"a":"{",":":",")";
    // A high-surrogate escape followed by a raw tab, so the entry breaks off inside the character.
    const QByteArray brokenEscape = "{\"a\":\"\\uD83D\t\"}";
    const struct {
        const char *what;
        QByteArray line;
        Found entries;
    } cases[] = {
        {"one entry", ours, {{0, ours}}},
        {"two on one line", ours + theirs, {{0, ours}, {ours.size(), theirs}}},
        {"after NUL bytes", QByteArray(4, '\0') + ours, {{4, ours}}},
        {"after a byte-order mark", "\xEF\xBB\xBF" + ours, {{3, ours}}},
        {"before a carriage return", ours + '\r', {{0, ours}}},
        {"after the start of one cut short", cutShort + ours, {{cutShort.size(), ours}}},
        {"after a brace that never closes", '{' + ours, {{1, ours}}},
        {"inside a brace that is no JSON", "{x " + ours + '}', {{3, ours}}},
        {"inside an object that closes wrong", R"({"a":)" + ours + ",}", {{5, ours}}},
        {"inside a text that never closes", R"({"a":")" + ours, {{6, ours}}},
        {"inside a text that closes where it begins", interleaved + ours, {{interleaved.size(), ours}}},
        {"braces, quotes and escapes in its texts",
         R"({"nota":"{ \"}\\","uuid":"U"})",
         {{0, R"({"nota":"{ \"}\\","uuid":"U"})"}}},
        {"objects and arrays inside it",
         R"({"a":{"b":{}},"c":[{"d":[1,-2.5e3,true,null]}]})",
         {{0, R"({"a":{"b":{}},"c":[{"d":[1,-2.5e3,true,null]}]})"}}},
        {"nested as deep as the reader allows", nested(json::MaxDepth), {{0, nested(json::MaxDepth)}}},
        {"nested deeper: the object inside it", tooDeep, {{5, tooDeep.mid(5, tooDeep.size() - 6)}}},
        {"numbers within a double's range",
         R"({"a":-1e308,"b":)" + times("9", 308) + "}",
         {{0, R"({"a":-1e308,"b":)" + times("9", 308) + "}"}}},
        {"a number beyond a double's",
         QByteArray(R"({"a":1e309})") + R"({"a":-)" + times("9", 400) + '}' + ours,
         {{11 + 6 + 400 + 1, ours}}},
        {"a number written wrong", R"({"a":01}{"a":1.}{"a":.5}{"a":+1}{"a":1e})" + ours, {{40, ours}}},
        {"UTF-8 and escapes well formed",
         R"({"a":"é€😀\u00e9\uD83D\uDE00\/\b\f\n\r\t"})",
         {{0, R"({"a":"é€😀\u00e9\uD83D\uDE00\/\b\f\n\r\t"})"}}},
        {"UTF-8 cut short or a surrogate",
         "{\"a\":\"\xC3(\"}{\"a\":\"\xED\xA0\x80\"}{\"a\":\"\xF4\x90\x80\x80\"}" + ours,
         {{33, ours}}},
        {"escapes written wrong", R"({"a":"\x"}{"a":"\uDE00"}{"a":"\uD83D"}{"a":"\u12G4"})" + ours, {{52, ours}}},
        {"a NUL byte inside", QByteArray("{\"a\":\"x\0\"}{\"a\":1\0}", 18) + ours, {{18, ours}}},
        {"a control character inside a text", "{\"a\":\"\t\"}" + ours, {{9, ours}}},
        {"after one that breaks off between the halves of a character",
         brokenEscape + R"({"b":"\u00e9"})",
         {{brokenEscape.size(), R"({"b":"\u00e9"})"}}},
        {"nothing whole", cutShort + "{{}" + R"({"a":"}")", {{cutShort.size() + 1, "{}"}}},
        {"no brace at all", QByteArray("linea danada\0\r", 14), {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(found(c.line), c.entries);
        // The literal reading must agree on each case, so the cases also check the definition
        // itself.
        EXPECT_EQ(definedEntries(c.line), c.entries) << "as the journal has always read it";
    }
}

// Lines made at random of the pieces journals and their damage are made of: each is read as the definition reads
// it, entry for entry, at the same places.
TEST(JournalLine, RandomLinesAreReadAsTheDefinitionReadsThem)
{
    const QByteArray pieces[] = {
        "{",
        "}",
        "[",
        "]",
        "\"",
        "\\",
        ":",
        ",",
        " ",
        "\r",
        QByteArray(1, '\0'),
        "\xEF\xBB\xBF",
        "\xC3\xA9",
        "\xC3",
        "\"a\"",
        "\"{\"",
        "\"}\"",
        "1",
        "-0.5e+2",
        "1e999",
        "01",
        "true",
        "nul",
        "\\u00e9",
        "\\uD83D\\uDE00",
        "\\uDE00",
        "{}",
        "[]",
        R"({"a":1})",
        R"({"b":"x"})",
        R"("a":)",
        R"(,"c":[)",
        ours,
        ours.left(20),
        "\t",
        "e",
        "+",
        ".",
        "0",
        "2e308",
        "\\\"",
        "\xF0\x9F\x98\x80",
        "\xED\xA0\x80",
        "\xF4\x90\x80\x80",
        "\x1F",
        "false",
        "null",
        R"(":")",
        R"(",")",
        "\\uD83D",
        "\\uD800\\u0041",
        nested(12),
        times("]", 12),
    };
    // A fixed seed builds the same lines on every run, so a failure can be replayed.
    QRandomGenerator random(20260517);
    for (int n = 0; n < 10000; ++n) {
        QByteArray line;
        // Each line has 1 to 40 pieces; the upper bound is exclusive.
        const int count = random.bounded(1, 41);
        for (int i = 0; i < count; ++i)
            line += pieces[random.bounded(int(std::size(pieces)))];
        // Percent-encoding keeps NUL bytes and broken UTF-8 readable in the failure message;
        // ASSERT stops at the first line that differs.
        ASSERT_EQ(found(line), definedEntries(line)) << line.toPercentEncoding().toStdString();
    }
}

// A megabyte of each shape a damaged line may take is read in one pass: the entry after it is found, and
// what is whole inside it too.
TEST(JournalLine, AMegabyteOfAnyDamageIsReadInOnePass)
{
    constexpr int megabyte = 1 << 20;
    // Each `{"a":` is 5 bytes, so nested(deep) spans about a megabyte.
    const int deep = megabyte / 5;
    const struct {
        const char *what;
        QByteArray damage;
        Found entries;
    } cases[] = {
        {"braces that never close", QByteArray(megabyte, '{'), {}},
        {"braces that close, no JSON", times("{", megabyte / 2) + times("}", megabyte / 2), {{megabyte / 2 - 1, "{}"}}},
        {"objects nested a megabyte deep", nested(deep), {{5 * (deep - json::MaxDepth), nested(json::MaxDepth)}}},
        {"objects each closed wrong", times(R"({"a":)", deep) + "{}" + times(",}", deep), {{5 * deep, "{}"}}},
        {"a text that never closes", R"({"a":")" + QByteArray(megabyte, 'x'), {}},
        {"escaped backslashes that never close", R"({"a":")" + times("\\\\", megabyte / 2), {}},
        {"escaped quotes that never close", R"({"a":")" + times("\\\"", megabyte / 2), {}},
        {"braces in a text that never closes", R"({"a":")" + QByteArray(megabyte, '{'), {}},
        {"quotes and braces", times("{\"", megabyte / 2), {}},
        {"a text that closes where another begins", R"({"a":"{")" + times(R"(,":":",")", megabyte / 8), {}},
        {"NUL bytes", QByteArray(megabyte, '\0'), {}},
        {"braces and NUL bytes", times(QByteArray("{\0", 2), megabyte / 2), {}},
        {"a number that never ends", R"({"a":)" + QByteArray(megabyte, '1'), {}},
        {"a number beyond a double's", R"({"a":)" + QByteArray(megabyte, '1') + '}', {}},
        {"arrays that never close", R"({"a":)" + QByteArray(megabyte, '['), {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Found expected = c.entries;
        // Every shape is followed by ours, which must still be found right where the damage ends.
        expected.emplace_back(c.damage.size(), ours);
        EXPECT_EQ(found(c.damage + ours), expected);
    }

    // Entries one after another all along the line: every one is found where it stands.
    const QByteArray many = times(ours + theirs, megabyte / (ours.size() + theirs.size()));
    const Found entries = found(many);
    // Two entries per pair, with nothing else between or around them.
    ASSERT_EQ(entries.size(), size_t(2 * (many.size() / (ours.size() + theirs.size()))));
    for (size_t i = 0; i < entries.size(); ++i)
        ASSERT_EQ(entries[i], (std::pair(qsizetype(i / 2 * (ours.size() + theirs.size()) + i % 2 * ours.size()),
                                         i % 2 ? theirs : ours)));
}

} // namespace
