/*
 * Resolves a scripted "Panel/Button" path to a screen point in stages: find the active panel,
 * search its subtree for the button, check that it shows, then ask its widget for the centre. The
 * first stage that fails logs its own warning and ends the lookup.
 */
#include "app/ClickTarget.h"

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/widgets/Widget.h"

namespace vantrell {

std::optional<Vector2> ClickTarget(Engine& engine, std::string_view path) {
    auto slash = path.find('/');
    std::string_view panelName = path.substr(0, slash);
    // The first slash splits the path, so "Shop/Row/Buy" gives "Shop" and "Row/Buy"; with no slash
    // the whole path is the panel name.
    std::string_view buttonName = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    GameObject* panel = engine.Find(panelName);
    if (!panel) {
        // This second lookup only picks the wording of the warning.
        if (engine.FindIncludingInactive(panelName))
            Log::Warningf("click {}: the panel \"{}\" is hidden", path, panelName);
        else
            Log::Warningf("click {}: there is no panel \"{}\"", path, panelName);
        return std::nullopt;
    }
    Transform* button = panel->transform()->FindDeep(buttonName);
    if (!button) {
        Log::Warningf("click {}: there is no \"{}\" under the panel", path, buttonName);
        return std::nullopt;
    }
    auto* widget = button->gameObject()->GetComponent<Widget>();
    if (!button->gameObject()->activeInHierarchy() || (widget && !widget->isVisible())) {
        Log::Warningf("click {}: \"{}\" is hidden", path, buttonName);
        return std::nullopt;
    }
    // Only a widget has a place on the screen to press.
    if (!widget) {
        Log::Warningf("click {}: \"{}\" is not a widget", path, buttonName);
        return std::nullopt;
    }
    return widget->ScreenCenter();
}

}  // namespace vantrell
