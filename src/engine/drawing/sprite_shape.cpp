/*
 * Reads a sprite's measurements from the text of the SVG's opening tag, without parsing the rest
 * of the document. The tag is first brought to one form of blanks and quotes, on which the
 * attribute search relies.
 */
#include "engine/drawing/sprite_shape.h"

namespace Engine {

namespace {

List<float> NumbersOfAttribute(std::string_view element, const std::string& name) {
    // The leading blank keeps "width" from matching inside "stroke-width".
    const std::string opening = " " + name + "=\"";
    const std::size_t start = element.find(opening);
    if (start == element.npos) return {};
    element.remove_prefix(start + opening.size());

    List<float> numbers;
    // Commas become blanks and "px" goes, so "0,0,64,32" and "0 0 64 32" give the same four
    // numbers.
    const std::string value =
        Replace(Replace(element.substr(0, element.find('"')), ",", " "), "px", "");
    for (const std::string& word : Split(value, ' ')) {
        if (const std::optional<float> number = ParseFloat(word)) numbers.Add(*number);
    }
    return numbers;
}

} // namespace

std::optional<SpriteShape> SpriteShape::OfSvg(std::string_view svg) {
    const std::size_t start = svg.find("<svg");
    if (start == svg.npos) return std::nullopt;
    std::string root(svg.substr(start, svg.find('>', start) - start));
    std::ranges::replace_if(root, [](char c) { return c == '\n' || c == '\t'; }, ' ');
    std::ranges::replace(root, '\'', '"');

    List<float> size = NumbersOfAttribute(root, "width");
    size.AddRange(NumbersOfAttribute(root, "height"));
    // Without both a width and a height, the last two numbers of the view box serve: "0 0 64 32"
    // gives 64 by 32.
    if (const List<float> box = NumbersOfAttribute(root, "viewBox");
        size.Count() != 2 && box.Count() == 4) {
        size = {box[2], box[3]};
    }
    // Written as a negation so that a NaN is refused too.
    if (size.Count() != 2 || !(size[0] > 0 && size[1] > 0)) return std::nullopt;

    // The pivot's default follows from this size: 64 by 32 puts it at 32, 16 unless the attribute
    // gives exactly two numbers.
    SpriteShape shape{.Size = {size[0], size[1]}};
    if (const List<float> pivot = NumbersOfAttribute(root, "data-pivot"); pivot.Count() == 2) {
        shape.Pivot = {pivot[0], pivot[1]};
    }
    if (const List<float> border = NumbersOfAttribute(root, "data-border"); border.Count() == 4) {
        shape.Border = {border[0], border[1], border[2], border[3]};
    }
    return shape;
}

} // namespace Engine
