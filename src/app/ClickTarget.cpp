#include "app/ClickTarget.h"

#include "app/AppOptions.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"

namespace vantrell {

std::optional<Vector2> ClickTarget(Engine& engine, std::string_view path) {
    auto slash = path.find('/');
    std::string_view panelName = path.substr(0, slash);
    std::string_view buttonName = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    GameObject* panel = engine.Find(panelName);
    if (!panel) {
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
    if (!button->gameObject()->activeInHierarchy()) {
        Log::Warningf("click {}: \"{}\" is hidden", path, buttonName);
        return std::nullopt;
    }
    // Stand-in until the widget toolkit is wired here: the widget's own screen rectangle gives
    // the real centre; for now every button is pressed at the centre of the canvas.
    return Vector2(AppOptions::kCanvasWidth / 2.0f, AppOptions::kCanvasHeight / 2.0f);
}

}  // namespace vantrell
