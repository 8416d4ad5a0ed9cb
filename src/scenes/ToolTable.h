#pragma once
// The pickups of the face, the heart and the six tools, with everything the scene chooses about
// each: the tag its template carries (the player's contacts tell it apart by that), its badge,
// its colour, how its template's children are laid out, how its look moves and what the
// built-in player reckons taking it is worth. The path templates, the badge pictures, the
// pickups' effects and the autoplay read them here; what a tool does when it is taken is the
// player's and the path generator's own code.
//
// The entries that lead the table are the path generator's obstacle list, in its order (entry 0
// the heart), which its odds pick from; after them come the tools that a combination template
// places itself.
#include <array>
#include <cstddef>
#include <string_view>

#include "engine/core/Math.h"
#include "player/ToolAniType.h"
#include "scenes/ToolIcons.h"

namespace vantrell::tools {

struct Tool {
    std::string_view tag;
    // Names its looks' materials.
    std::string_view name;
    // The badge on its look and on the HUD, by sprite name: a white `icon` on a disc of
    // `badgeColor`, and a gold spark at its top right with `spark`. A badge with no icon is a
    // picture of the screens' own.
    std::string_view badge;
    float (*icon)(Vector2) = nullptr;
    Color badgeColor{};
    bool spark = false;
    // Its medallion, the glow around it and its collect bursts.
    Color color{};
    // Its template's children: how many and which one is its look; the others are collect
    // effects, hidden until the pickup is taken (which ones then show is the player's rule); the
    // first `shards` of them pop up spinning when they show. No children: a combination template
    // builds it.
    int children = 0;
    int look = 0;
    int shards = 0;
    ToolAniType lookAni = ToolAniType::ShakeAni;
    // What the built-in player reckons taking it is worth, in metres of travel. A heart is worth
    // most while more can be held; the boost and the portal carry the world far; a shield and
    // the bounce make the next swings safer and longer.
    float worth = 0;

    constexpr bool Listed() const { return children > 0; }
};

inline constexpr std::array<Tool, 7> kTools{{
    // Shows child 0 when taken, so its look is child 1; it beats.
    {.tag = "Life", .name = "heart", .badge = "icon_heart", .color = {0.95f, 0.22f, 0.32f},
     .children = 2, .look = 1, .lookAni = ToolAniType::HeartAni, .worth = 14},
    // Boost, shield and magnet show child 1 when taken.
    {.tag = "Tool_acce", .name = "boost", .badge = "icon_boost", .icon = toolicons::Bolt,
     .badgeColor = {1.0f, 0.60f, 0.16f}, .color = {1.0f, 0.50f, 0.08f}, .children = 2, .worth = 8},
    {.tag = "Tool_Dun", .name = "shield", .badge = "icon_dun", .icon = toolicons::Shield,
     .badgeColor = {0.26f, 0.56f, 0.98f}, .color = {0.25f, 0.62f, 1.0f}, .children = 2, .worth = 5},
    {.tag = "Tool_Magnet", .name = "magnet", .badge = "icon_magnet", .icon = toolicons::Magnet,
     .badgeColor = {0.93f, 0.27f, 0.29f}, .color = {0.85f, 0.15f, 0.55f}, .children = 2, .worth = 1.5f},
    // Destroyed when taken.
    {.tag = "Tool_Pop", .name = "bounce", .badge = "icon_bounce", .icon = toolicons::Spring,
     .badgeColor = {0.27f, 0.78f, 0.43f}, .color = {0.35f, 0.88f, 0.35f}, .children = 1, .worth = 3},
    // Shows children 0, 1 and 3, its shards, when taken and keeps child 2, its look; two of the
    // three spin away. Its badge has a lit fuse.
    {.tag = "Tool_Bomb", .name = "bomb", .badge = "icon_bomb", .icon = toolicons::Bomb,
     .badgeColor = {0.28f, 0.30f, 0.36f}, .spark = true, .color = {0.42f, 0.40f, 0.48f}, .children = 4,
     .look = 2, .shards = 2, .worth = 2},
    // The door stands in combination template 6 and stays in the world when entered; it is a
    // picture of its own, in a glow of the shield's blue.
    {.tag = "Tool_portal", .name = "portal", .badge = "icon_portal", .icon = toolicons::Portal,
     .badgeColor = {0.63f, 0.42f, 0.96f}, .color = {0.25f, 0.62f, 1.0f}, .worth = 8},
}};

// The entry tagged `tag`, or kTools.size().
constexpr std::size_t IndexOf(std::string_view tag) {
    std::size_t i = 0;
    while (i < kTools.size() && kTools[i].tag != tag) ++i;
    return i;
}
// The entry tagged `tag`, or none.
constexpr const Tool* Find(std::string_view tag) {
    std::size_t i = IndexOf(tag);
    return i < kTools.size() ? &kTools[i] : nullptr;
}

// The obstacle list: the leading entries that are pickups of their own.
inline constexpr std::size_t kListedTools = [] {
    std::size_t n = 0;
    while (n < kTools.size() && kTools[n].Listed()) ++n;
    return n;
}();

static_assert(
    [] {
        for (std::size_t i = 0; i < kTools.size(); ++i) {
            const Tool& t = kTools[i];
            if (t.tag.empty() || t.badge.empty() || IndexOf(t.tag) != i) return false;  // tags are unique
            if (t.Listed() != (i < kListedTools)) return false;  // the list leads, unbroken
            if (t.Listed() && (t.look >= t.children || (t.shards > 0 && t.shards > t.look))) return false;
        }
        return true;
    }(),
    "every tool has a tag of its own and a badge; the pickups of the list lead the table, each "
    "with its look among its children and its shards before its look");

}  // namespace vantrell::tools
