#pragma once
// The live members of one kind (renderers, cameras, animators...), in the order they went live.
// Components add themselves when enabled and remove themselves when disabled, which may happen
// while the list is being walked (an animation event deactivates an object, say): a removal
// during a walk leaves a hole that the walk skips and that is closed once the walk ends.
//
// A run lays and drops thousands of renderers and colliders, so joining and leaving cost the
// same however long the list is: each member keeps where it stands (Component::liveSlot_; a kind
// lives in one list only), and a leaver's place is closed up with the others' at the next read
// of the list or once holes make up half of it, not by moving the rest at every removal.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vantrell {

template <typename T>
class LiveList {
public:
    void Add(T* item) {
        if (!item || Contains(item)) return;
        // Room for a scene's worth from the first member on, so the list seldom grows in a frame.
        if (items_.capacity() == 0) items_.reserve(kInitialRoom);
        SlotOf(item) = std::int32_t(items_.size());
        items_.push_back(item);
    }
    void Remove(T* item) {
        if (!Contains(item)) return;
        std::int32_t& slot = SlotOf(item);
        items_[std::size_t(slot)] = nullptr;
        slot = -1;
        ++holes_;
        // Outside a walk the holes are closed lazily, yet never left to outgrow the members.
        if (walking_ == 0 && holes_ * 2 > items_.size()) Close();
    }
    bool Contains(const T* item) const {
        if (!item) return false;
        const std::int32_t slot = SlotOf(const_cast<T*>(item));
        return slot >= 0 && std::size_t(slot) < items_.size() && items_[std::size_t(slot)] == item;
    }
    // Calls fn for every member live at the start of the walk and still live when its turn comes.
    template <typename Fn>
    void ForEach(Fn&& fn) {
        ++walking_;
        std::size_t n = items_.size();
        for (std::size_t i = 0; i < n; ++i)
            if (T* item = items_[i]) fn(item);
        if (--walking_ == 0 && holes_ > 0) Close();
    }
    // Never holds a hole outside a walk.
    const std::vector<T*>& items() const {
        if (holes_ > 0 && walking_ == 0) Close();
        return items_;
    }
    std::size_t size() const { return items_.size() - holes_; }

private:
    static constexpr std::size_t kInitialRoom = 256;
    static std::int32_t& SlotOf(T* item) { return item->liveSlot_; }
    // Drops the holes, keeping the members' order, and tells each member its new place.
    void Close() const {
        std::size_t to = 0;
        for (T* item : items_) {
            if (!item) continue;
            SlotOf(item) = std::int32_t(to);
            items_[to++] = item;
        }
        items_.resize(to);
        holes_ = 0;
    }
    mutable std::vector<T*> items_;
    mutable std::size_t holes_ = 0;
    int walking_ = 0;
};

}  // namespace vantrell
