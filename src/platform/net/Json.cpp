/*
 * Writes documents through one recursive emitter so numbers and strings come out the same way
 * wherever a document is turned to text, and reads documents only after a flat scan has refused
 * nesting beyond MaxDepth. Path lookups walk a document step by step and return a pointer, or null
 * on the first step that does not fit, and text and count build on them.
 */
#include "platform/net/Json.h"

#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>

namespace qinv::net::json {

namespace {

template <class T> void appendNumber(std::string &out, T value)
{
    // 32 places hold any 64-bit integer, sign included, so to_chars cannot run out here.
    std::array<char, 32> buffer;
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    out.append(buffer.data(), result.ptr);
}

void appendDouble(std::string &out, double value)
{
    if (!std::isfinite(value)) {
        out += "null"; // JSON has no such number
        return;
    }
    // Both +0 and -0 compare equal to 0; assigning 0 turns -0 into +0.
    if (value == 0)
        value = 0; // no "-0"
    // Fixed notation without a precision is the shortest text that reads back
    // as the same double; the longest (a tiny subnormal) needs some 330 places.
    std::array<char, 400> buffer;
    // Example: 12.0 gives "12" and 1e-8 gives "0.00000001".
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
    out.append(buffer.data(), result.ptr);
}

void appendString(std::string &out, const std::string &text)
{
    // nlohmann's escaping; text that is not UTF-8 is mended rather than thrown at.
    out += Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
}

void writeValue(std::string &out, const Json &json)
{
    // Recursion follows the document's nesting; documents read by tryParse or parse nest at most
    // MaxDepth deep.
    switch (json.type()) {
    case Json::value_t::null:
    case Json::value_t::discarded:
        out += "null";
        break;
    case Json::value_t::boolean:
        out += json.get<bool>() ? "true" : "false";
        break;
    case Json::value_t::number_integer:
        appendNumber(out, json.get<Json::number_integer_t>());
        break;
    case Json::value_t::number_unsigned:
        appendNumber(out, json.get<Json::number_unsigned_t>());
        break;
    case Json::value_t::number_float:
        appendDouble(out, json.get<double>());
        break;
    case Json::value_t::string:
        appendString(out, json.get_ref<const std::string &>());
        break;
    case Json::value_t::array: {
        out += '[';
        bool first = true;
        for (const Json &entry : json) {
            if (!first)
                out += ',';
            first = false;
            writeValue(out, entry);
        }
        out += ']';
        break;
    }
    case Json::value_t::object: {
        out += '{';
        bool first = true;
        for (const auto &[key, value] : json.items()) {
            if (!first)
                out += ',';
            first = false;
            appendString(out, key);
            out += ':';
            writeValue(out, value);
        }
        out += '}';
        break;
    }
    // Binary values have no form of their own here and go out as the library writes them.
    case Json::value_t::binary:
        out += json.dump(-1, ' ', false, Json::error_handler_t::replace);
        break;
    }
}

std::string emitted(const Json &json)
{
    std::string out;
    writeValue(out, json);
    return out;
}

// The step after a member name: an index, "[i]" standing for `i`.
std::optional<size_t> index(std::string_view inside, int i)
{
    // A negative i gives no index, so a "[i]" step then finds nothing.
    if (inside == "i")
        return i < 0 ? std::nullopt : std::optional<size_t>(size_t(i));
    size_t n = 0;
    const auto result = std::from_chars(inside.data(), inside.data() + inside.size(), n);
    // The whole inside must be digits: "[12]" gives 12, while "[]", "[-1]" and "[1x]" give
    // nothing.
    if (inside.empty() || result.ec != std::errc() || result.ptr != inside.data() + inside.size())
        return std::nullopt;
    return n;
}

const Json *find(const Json &root, std::string_view path, int i)
{
    const Json *at = &root;
    size_t pos = 0;
    // Trace "a.b[0].c": name "a", the dot is skipped; name "b", then "[0]" takes entry 0; the dot
    // is skipped; name "c" ends the path. An empty path returns the root, and a leading "[n]"
    // indexes the root itself.
    while (pos < path.size()) {
        const size_t end = path.find_first_of(".[", pos);
        const std::string_view name = path.substr(pos, end == std::string_view::npos ? path.npos : end - pos);
        if (!name.empty()) {
            if (!at->is_object())
                return nullptr;
            const auto member = at->find(std::string(name));
            if (member == at->end())
                return nullptr;
            at = &*member;
        }
        pos = end == std::string_view::npos ? path.size() : end;
        // Several brackets in a row walk nested arrays, as in "m[1][0]".
        while (pos < path.size() && path[pos] == '[') {
            const size_t close = path.find(']', pos);
            if (close == std::string_view::npos)
                return nullptr;
            const auto n = index(path.substr(pos + 1, close - pos - 1), i);
            if (!n || !at->is_array() || *n >= at->size())
                return nullptr;
            at = &(*at)[*n];
            pos = close + 1;
        }
        // After a name or index only a dot may follow; "a[0]b" finds nothing.
        if (pos < path.size()) {
            if (path[pos] != '.')
                return nullptr;
            ++pos;
        }
    }
    return at;
}

// Whether arrays and objects nest deeper than MaxDepth anywhere in the text,
// brackets inside strings not counting. One pass, no recursion: this runs
// before the parser ever builds the document.
bool nestsTooDeep(const QByteArray &text)
{
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    // Quotes and backslashes count only outside or inside strings as tracked here, so a "[" inside
    // a string adds no depth.
    for (const char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > MaxDepth)
                return true;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return false;
}

} // namespace

QString toText(const Json &json)
{
    return QString::fromStdString(emitted(json));
}

QByteArray toUtf8(const Json &json)
{
    return QByteArray::fromStdString(emitted(json));
}

std::optional<Json> tryParse(const QByteArray &text)
{
    if (nestsTooDeep(text))
        return std::nullopt;
    // With exceptions off, invalid text comes back as a discarded value instead of throwing.
    Json parsed = Json::parse(text.begin(), text.end(), nullptr, false);
    if (parsed.is_discarded())
        return std::nullopt;
    return parsed;
}

Json parse(const QByteArray &text)
{
    // An empty object lets callers read paths that then all give "".
    return tryParse(text).value_or(Json::object());
}

Json parse(const QString &text)
{
    return parse(text.toUtf8());
}

QString text(const Json &json, std::string_view path, int i)
{
    const Json *value = find(json, path, i);
    // Null and absent both read as ""; numbers, booleans, arrays and objects go out through the
    // emitter, so 12.0 reads as "12".
    if (!value || value->is_null())
        return {};
    if (value->is_string())
        return QString::fromStdString(value->get_ref<const std::string &>());
    return toText(*value);
}

int count(const Json &json, std::string_view path)
{
    // Passing 0 for i makes a "[i]" step in the path mean entry 0.
    const Json *value = find(json, path, 0);
    return value && value->is_array() ? int(value->size()) : 0;
}

} // namespace qinv::net::json
