/*
 * Looks the label font up by its resource name and opens it as a text renderer; a failed lookup is
 * logged and gives null.
 */
#include "app/desktop/LabelFont.h"

#include "engine/core/Log.h"
#include "engine/host/Resources.h"

namespace vantrell {

std::unique_ptr<TextRenderer> LabelFont::Open(const Resources& resources) {
    auto file = resources.FindFont(Resources::kTextFont);
    if (!file) {
        Log::Errorf("Text: no font \"{}\" among the resources or the installed fonts", Resources::kTextFont);
        return nullptr;
    }
    return TextRenderer::Open(*file);
}

}  // namespace vantrell
