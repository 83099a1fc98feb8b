#include "pack/upgrade_icons.h"

#include "engine/drawing/sprite_shape.h"
#include "engine/platform/bundle.h"
#include "engine/stage/renderer.h"
#include "presentation/buildings/building_upgrade_view.h"
#include "presentation/buildings/building_view.h"
#include "presentation/locations/location_view.h"
#include "state/model/balance/location_economy.h"
#include "world/model/building_economy.h"

#include <algorithm>
#include <cstdio>

namespace Pack {

namespace {

using Source::BuildingUpgradeView;
using Source::LocationEconomy;
using Source::LocationView;

constexpr float IconSide = 128;
// The picture keeps this much of the square free around it.
constexpr float IconMargin = 6;
// A small picture, such as a frame on a wall, is not blown up beyond this.
constexpr float LargestEnlargement = 3;
// Neighbouring pieces of a growing upgrade stand at most this many of the largest picture's sides
// apart, as if in a row.
constexpr float PieceSpacing = 0.65f;
// How the game camera stands over every inn.
constexpr Vec3 CameraDegrees{27.387f, 45, 0};

// One sprite of a level, placed in SVG units around the upgrade's node, with y down.
struct Layer {
    std::string Sprite;
    Vec2 At;
    Vec2 Scale;
    int Order;
    float Depth;
    // The state that shows it; the states of a growing upgrade each add a piece.
    int Piece = 0;
};

std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
    std::string number = text;
    while (number.ends_with('0')) number.pop_back();
    if (number.ends_with('.')) number.pop_back();
    return number == "-0" ? "0" : number;
}

std::string Matrix(Vec2 scale, Vec2 offset) {
    return "matrix(" + Number(scale.x) + " 0 0 " + Number(scale.y) + " " + Number(offset.x) + " " +
           Number(offset.y) + ")";
}

// What lies inside the root element.
std::string InsideOfRoot(const std::string& svg) {
    const std::size_t root = svg.find("<svg");
    const std::size_t start = svg.find('>', root);
    const std::size_t end = svg.rfind("</svg>");
    if (root == std::string::npos || start == std::string::npos || end == std::string::npos ||
        end < start) {
        throw FormatError("not an SVG picture");
    }
    return svg.substr(start + 1, end - start - 1);
}

// The nodes that a level shows, as the upgrade's view shows them.
List<Handle<Node>> ShownAt(const BuildingUpgradeView& view, int level) {
    List<Handle<Node>> shown;
    for (int i = 0; i < view.States.Count(); ++i) {
        if (view.StatesAdditive ? i < level : i == level - 1) shown.Add(view.States[i]);
    }
    for (int i = 0; i < view.AdditionalStates.Count() && i < level; ++i) {
        shown.Add(view.AdditionalStates[i]);
    }
    return shown;
}

// Below a shown node, what its template hides stays hidden.
void Gather(const Node& node, const Node& upgrade, int piece, List<Layer>& layers) {
    static const Quat camera = Quat::Euler(CameraDegrees);
    if (const Handle<SpriteRenderer> sprite = node.GetComponent<SpriteRenderer>();
        sprite && sprite->Picture) {
        const Vec3 offset = node.Position() - upgrade.Position();
        const Vec2 scale = node.WorldScale().XY() * Vec2{sprite->FlipX ? -1.0f : 1.0f, 1};
        layers.Add(
            {.Sprite = sprite->Picture.Name,
             .At = Vec2{Dot(offset, camera * Vec3{1, 0, 0}), -Dot(offset, camera * Vec3{0, 1, 0})} *
                   SpriteShape::UnitsPerWorldUnit,
             .Scale = scale,
             .Order = sprite->Order,
             .Depth = Dot(offset, camera * Vec3{0, 0, 1}) + sprite->DepthBias,
             .Piece = piece});
    }
    for (const Handle<Node>& child : node.Children()) {
        if (child->IsActiveSelf()) Gather(*child, upgrade, piece, layers);
    }
}

// The stage draws by order, then from far to near.
void SortAsDrawn(List<Layer>& layers) {
    layers.Sort([](const Layer& a, const Layer& b) {
        return a.Order != b.Order ? a.Order < b.Order : a.Depth > b.Depth;
    });
}

// A level that shows only mirrored pictures looks the same unmirrored, as other upgrades with its
// icon may show it.
void FaceTheUsualWay(List<Layer>& layers) {
    if (!layers.All([](const Layer& layer) { return layer.Scale.x < 0; })) return;
    for (Layer& layer : layers) {
        layer.Scale.x = -layer.Scale.x;
        layer.At.x = -layer.At.x;
    }
}

// Pieces spread over a room would be specks in a square, so they move closer together, each
// whole, keeping their arrangement.
void BringPiecesTogether(List<Layer>& layers, float largestSide) {
    Map<int, std::pair<Vec2, int>> sums;
    for (const Layer& layer : layers) {
        auto& [sum, count] = sums.GetOrAdd(layer.Piece);
        sum = sum + layer.At;
        ++count;
    }
    if (sums.Count() < 2) return;
    Vec2 middle{0, 0};
    for (const auto& [piece, sum] : sums)
        middle = middle + sum.first / static_cast<float>(sum.second);
    middle = middle / static_cast<float>(sums.Count());
    float farthest = 0;
    for (const auto& [piece, sum] : sums) {
        const Vec2 away = sum.first / static_cast<float>(sum.second) - middle;
        farthest = std::max({farthest, std::abs(away.x), std::abs(away.y)});
    }
    const float reach = PieceSpacing * largestSide * static_cast<float>(sums.Count() - 1) / 2;
    const float closer = std::min(1.0f, reach / farthest);
    for (Layer& layer : layers) {
        const auto& [sum, count] = sums.At(layer.Piece);
        layer.At = layer.At + (sum / static_cast<float>(count) - middle) * (closer - 1);
    }
}

// Measured from the upper left corner of the whole, so that one arrangement reads the same
// wherever it stands in the inn.
std::string Compose(List<Layer> layers, const IFileSource& art) {
    if (layers.IsEmpty()) throw FormatError("the level shows no picture");
    SortAsDrawn(layers);
    FaceTheUsualWay(layers);
    List<std::pair<std::string, SpriteShape>> pictures;
    float largestSide = 0;
    for (const Layer& layer : layers) {
        std::optional<std::string> svg = art.Read("Art/" + layer.Sprite + ".svg");
        const std::optional<SpriteShape> shape = svg ? SpriteShape::OfSvg(*svg) : std::nullopt;
        if (!shape) throw FormatError("there is no sprite \"" + layer.Sprite + "\"");
        if (Contains(*svg, " id=")) {
            throw FormatError("the sprite \"" + layer.Sprite + "\" has ids, which would clash");
        }
        largestSide = std::max({largestSide, shape->Size.x, shape->Size.y});
        pictures.Add({std::move(*svg), *shape});
    }
    BringPiecesTogether(layers, largestSide);

    Vec2 low{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vec2 high = -low;
    List<Vec2> origins;
    for (int i = 0; i < layers.Count(); ++i) {
        const SpriteShape& shape = pictures[i].second;
        const Vec2 origin = layers[i].At - shape.Pivot * layers[i].Scale;
        for (const Vec2 corner : {Vec2{0, 0}, shape.Size}) {
            const Vec2 point = origin + corner * layers[i].Scale;
            low = {std::min(low.x, point.x), std::min(low.y, point.y)};
            high = {std::max(high.x, point.x), std::max(high.y, point.y)};
        }
        origins.Add(origin);
    }
    std::string body;
    for (int i = 0; i < layers.Count(); ++i) {
        body += "<g data-sprite=\"" + layers[i].Sprite + "\" transform=\"" +
                Matrix(layers[i].Scale, origins[i] - low) + "\">" +
                InsideOfRoot(pictures[i].first) + "</g>\n";
    }

    const Vec2 size = high - low;
    const float room = IconSide - 2 * IconMargin;
    const float fit = std::min({room / size.x, room / size.y, LargestEnlargement});
    const Vec2 offset = (Vec2{IconSide, IconSide} - size * fit) / 2;
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"128\" height=\"128\" "
           "data-pivot=\"64 64\">\n<g transform=\"" +
           Matrix({fit, fit}, offset) + "\">\n" + body + "</g>\n</svg>\n";
}

struct Drawn {
    std::string Picture;
    std::string Where;
};

void ComposeFor(const ContentBundle& prefabs, const ContentBundle& balance,
                MemoryFileSource& resources, Map<std::string, Drawn>& icons, Faults& faults) {
    Bundle scenes(prefabs.Files);
    Bundle records(balance.Files);
    // Only an inn's bundles have a location and its balance.
    const Handle<LocationView> location = scenes.LoadTemplate<LocationView>(prefabs.Name);
    if (!location) return;
    const Shared<LocationEconomy> economy = records.Load<LocationEconomy>(balance.Name);
    if (!economy) return location->GetNode().Destroy();
    for (const Handle<Source::BuildingView>& building : location->BuildingViews) {
        const auto slot = economy->GetLocationBuilding(building->BuildingId);
        if (!slot || !slot->Economy) continue;
        for (const Handle<BuildingUpgradeView>& view : building->Upgrades()) {
            const auto upgrade = slot->Economy->Upgrades.FirstOrDefault(
                [&](const auto& record) { return record && record->Id == view->Id; });
            if (!upgrade || upgrade->IconId.empty()) continue;
            const std::string where =
                Format("{0}/{1}/{2}", prefabs.Name, building->BuildingId, view->Id);
            for (int level = 1; level <= view->States.Count(); ++level) {
                const std::string name = Format("upgrade_icons/{0}_{1}", upgrade->IconId, level);
                faults.Check(Format("content/Prefabs/{0} level {1}", where, level), [&] {
                    List<Layer> layers;
                    const List<Handle<Node>> shown = ShownAt(*view, level);
                    for (int piece = 0; piece < shown.Count(); ++piece) {
                        if (shown[piece]) Gather(*shown[piece], view->GetNode(), piece, layers);
                    }
                    std::string picture = Compose(std::move(layers), resources);
                    if (const Drawn* earlier = icons.Find(name)) {
                        if (earlier->Picture != picture) {
                            throw FormatError(Format("looks unlike {0}, which has the icon {1}",
                                                     earlier->Where, upgrade->IconId));
                        }
                        return;
                    }
                    resources.Files.Set("Art/" + name + ".svg", picture);
                    icons.Add(name, {std::move(picture), where});
                });
            }
        }
    }
    location->GetNode().Destroy();
}

} // namespace

void ComposeUpgradeIcons(const List<ContentBundle>& bundles, MemoryFileSource& resources,
                         Faults& faults) {
    Map<std::string, Drawn> icons;
    for (const ContentBundle& prefabs : bundles) {
        if (std::string_view(prefabs.Kind.Folder) != "Prefabs") continue;
        for (const ContentBundle& balance : bundles) {
            if (std::string_view(balance.Kind.Folder) != "Economy" || balance.Name != prefabs.Name)
                continue;
            faults.Check("content/Prefabs/" + prefabs.Name,
                         [&] { ComposeFor(prefabs, balance, resources, icons, faults); });
        }
    }
}

} // namespace Pack
