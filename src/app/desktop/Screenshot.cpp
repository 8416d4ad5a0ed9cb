#include "app/Screenshot.h"

#include "engine/core/Log.h"
#include "engine/render/GlesContext.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/Engine.h"

namespace vantrell {

Image Screenshot::Take(Engine& engine, int width, int height, RenderStats* stats) {
    GlesContextOptions o;
    o.width = width;
    o.height = height;
    o.offscreen = true;
    o.vsync = false;
    o.resizable = false;
    auto context = GlesContext::Create(o);
    if (!context) return {};
    auto backend = GlesRenderBackend::Create(*context);
    if (!backend) return {};
    GlesRenderBackend* drawing = backend.get();
    engine.render().SetBackend(std::move(backend));
    engine.render().Render();
    Image img = drawing->ReadPixels();
    if (stats) *stats = drawing->stats();
    // The backend goes while its context is still there.
    engine.render().SetBackend(nullptr);
    return img;
}

bool Screenshot::Write(Engine& engine, const std::string& path, int width, int height) {
    Image img = Take(engine, width, height);
    if (img.empty()) {
        Log::Errorf("Screenshot: no offscreen picture could be drawn for \"{}\"", path);
        return false;
    }
    return PngFile::Write(path, img);
}

}  // namespace vantrell
