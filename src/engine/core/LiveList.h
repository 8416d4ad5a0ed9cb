#pragma once
// The live members of one kind (renderers, cameras, animators...), in the order they went live.
// Components add themselves when enabled and remove themselves when disabled, which may happen
// while the list is being walked (an animation event deactivates an object, say): a removal
// during a walk leaves a hole that the walk skips and that is closed once the walk ends.
#include <algorithm>
#include <vector>

namespace vantrell {

template <typename T>
class LiveList {
public:
    void Add(T* item) {
        if (!item || std::find(items_.begin(), items_.end(), item) != items_.end()) return;
        // Room for a scene's worth from the first member on, so the list seldom grows in a frame.
        if (items_.capacity() == 0) items_.reserve(kInitialRoom);
        items_.push_back(item);
    }
    void Remove(T* item) {
        auto it = std::find(items_.begin(), items_.end(), item);
        if (it == items_.end()) return;
        if (walking_ > 0) {
            *it = nullptr;
            holes_ = true;
        } else {
            items_.erase(it);
        }
    }
    bool Contains(const T* item) const {
        return item && std::find(items_.begin(), items_.end(), item) != items_.end();
    }
    // Calls fn for every member live at the start of the walk and still live when its turn comes.
    template <typename Fn>
    void ForEach(Fn&& fn) {
        ++walking_;
        std::size_t n = items_.size();
        for (std::size_t i = 0; i < n; ++i)
            if (T* item = items_[i]) fn(item);
        if (--walking_ == 0 && holes_) {
            std::erase(items_, nullptr);
            holes_ = false;
        }
    }
    // Never holds a hole outside a walk.
    const std::vector<T*>& items() const { return items_; }
    std::size_t size() const { return items_.size(); }

private:
    static constexpr std::size_t kInitialRoom = 256;
    std::vector<T*> items_;
    int walking_ = 0;
    bool holes_ = false;
};

}  // namespace vantrell
