/*
 * Searches a transform's descendants by recursion; the starting transform's own name is not
 * tested, and a null start gives null.
 */
#include "data/StringManager.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace vantrell {

Transform* StringManager::FindChildByName(const Transform* trans, std::string_view name) {
    if (!trans) return nullptr;
    for (Transform* child : trans->children()) {
        if (child->gameObject()->name == name) return child;
        if (Transform* found = FindChildByName(child, name)) return found;
    }
    return nullptr;
}

}  // namespace vantrell
