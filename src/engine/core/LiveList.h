#pragma once
// The live members of one kind (renderers, cameras, animators...), in the order they went live.
// Components add themselves when enabled and remove themselves when disabled, which may happen
// while the list is being walked (an animation event deactivates an object, say): a removal
// during a walk leaves a hole that the walk skips and that is closed once the walk ends.
//
// A run lays and drops thousands of renderers and colliders, so joining and leaving must not
// cost the length of the list. Each member is given a number as it joins (Component::liveJoin_;
// a kind lives in one list only), kept beside it in the list, which stays in that order: a
// leaver is found by halves on those numbers, never by reading another member, and its place is
// closed up with the others' at the next read of the list or once holes make up half of it.
#include <algorithm>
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
        if (items_.capacity() == 0) {
            items_.reserve(kInitialRoom);
            joins_.reserve(kInitialRoom);
        }
        JoinOf(item) = ++joined_;
        items_.push_back(item);
        joins_.push_back(joined_);
    }
    void Remove(T* item) {
        const std::size_t at = Find(item);
        if (at == kNone) return;
        items_[at] = nullptr;
        ++holes_;
        // Outside a walk the holes are closed lazily, yet never left to outgrow the members.
        if (walking_ == 0 && holes_ * 2 > items_.size()) Close();
    }
    bool Contains(const T* item) const { return Find(item) != kNone; }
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
    static constexpr std::size_t kNone = ~std::size_t{0};
    static std::uint64_t& JoinOf(T* item) { return item->liveJoin_; }
    // Where `item` stands, or kNone: the numbers beside the members (holes keep theirs) grow
    // along the list.
    std::size_t Find(const T* item) const {
        if (!item) return kNone;
        const std::uint64_t join = JoinOf(const_cast<T*>(item));
        auto it = std::lower_bound(joins_.begin(), joins_.end(), join);
        if (it == joins_.end() || *it != join) return kNone;
        const std::size_t at = std::size_t(it - joins_.begin());
        return items_[at] == item ? at : kNone;
    }
    // Drops the holes, keeping the members' order.
    void Close() const {
        std::size_t to = 0;
        for (std::size_t i = 0; i < items_.size(); ++i) {
            if (!items_[i]) continue;
            items_[to] = items_[i];
            joins_[to++] = joins_[i];
        }
        items_.resize(to);
        joins_.resize(to);
        holes_ = 0;
    }
    mutable std::vector<T*> items_;
    mutable std::vector<std::uint64_t> joins_;
    mutable std::size_t holes_ = 0;
    std::uint64_t joined_ = 0;
    int walking_ = 0;
};

}  // namespace vantrell
