#include "host/drawing/open_outlines.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

namespace Host {

namespace {

// The points are worked out in single precision, operation by operation, as SDL_image works out
// those of a shape, so that they are the same numbers; nine digits give each back exactly.
#pragma clang fp contract(off)

// SDL_image's factor for a quarter circle's control points.
constexpr float OutlineKappa = 0.5522847493f;

bool IsOutlineSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

struct OutlineAttribute {
    std::string_view Name, Value;
    // The attribute's text, from its name to its closing quote.
    std::string_view Whole;
};

// An element's text between '<' and '>', read as SDL_image reads it: a name that ends at a space,
// then names, anything up to a quote, and a value up to the same quote.
struct OutlineElement {
    std::string_view Name;
    std::vector<OutlineAttribute> Attributes;
    // What follows the last attribute, such as the '/' of an empty element.
    std::string_view Rest;
};

std::optional<OutlineElement> ReadOutlineElement(std::string_view text) {
    OutlineElement element;
    std::size_t at = 0;
    while (at < text.size() && !IsOutlineSpace(text[at])) ++at;
    if (at == text.size()) return std::nullopt;
    element.Name = text.substr(0, at);
    while (true) {
        while (at < text.size() && IsOutlineSpace(text[at])) ++at;
        if (at == text.size() || text[at] == '/') break;
        const std::size_t begin = at;
        while (at < text.size() && !IsOutlineSpace(text[at]) && text[at] != '=') ++at;
        const std::string_view name = text.substr(begin, at - begin);
        // Only `name="value"`, with nothing else between, is taken apart.
        if (at == text.size() || text[at] != '=' || at + 1 == text.size()) return std::nullopt;
        const char quote = text[at + 1];
        if (quote != '"' && quote != '\'') return std::nullopt;
        const std::size_t valueBegin = at + 2;
        const std::size_t valueEnd = text.find(quote, valueBegin);
        if (valueEnd == std::string_view::npos) return std::nullopt;
        element.Attributes.push_back({name, text.substr(valueBegin, valueEnd - valueBegin),
                                      text.substr(begin, valueEnd + 1 - begin)});
        at = valueEnd + 1;
    }
    element.Rest = text.substr(at);
    return element;
}

// A plain number, without units or spaces.
std::optional<float> OutlineNumber(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    float value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// The points of one outline: a start, then three for each curve.
class OutlinePoints {
public:
    void MoveTo(float x, float y) { _points = {x, y}; }
    void LineTo(float x, float y) {
        const float fromX = _points[_points.size() - 2], fromY = _points.back();
        const float dx = x - fromX, dy = y - fromY;
        CurveTo(fromX + dx / 3.0f, fromY + dy / 3.0f, x - dx / 3.0f, y - dy / 3.0f, x, y);
    }
    void CurveTo(float x1, float y1, float x2, float y2, float x, float y) {
        _points.insert(_points.end(), {x1, y1, x2, y2, x, y});
    }

    std::string Path() const {
        std::string d;
        char number[32];
        for (std::size_t i = 0; i < _points.size(); ++i) {
            if (i == 0) d += 'M';
            if (i == 2) d += 'C';
            if (i % 2 == 0 && i > 0) d += ' ';
            if (i % 2 == 1) d += ',';
            std::snprintf(number, sizeof number, "%.9g", static_cast<double>(_points[i]));
            d += number;
        }
        return d;
    }

private:
    std::vector<float> _points;
};

using OutlineValues = std::vector<std::optional<float>>;

// The values of the attributes `names`, empty where one is not a plain number.
std::optional<OutlineValues> OutlineValuesOf(const OutlineElement& element,
                                             std::initializer_list<std::string_view> names) {
    OutlineValues values(names.size());
    for (const OutlineAttribute& attribute : element.Attributes) {
        std::size_t i = 0;
        for (const std::string_view name : names) {
            if (attribute.Name == name) {
                values[i] = OutlineNumber(attribute.Value);
                if (!values[i]) return std::nullopt;
            }
            ++i;
        }
        if (attribute.Name == "d") return std::nullopt;
    }
    return values;
}

std::optional<std::string> EllipseOutline(float cx, float cy, float rx, float ry) {
    if (!(rx > 0.0f && ry > 0.0f)) return std::nullopt;
    const float k = OutlineKappa;
    OutlinePoints points;
    points.MoveTo(cx + rx, cy);
    points.CurveTo(cx + rx, cy + ry * k, cx + rx * k, cy + ry, cx, cy + ry);
    points.CurveTo(cx - rx * k, cy + ry, cx - rx, cy + ry * k, cx - rx, cy);
    points.CurveTo(cx - rx, cy - ry * k, cx - rx * k, cy - ry, cx, cy - ry);
    points.CurveTo(cx + rx * k, cy - ry, cx + rx, cy - ry * k, cx + rx, cy);
    return points.Path();
}

std::optional<std::string> RoundedRectangleOutline(const OutlineValues& v) {
    const float x = v[0].value_or(0), y = v[1].value_or(0);
    const float w = v[2].value_or(0), h = v[3].value_or(0);
    float rx = v[4] ? std::fabs(*v[4]) : -1.0f, ry = v[5] ? std::fabs(*v[5]) : -1.0f;
    if (rx < 0.0f && ry > 0.0f) rx = ry;
    if (ry < 0.0f && rx > 0.0f) ry = rx;
    if (rx > w / 2.0f) rx = w / 2.0f;
    if (ry > h / 2.0f) ry = h / 2.0f;
    // A plain rectangle closes with a line that has a length.
    if (!(w > 0.0f && h > 0.0f) || rx < 0.00001f || ry < 0.0001f) return std::nullopt;
    const float k = 1 - OutlineKappa;
    OutlinePoints points;
    points.MoveTo(x + rx, y);
    points.LineTo(x + w - rx, y);
    points.CurveTo(x + w - rx * k, y, x + w, y + ry * k, x + w, y + ry);
    points.LineTo(x + w, y + h - ry);
    points.CurveTo(x + w, y + h - ry * k, x + w - rx * k, y + h, x + w - rx, y + h);
    points.LineTo(x + rx, y + h);
    points.CurveTo(x + rx * k, y + h, x, y + h - ry * k, x, y + h - ry);
    points.LineTo(x, y + ry);
    points.CurveTo(x, y + ry * k, x + rx * k, y, x + rx, y);
    return points.Path();
}

// The shape's outline as an open path, or nothing to leave the element as it is.
std::optional<std::string> ShapeOutline(const OutlineElement& element) {
    if (element.Name == "circle") {
        const auto v = OutlineValuesOf(element, {"cx", "cy", "r"});
        if (!v) return std::nullopt;
        const float r = std::fabs((*v)[2].value_or(0));
        return EllipseOutline((*v)[0].value_or(0), (*v)[1].value_or(0), r, r);
    }
    if (element.Name == "ellipse") {
        const auto v = OutlineValuesOf(element, {"cx", "cy", "rx", "ry"});
        if (!v) return std::nullopt;
        return EllipseOutline((*v)[0].value_or(0), (*v)[1].value_or(0),
                              std::fabs((*v)[2].value_or(0)), std::fabs((*v)[3].value_or(0)));
    }
    if (element.Name == "rect") {
        const auto v = OutlineValuesOf(element, {"x", "y", "width", "height", "rx", "ry"});
        if (!v) return std::nullopt;
        return RoundedRectangleOutline(*v);
    }
    return std::nullopt;
}

int OutlineArguments(char command) {
    switch (command) {
    case 'M':
    case 'm':
    case 'L':
    case 'l':
    case 'T':
    case 't': return 2;
    case 'H':
    case 'h':
    case 'V':
    case 'v': return 1;
    case 'C':
    case 'c': return 6;
    case 'S':
    case 's':
    case 'Q':
    case 'q': return 4;
    default: return 0;
    }
}

bool IsOutlineNumberStart(char c) {
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.';
}

// The length of the number at the start of `text`, as SDL_image reads one.
std::size_t OutlineNumberLength(std::string_view text) {
    std::size_t at = 0;
    const auto digits = [&] {
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
    };
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
    digits();
    if (at < text.size() && text[at] == '.') ++at, digits();
    if (at + 1 < text.size() && (text[at] == 'e' || text[at] == 'E') && text[at + 1] != 'm' &&
        text[at + 1] != 'x') {
        ++at;
        if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
        digits();
    }
    return at;
}

// The places of the closing commands that `d` can do without: each is the last command of its
// outline, which ends exactly where it began, and only a new outline or nothing follows. Empty
// when `d` holds anything but lines and curves.
std::vector<std::size_t> NeedlessClosings(std::string_view d) {
    std::vector<std::size_t> needless;
    float x = 0, y = 0, startX = 0, startY = 0;
    char command = 0;
    float args[6];
    int count = 0;
    // A closing that may go, once what follows it is known.
    std::optional<std::size_t> closing;
    std::size_t at = 0;
    while (true) {
        while (at < d.size() && (IsOutlineSpace(d[at]) || d[at] == ',')) ++at;
        if (at == d.size()) break;
        const char c = d[at];
        if (closing) {
            if (c == 'M' || c == 'm') needless.push_back(*closing);
            closing.reset();
        }
        if (IsOutlineNumberStart(c)) {
            const std::size_t length = OutlineNumberLength(d.substr(at));
            const std::optional<float> value = OutlineNumber(d.substr(at, length));
            if (!value || OutlineArguments(command) == 0) return {};
            args[count++] = *value;
            at += length;
            if (count < OutlineArguments(command)) continue;
            count = 0;
            const bool isRelative = command >= 'a';
            const auto moveTo = [&](float toX, float toY) {
                if (isRelative) {
                    x += toX, y += toY;
                } else {
                    x = toX, y = toY;
                }
            };
            switch (command) {
            case 'M':
            case 'm':
                moveTo(args[0], args[1]);
                startX = x, startY = y;
                command = isRelative ? 'l' : 'L';
                break;
            case 'H': x = args[0]; break;
            case 'h': x += args[0]; break;
            case 'V': y = args[0]; break;
            case 'v': y += args[0]; break;
            case 'C':
            case 'c': moveTo(args[4], args[5]); break;
            case 'S':
            case 's':
            case 'Q':
            case 'q': moveTo(args[2], args[3]); break;
            default: moveTo(args[0], args[1]); break;
            }
            continue;
        }
        if (count != 0) return {};
        if (c == 'Z' || c == 'z') {
            if (x == startX && y == startY) closing = at;
            x = startX, y = startY;
            command = 0;
        } else if (OutlineArguments(c) != 0) {
            command = c;
        } else {
            return {};
        }
        ++at;
    }
    if (count != 0) return {};
    if (closing) needless.push_back(*closing);
    return needless;
}

// The path with its needless closings left out, or nothing when it has none.
std::optional<std::string> OpenPath(const OutlineElement& element) {
    for (const OutlineAttribute& attribute : element.Attributes) {
        if (attribute.Name != "d") continue;
        const std::vector<std::size_t> needless = NeedlessClosings(attribute.Value);
        if (needless.empty()) return std::nullopt;
        std::string d(attribute.Value);
        for (const std::size_t at : needless) d[at] = ' ';
        return d;
    }
    return std::nullopt;
}

} // namespace

std::string WithOpenOutlines(std::string_view svg) {
    std::string result;
    result.reserve(svg.size() + svg.size() / 4);
    std::size_t copied = 0;
    // As SDL_image reads it, an element runs from a '<' to the next '>', quotes or not.
    std::size_t open = svg.find('<');
    while (open != std::string_view::npos) {
        const std::size_t close = svg.find('>', open);
        if (close == std::string_view::npos) break;
        const std::optional<OutlineElement> element =
            ReadOutlineElement(svg.substr(open + 1, close - open - 1));
        const bool isPath = element && element->Name == "path";
        const std::optional<std::string> d = !element ? std::nullopt
                                             : isPath ? OpenPath(*element)
                                                      : ShapeOutline(*element);
        if (d) {
            result.append(svg.substr(copied, open - copied));
            result += "<path";
            for (const OutlineAttribute& attribute : element->Attributes) {
                const std::string_view name = attribute.Name;
                const bool isGeometry = isPath ? name == "d"
                                               : name == "cx" || name == "cy" || name == "r" ||
                                                     name == "rx" || name == "ry" || name == "x" ||
                                                     name == "y" || name == "width" ||
                                                     name == "height";
                if (isGeometry) continue;
                result += ' ';
                result.append(attribute.Whole);
            }
            result += " d=\"";
            result += *d;
            result += '"';
            result.append(element->Rest);
            result += '>';
            copied = close + 1;
        }
        open = svg.find('<', close + 1);
    }
    result.append(svg.substr(copied));
    return result;
}

} // namespace Host
